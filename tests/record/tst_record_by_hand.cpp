// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The README's check of a whole record in Python, run as it is printed there
// on records that the programs' own writer made: rows of both programs and of
// every kind of draw, maxima far beyond 2^53, a typed maximum longer than
// Python's CSV reader takes unless told, lost draws and torn lines. It must
// read every line, tell what --verify tells of the numbering, the chain and
// the lines that are not whole, and end with the head that --verify gives.
#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "record/draw_verify.h"
#include "record/evening.h"
#include "record/record_append.h"
#include "record/record_reader.h"
#include "values/packed_texts.h"
#include "values/sha256.h"
#include "values/values.h"

#include "tests/support/listed_draws.h"

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace record;

namespace {

using testsupport::namesDraw;
using testsupport::packed;

const QString Python = QStringLiteral("/usr/bin/python3");
constexpr int PythonWaitMs = 60000;

const QStringList Names = {QStringLiteral("علي"), QStringLiteral("فاطمة الزهراء"),
                           QStringLiteral("سارة, \"نور\""), QStringLiteral("=1+1"),
                           QStringLiteral("-2")};

// The fenced Python block of the README that reads draws.csv, as printed.
QString readmeCheck()
{
    QFile readme(QStringLiteral(DRAW_README));
    if (!readme.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString text = QString::fromUtf8(readme.readAll());
    static const QRegularExpression block(QStringLiteral("```python\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    for (auto it = block.globalMatch(text); it.hasNext();) {
        const QString code = it.next().captured(1);
        if (code.contains(QStringLiteral("open('draws.csv'"))) {
            return code;
        }
    }
    return {};
}

struct CheckRun
{
    int status = -1;
    QString output;
    // The lines it tells of, by what it says of them.
    QMap<QString, QList<int>> told;
};

const QRegularExpression ToldLine(
    QStringLiteral(
        "^line (\\d+): (INCOMPLETE|CHAIN BROKEN|MISSING|ABANDONED|DOES NOT HOLD|MALFORMED)"),
    QRegularExpression::MultilineOption);

QMap<QString, QList<int>> toldLines(const QString &output)
{
    QMap<QString, QList<int>> told;
    for (auto it = ToldLine.globalMatch(output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        told[m.captured(2)].append(m.captured(1).toInt());
    }
    return told;
}

// The check run as a reader runs it: in the folder of draws.csv.
CheckRun runCheck(const QString &folder)
{
    CheckRun run;
    const QString script = folder + QStringLiteral("/check.py");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly) || file.write(readmeCheck().toUtf8()) < 0) {
        return run;
    }
    file.close();
    QProcess python;
    python.setWorkingDirectory(folder);
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(Python, {script});
    if (!python.waitForFinished(PythonWaitMs) || python.exitStatus() != QProcess::NormalExit) {
        python.kill();
        python.waitForFinished();
        return run;
    }
    run.status = python.exitCode();
    run.output = QString::fromUtf8(python.readAll());
    run.told = toldLines(run.output);
    return run;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool appendBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

// As the number window records its draw: the maximum as typed, the number
// read from it and the number shown.
DrawRow numberDraw(const DrawSeed &seed, const QString &typed)
{
    const quint64 k = decidingValue(seed.bytes);
    const double maximum = values::leadingNumber(typed);
    const QString shown = values::numberText(numberFromDecidingValue(maximum, k)).trimmed();
    return numberRow(QDateTime::currentDateTime(), seed, k, typed, maximum, shown);
}

// What a writer stopped part-way leaves: the start of the row's line, cut
// `keep` bytes in (counted back from its end when negative).
bool appendTornRow(const QString &path, DrawRow row, qsizetype keep)
{
    const QByteArray record = fileBytes(path);
    RecordReader reader(record);
    RecordTail tail = RecordTail::of(reader);
    const QByteArray line = tail.chain(row);
    return appendBytes(path, line.left(keep >= 0 ? keep : line.size() + keep));
}

qsizetype lineCount(const QString &path)
{
    return fileBytes(path).count('\n');
}

// A record of an evening: names and number draws, a public seed's and a
// witnessed draw, a maximum typed that is far beyond 2^53, one as long as a
// page of digits, witnessed draws after their commitment rows, and a draw
// whose row could not be written. Gives the line of the commitment left
// abandoned, 0 when the record could not be written.
int writeEvening(const QString &path)
{
    RecordAppender appender(path);
    SystemSeedSource seeds;
    bool written = appender.append(namesDraw(seeds.nextSeed(), Names));
    const QStringList maxima = {QStringLiteral("9"),
                                QStringLiteral("5.5"),
                                QStringLiteral("-5"),
                                QStringLiteral("1e308"),
                                QStringLiteral("-1e308"),
                                QStringLiteral("1e400"),
                                QStringLiteral("9007199254740993"),
                                QStringLiteral("0.5"),
                                QString(200'000, u'٩')};
    for (const QString &typed : maxima) {
        written = written && appender.append(numberDraw(seeds.nextSeed(), typed));
    }
    PublicSeedSource announced(QStringLiteral("the evening's announced text"));
    written = written && appender.append(numberDraw(announced.nextSeed(), QStringLiteral("100")));
    WitnessedSeedSource witnessed;
    const quint64 next = nextDrawNumber(path);
    witnessed.bind(QStringLiteral("4711"), listFingerprint(packed(Names), Names.size()), next);
    DrawRow seen = namesDraw(witnessed.nextSeed(), Names);
    seen.draw = QString::number(next);
    written = written && appender.append(seen);
    // As the windows write witnessed draws now: the commitment when the
    // line goes up, withdrawn when the list changes, the draw repeating its
    // commitment's number with the other program's rows between; a names
    // draw whose public seed binds the list; and a commitment abandoned.
    const QString fingerprint = listFingerprint(packed(Names), Names.size());
    const auto commit = [&](DrawRow row) {
        QList<DrawRow> rows{std::move(row)};
        written = written && appender.append(rows);
        return rows.first();
    };
    const DrawRow given = commit(
        namesCommitmentRow(QDateTime::currentDateTime(), witnessed.commitment(), 3, fingerprint));
    witnessed.renew();
    written = written && appender.append(withdrawnRow(QDateTime::currentDateTime(), given,
                                                      QLatin1String(ListChangedReason)));
    const DrawRow names = commit(namesCommitmentRow(
        QDateTime::currentDateTime(), witnessed.commitment(), Names.size(), fingerprint));
    WitnessedSeedSource numberSeeds;
    const DrawRow number = commit(numberCommitmentRow(
        QDateTime::currentDateTime(), numberSeeds.commitment(), QStringLiteral("1e30"), 1e30));
    written = written && appender.append(numberDraw(seeds.nextSeed(), QStringLiteral("3")));
    numberSeeds.bind(QStringLiteral("0912"), QStringLiteral("1e30"), number.draw.toULongLong());
    written =
        written &&
        appender.append(committedDrawRow(numberDraw(numberSeeds.nextSeed(), QStringLiteral("1e30")),
                                         number.draw.toULongLong()));
    witnessed.bind(QStringLiteral("4711"), fingerprint, names.draw.toULongLong());
    written = written && appender.append(committedDrawRow(namesDraw(witnessed.nextSeed(), Names),
                                                          names.draw.toULongLong()));
    written =
        written &&
        appender.append(namesDraw(announced.nextNamesSeed(packed(Names), Names.size()), Names));
    commit(numberCommitmentRow(QDateTime::currentDateTime(), numberSeeds.commitment(),
                               QStringLiteral("9"), 9));
    const int abandoned = int(lineCount(path));
    // Two draws lost: the next row the program writes skips their numbers.
    DrawRow afterLoss = numberDraw(seeds.nextSeed(), QStringLiteral("7"));
    afterLoss.draw = QString::number(nextDrawNumber(path) + 2);
    return written && appender.append(afterLoss) ? abandoned : 0;
}

// The lines of an evening of prizes that the changes below touch.
struct PrizeEvening
{
    int firstWinner = 0;
    // Places 1 and 2 of its draw of three, the third of whom is absent.
    int placeOne = 0;
    int placeTwo = 0;
    int absent = 0;
};

// An evening of prizes after the record's other draws, as names writes it:
// an opening row, a draw of one winner, a draw of three, the last of them
// absent; then a new evening, whose draw of every name lets the earlier
// evening's winners win again; then a plain draw.
std::optional<PrizeEvening> writePrizeEvening(const QString &path)
{
    RecordAppender appender(path);
    PublicSeedSource seeds(QStringLiteral("the evening of prizes"));
    const values::PackedTexts names = packed(Names);
    Evening evening;
    const auto draw = [&](int howMany, const QString &prize) {
        const EveningPick pick = pickEveningWinners(names, names.count(), evening,
                                                    seeds.nextNamesSeed(names, names.count()),
                                                    howMany, prize, QDateTime::currentDateTime());
        QList<DrawRow> rows = pick.rows;
        for (DrawRow &row : rows) {
            row.listSha256 = listFingerprint(names, names.count());
        }
        if (evening.id() == 0) {
            rows.prepend(eveningOpeningRow(QDateTime::currentDateTime()));
        }
        if (!appender.append(rows)) {
            return 0;
        }
        evening.setId(rows.first().evening.toULongLong());
        for (const EveningWinner &winner : pick.winners) {
            evening.add(winner);
        }
        evening.numberLastDraw(rows.last().draw.toULongLong());
        return int(lineCount(path) - pick.rows.size()) + 1;
    };
    PrizeEvening lines;
    lines.firstWinner = draw(1, QStringLiteral("دراجة"));
    lines.placeOne = draw(3, QStringLiteral("=كتاب, \"مصوّر\""));
    lines.placeTwo = lines.placeOne + 1;
    QList<DrawRow> absent{
        absentRow(QDateTime::currentDateTime(), evening.id(), evening.winners().last())};
    if (lines.firstWinner == 0 || lines.placeOne == 0 || !evening.markAbsent() ||
        !appender.append(absent)) {
        return std::nullopt;
    }
    lines.absent = int(lineCount(path));
    QList<DrawRow> opening{eveningOpeningRow(QDateTime::currentDateTime())};
    if (!appender.append(opening)) {
        return std::nullopt;
    }
    evening = Evening(opening.first().draw.toULongLong());
    if (draw(int(names.count()), {}) == 0 ||
        !appender.append(numberDraw(seeds.nextSeed(), QStringLiteral("12")))) {
        return std::nullopt;
    }
    return lines;
}

// The lines of a witnessed draw of an evening that the changes below touch.
struct WitnessedPlaces
{
    int commitment = 0;
    int placeOne = 0;
    int placeTwo = 0;
};

// Witnessed draws in a new evening, as names --evening --witnessed writes
// them: the opening row and the first commitment in one write, the other
// program's draw between each commitment and its draw, a draw of one
// winner, then one of two with that winner out, and its second winner
// absent.
std::optional<WitnessedPlaces> writeWitnessedEvening(const QString &path)
{
    RecordAppender appender(path);
    const values::PackedTexts names = packed(Names);
    const QString fingerprint = listFingerprint(names, names.count());
    WitnessedSeedSource seeds;
    Evening evening;
    WitnessedPlaces lines;
    const auto draw = [&](int winners) {
        QList<DrawRow> rows;
        if (evening.id() == 0) {
            rows.append(eveningOpeningRow(QDateTime::currentDateTime()));
        }
        rows.append(namesCommitmentRow(QDateTime::currentDateTime(), seeds.commitment(),
                                       names.count(), fingerprint, evening.id(),
                                       evening.outPositions(names, names.count()), winners));
        if (!appender.append(rows) ||
            !appender.append(numberDraw(SystemSeedSource().nextSeed(), QStringLiteral("4")))) {
            return false;
        }
        lines.commitment = int(lineCount(path)) - 1;
        evening.setId(rows.last().evening.toULongLong());
        const quint64 number = rows.last().draw.toULongLong();
        seeds.bind(QStringLiteral("4711"), fingerprint, number);
        const EveningPick pick =
            pickEveningWinners(names, names.count(), evening, seeds.nextSeed(), winners,
                               QStringLiteral("ساعة"), QDateTime::currentDateTime());
        QList<DrawRow> places;
        for (const DrawRow &row : pick.rows) {
            places.append(committedDrawRow(row, number));
            places.last().listSha256 = fingerprint;
        }
        if (!appender.append(places)) {
            return false;
        }
        lines.placeOne = int(lineCount(path) - places.size()) + 1;
        for (EveningWinner winner : pick.winners) {
            winner.draw = number;
            evening.add(winner);
        }
        seeds.renew();
        return true;
    };
    if (!draw(1) || !draw(2) || !evening.markAbsent()) {
        return std::nullopt;
    }
    lines.placeTwo = lines.placeOne + 1;
    QList<DrawRow> absent{
        absentRow(QDateTime::currentDateTime(), evening.id(), evening.winners().last())};
    return appender.append(absent) ? std::optional<WitnessedPlaces>(lines) : std::nullopt;
}

// The row on a line written again, and the chain mended after it, as
// someone who edits a record and knows how it is chained would: only what
// the rows bind tells.
bool rewriteAndMend(const QString &path, int changed, const DrawRow &row)
{
    const QByteArray bytes = fileBytes(path);
    QList<QByteArray> lines = bytes.split('\n');
    RecordTail tail;
    for (const RecordLine &read : parseDrawRecord(bytes).rows) {
        if (read.line < changed) {
            tail.lastLineSha256 = read.sha256;
            continue;
        }
        DrawRow mended = read.line == changed ? row : DrawRow::fromFields(read.fields);
        lines[read.line - 1] = tail.chainRepeat(mended).chopped(1);
    }
    const QByteArray mended = lines.join('\n');
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(mended) == mended.size();
}

} // namespace

class TestRecordByHand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsEveryRowTheProgramsWrite_data();
    void readsEveryRowTheProgramsWrite();
    void aTornLineIsToldAndTheLinesAfterItAreRead();
    void aChangedRecordDoesNotPass_data();
    void aChangedRecordDoesNotPass();
    void aChangedEveningDoesNotPass_data();
    void aChangedEveningDoesNotPass();
    void aWitnessedEveningDrawNotAsCommittedDoesNotPass_data();
    void aWitnessedEveningDrawNotAsCommittedDoesNotPass();

private:
    // Checks what the run says against --verify's own reading of the record.
    void compareWithVerify(const CheckRun &run, const QString &path);
};

void TestRecordByHand::initTestCase()
{
    QVERIFY2(QFile::exists(Python), "python3 is not installed");
    QVERIFY2(!readmeCheck().isEmpty(), "the README prints no Python check of draws.csv");
}

void TestRecordByHand::compareWithVerify(const CheckRun &run, const QString &path)
{
    const VerifyReport report =
        verifyDrawRecord(fileBytes(path), QStringLiteral("number"), nullptr);
    const QMap<QString, QList<int>> verified = toldLines(report.lines.join(u'\n'));
    for (const QString &kind : {QStringLiteral("INCOMPLETE"), QStringLiteral("CHAIN BROKEN"),
                                QStringLiteral("MISSING"), QStringLiteral("ABANDONED")}) {
        QCOMPARE(run.told.value(kind), verified.value(kind));
    }
    const QString head = QStringLiteral("head: %1 %2 ")
                             .arg(report.headDraw)
                             .arg(QString::fromLatin1(report.headSha256.toHex().left(16)));
    QVERIFY2(run.output.contains(head), qPrintable(run.output));
    // And it says what it leaves to --verify.
    QVERIFY2(run.output.contains(QStringLiteral("not checked here: the list and the names")),
             qPrintable(run.output));
}

void TestRecordByHand::readsEveryRowTheProgramsWrite_data()
{
    QTest::addColumn<bool>("earliestFormat");
    QTest::addColumn<bool>("prizes");
    QTest::newRow("a record of today") << false << false;
    QTest::newRow("a record begun in the earliest format") << true << false;
    QTest::newRow("evenings of prizes after the draws") << false << true;
}

void TestRecordByHand::readsEveryRowTheProgramsWrite()
{
    QFETCH(bool, earliestFormat);
    QFETCH(bool, prizes);
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    if (earliestFormat) {
        // Rows without number or chain, which the rows of today go on from.
        SystemSeedSource seeds;
        QByteArray start = QByteArray("\xEF\xBB\xBF") + UnnumberedRecordHeader + "\r\n";
        start += *csvLine(namesDraw(seeds.nextSeed(), Names).fields().mid(0, UnnumberedColumns));
        start += *csvLine(
            numberDraw(seeds.nextSeed(), QStringLiteral("12")).fields().mid(0, UnnumberedColumns));
        QVERIFY(appendBytes(path, start));
    }
    const int abandoned = writeEvening(path);
    QVERIFY(abandoned > 0);
    const int lostLine = int(lineCount(path));
    if (prizes) {
        QVERIFY(writePrizeEvening(path));
        QVERIFY(writeWitnessedEvening(path));
    }

    const CheckRun run = runCheck(dir.path());
    QVERIFY2(run.status == 0, qPrintable(run.output));
    QCOMPARE(run.told.keys(),
             (QStringList{QStringLiteral("ABANDONED"), QStringLiteral("MISSING")}));
    QCOMPARE(run.told.value(QStringLiteral("MISSING")), QList<int>{lostLine});
    QCOMPARE(run.told.value(QStringLiteral("ABANDONED")), QList<int>{abandoned});
    compareWithVerify(run, path);
}

void TestRecordByHand::aTornLineIsToldAndTheLinesAfterItAreRead()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    QVERIFY(writeEvening(path));
    SystemSeedSource seeds;
    // Cut inside the first letter of the winner's name, then the next draw's
    // row after it; and at the end, a row cut inside its chain's hash.
    DrawRow torn = namesDraw(seeds.nextSeed(), {QStringLiteral("سارة")});
    const QByteArray line = *csvLine(torn.fields());
    QVERIFY(appendTornRow(path, torn, line.indexOf(torn.result.toUtf8()) + 1));
    const int tornLine = int(lineCount(path)) + 1;
    QVERIFY(appendDrawRow(path, numberDraw(seeds.nextSeed(), QStringLiteral("1e300"))));
    QVERIFY(appendTornRow(path, numberDraw(seeds.nextSeed(), QStringLiteral("3")), -30));
    const int lastLine = int(lineCount(path)) + 1;

    const CheckRun run = runCheck(dir.path());
    QVERIFY2(run.status == 1, qPrintable(run.output));
    QCOMPARE(run.told.value(QStringLiteral("INCOMPLETE")), (QList<int>{tornLine, lastLine}));
    QCOMPARE(run.told.value(QStringLiteral("DOES NOT HOLD")), QList<int>{});
    QCOMPARE(run.told.value(QStringLiteral("CHAIN BROKEN")), QList<int>{});
    compareWithVerify(run, path);
}

void TestRecordByHand::aChangedRecordDoesNotPass_data()
{
    QTest::addColumn<int>("changedLine");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("toldLine");
    QTest::addColumn<QString>("told");
    // Line 6 is the draw up to 1e308, line 2 the names draw.
    QTest::newRow("a huge result changed")
        << 6 << QStringLiteral("result") << 6 << QStringLiteral("DOES NOT HOLD");
    QTest::newRow("a winner's place changed")
        << 2 << QStringLiteral("position") << 2 << QStringLiteral("DOES NOT HOLD");
    QTest::newRow("a row removed")
        << 4 << QStringLiteral("remove") << 4 << QStringLiteral("CHAIN BROKEN");
    QTest::newRow("a name changed")
        << 2 << QStringLiteral("name") << 3 << QStringLiteral("CHAIN BROKEN");
    // Line 16 is a names draw's commitment, line 20 its draw, line 21 a
    // names draw whose public seed binds the list.
    QTest::newRow("a witnessed draw's commitment taken out, the chain mended")
        << 16 << QStringLiteral("remove and mend") << 19 << QStringLiteral("CHAIN BROKEN");
    QTest::newRow("a witnessed draw's hall's value changed")
        << 20 << QStringLiteral("witness") << 20 << QStringLiteral("DOES NOT HOLD");
    QTest::newRow("a public seed's list changed")
        << 21 << QStringLiteral("list") << 21 << QStringLiteral("DOES NOT HOLD");
}

void TestRecordByHand::aChangedRecordDoesNotPass()
{
    QFETCH(int, changedLine);
    QFETCH(QString, change);
    QFETCH(int, toldLine);
    QFETCH(QString, told);
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    QVERIFY(writeEvening(path));
    QList<QByteArray> lines = fileBytes(path).split('\n');
    QByteArray &line = lines[changedLine - 1];
    const ParsedRecord parsed = parseDrawRecord(fileBytes(path));
    DrawRow row;
    for (const RecordLine &read : parsed.rows) {
        if (read.line == changedLine) {
            row = DrawRow::fromFields(read.fields);
        }
    }
    if (change == QLatin1String("remove")) {
        lines.removeAt(changedLine - 1);
    } else if (change == QLatin1String("remove and mend")) {
        RecordTail tail;
        tail.lastLineSha256 = values::Sha256::of(lines[0].sliced(3).chopped(1));
        for (const RecordLine &read : parsed.rows) {
            if (read.line > changedLine) {
                DrawRow later = DrawRow::fromFields(read.fields);
                lines[read.line - 2] = tail.chainRepeat(later).chopped(1);
            } else if (read.line < changedLine) {
                tail.lastLineSha256 = read.sha256;
            }
        }
        lines.removeAt(lines.size() - 2);
    } else {
        if (change == QLatin1String("result")) {
            QVERIFY(row.result.contains(u'E'));
            row.result.replace(0, 1, row.result.at(0) == u'1' ? u'2' : u'1');
        } else if (change == QLatin1String("position")) {
            row.position = QString::number(row.position.toInt() % Names.size() + 1);
        } else if (change == QLatin1String("witness")) {
            QVERIFY(!row.commitment.isEmpty() && row.wide);
            row.witness = QStringLiteral("4712");
        } else if (change == QLatin1String("list")) {
            QVERIFY(!row.publicSeed.isEmpty() && row.wide);
            row.listSha256 = listFingerprint(packed(Names.mid(1)), Names.size() - 1);
            row.entries = QString::number(Names.size() - 1);
        } else {
            row.result += u'.';
        }
        line = *csvLine(row.fields());
        line.chop(1);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(lines.join('\n')) > 0);
    file.close();

    const CheckRun run = runCheck(dir.path());
    QVERIFY2(run.status == 1, qPrintable(run.output));
    QVERIFY2(run.told.value(told).contains(toldLine), qPrintable(run.output));
    compareWithVerify(run, path);
}

void TestRecordByHand::aChangedEveningDoesNotPass_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("told");
    QTest::newRow("a later place numbered as a draw of its own")
        << QStringLiteral("place's number") << QStringLiteral("CHAIN BROKEN");
    QTest::newRow("an absent row numbered after the last draw")
        << QStringLiteral("absent's number") << QStringLiteral("CHAIN BROKEN");
    QTest::newRow("a winner who has won before")
        << QStringLiteral("won before") << QStringLiteral("DOES NOT HOLD");
    QTest::newRow("a winner's line among those out")
        << QStringLiteral("out") << QStringLiteral("DOES NOT HOLD");
    QTest::newRow("a place's value from the seed alone")
        << QStringLiteral("place") << QStringLiteral("DOES NOT HOLD");
}

// Each change made the way someone who edits a record would: the row
// written again in place, so that only its own line and the chain of the
// line after it tell.
void TestRecordByHand::aChangedEveningDoesNotPass()
{
    QFETCH(QString, change);
    QFETCH(QString, told);
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    QVERIFY(writeEvening(path));
    const std::optional<PrizeEvening> evening = writePrizeEvening(path);
    QVERIFY(evening);
    QMap<int, DrawRow> rows;
    for (const RecordLine &read : parseDrawRecord(fileBytes(path)).rows) {
        rows.insert(int(read.line), DrawRow::fromFields(read.fields));
    }
    int changed = evening->placeTwo;
    DrawRow row = rows.value(changed);
    if (change == QLatin1String("place's number")) {
        row.draw = QString::number(row.draw.toULongLong() + 1);
    } else if (change == QLatin1String("absent's number")) {
        changed = evening->absent;
        row = rows.value(changed);
        row.draw = QString::number(row.draw.toULongLong() + 1);
    } else if (change == QLatin1String("won before")) {
        changed = evening->placeOne;
        row = rows.value(changed);
        row.result = rows.value(evening->firstWinner).result;
    } else if (change == QLatin1String("out")) {
        row.position = row.out.section(u' ', 0, 0);
    } else {
        row.place = QStringLiteral("1");
    }
    QList<QByteArray> lines = fileBytes(path).split('\n');
    lines[changed - 1] = csvLine(row.fields()).value().chopped(1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(lines.join('\n')) > 0);
    file.close();

    const CheckRun run = runCheck(dir.path());
    QVERIFY2(run.status == 1, qPrintable(run.output));
    QVERIFY2(run.told.value(told).contains(changed), qPrintable(run.output));
    QVERIFY2(run.told.value(QStringLiteral("CHAIN BROKEN")).contains(changed + 1),
             qPrintable(run.output));
    compareWithVerify(run, path);
}

void TestRecordByHand::aWitnessedEveningDrawNotAsCommittedDoesNotPass_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("toldOn");
    QTest::newRow("another evening") << "evening"
                                     << "DOES NOT HOLD"
                                     << "place one";
    QTest::newRow("other lines out") << "out"
                                     << "DOES NOT HOLD"
                                     << "place one";
    QTest::newRow("a place fewer than committed") << "fewer"
                                                  << "DOES NOT HOLD"
                                                  << "place two";
    QTest::newRow("a place beyond those committed") << "beyond"
                                                    << "DOES NOT HOLD"
                                                    << "place two";
    QTest::newRow("no number of winners") << "winners"
                                          << "MALFORMED"
                                          << "commitment";
}

// The second draw's commitment changed, and the chain mended after it.
void TestRecordByHand::aWitnessedEveningDrawNotAsCommittedDoesNotPass()
{
    QFETCH(QString, change);
    QFETCH(QString, told);
    QFETCH(QString, toldOn);
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    QVERIFY(writeEvening(path));
    QVERIFY(writePrizeEvening(path));
    const std::optional<WitnessedPlaces> lines = writeWitnessedEvening(path);
    QVERIFY(lines);
    DrawRow commitment;
    quint64 firstEvening = 0;
    for (const RecordLine &read : parseDrawRecord(fileBytes(path)).rows) {
        const DrawRow row = DrawRow::fromFields(read.fields);
        if (read.line == lines->commitment) {
            commitment = row;
        }
        if (row.kind == QLatin1String(OpeningKind) && firstEvening == 0) {
            firstEvening = row.evening.toULongLong();
        }
    }
    QCOMPARE(commitment.kind, QLatin1String(CommitmentKind));
    QVERIFY(!commitment.out.isEmpty());
    if (change == QLatin1String("evening")) {
        commitment.evening = QString::number(firstEvening);
    } else if (change == QLatin1String("out")) {
        commitment.out.clear();
    } else if (change == QLatin1String("winners")) {
        commitment.place.clear();
    } else {
        commitment.place =
            change == QLatin1String("fewer") ? QStringLiteral("3") : QStringLiteral("1");
    }
    QVERIFY(rewriteAndMend(path, lines->commitment, commitment));

    const int line = toldOn == QLatin1String("commitment")  ? lines->commitment
                     : toldOn == QLatin1String("place one") ? lines->placeOne
                                                            : lines->placeTwo;
    const CheckRun run = runCheck(dir.path());
    QVERIFY2(run.status == 1, qPrintable(run.output));
    QVERIFY2(run.told.value(told) == QList<int>{line}, qPrintable(run.output));
    const values::PackedTexts names = packed(Names);
    const VerifyReport report = verifyDrawRecord(fileBytes(path), QStringLiteral("names"), &names);
    QCOMPARE(report.status(), RecordDoesNotHold);
    QVERIFY2(toldLines(report.lines.join(u'\n')).value(told) == QList<int>{line},
             qPrintable(report.lines.join(u'\n')));
    compareWithVerify(run, path);
}

QTEST_GUILESS_MAIN(TestRecordByHand)
#include "tst_record_by_hand.moc"
