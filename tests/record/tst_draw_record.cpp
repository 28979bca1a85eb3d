// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "record/draw_verify.h"
#include "record/evening.h"
#include "record/record_append.h"
#include "tests/support/chained_record.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace record;

namespace {

// One repeated byte makes a seed whose hex can be written out by hand: '\x01' gives 0101 and so on
// for DrawSeedBytes bytes. The sequence and the public seed keep their defaults, and a names row
// shows both of those columns empty.
DrawSeed fixedSeed(char fill)
{
    DrawSeed seed;
    seed.bytes = QByteArray(DrawSeedBytes, fill);
    return seed;
}

// A fixed moment rather than the clock's, so that a row built from it does not change from one run
// to the next.
const QDateTime Moment = QDateTime::fromString("2026-12-19T09:15:02.250+03:00", Qt::ISODateWithMs);

// A names draw among 3 entries with k 42 and the winner at index 1. The record counts positions
// from 1, so this index is written as 2. The draw number and the previous hash stay unset here,
// because the append fills them in.
DrawRow sampleNamesRow(const QString &winner)
{
    DrawRow row = namesRow(Moment, fixedSeed('\x01'), 42, 3, 1, winner);
    // The time is set as text, so that the expected bytes do not hang on how namesRow turns Moment
    // into text.
    row.time = QStringLiteral("2026-12-19T09:15:02.250+03:00");
    // Sixty-four letters, the length of a SHA-256 in hex, take the place of the list's
    // fingerprint. A test that wants the list hashed has to clear this field first, as the
    // recorder's test does.
    row.listSha256 = QString(64, u'a');
    return row;
}

// A file that cannot be opened gives empty bytes, just as an empty file does. Where the difference
// matters, the tests ask QFile::exists instead.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly cuts an existing file to nothing first, so the bytes given become the
// whole content. The QFile closes at the end of the function, and a read that follows sees them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

// A field's UTF-8 handed over in pieces of the given size, cut anywhere,
// inside its characters too.
FieldPieces inPiecesOf(const QByteArray &utf8, qsizetype size)
{
    // The bytes are captured by value, so the returned function may outlive its argument and may
    // be called again from the start. The long-name test relies on this when it appends the same
    // pieced field twice.
    return [utf8, size](const ByteSink &take) {
        // Five bytes in pieces of 3 go out as bytes 0 to 2, then 3 and 4; an empty field calls the
        // sink no times. The size must be above 0, or the loop would not move on.
        for (qsizetype at = 0; at < utf8.size(); at += size) {
            take(QByteArrayView(utf8).sliced(at, std::min(size, utf8.size() - at)));
        }
    };
}

// A folder or file that nobody may change, root included: root ignores the
// permission bits, so the file system's immutable flag stands in for them.
class Unchangeable
{
public:
    explicit Unchangeable(QString path) : m_path(std::move(path))
    {
        if (::geteuid() == 0) {
            // QProcess::execute gives 0 when chattr ran and succeeded. A missing program or a file
            // system without the flag gives another value, and ok() then reports it.
            m_ok = QProcess::execute("chattr", {"+i", m_path}) == 0;
        } else {
            // 0555 takes the write bits away and leaves reading and entering. On a folder this
            // stops new files from being made in it; on a file it stops the file from being opened
            // for writing.
            m_ok = ::chmod(QFile::encodeName(m_path).constData(), 0555) == 0;
        }
    }
    // The lock has to be lifted before the temporary folder is removed, or the removal would fail.
    // An Unchangeable must therefore be declared after the QTemporaryDir that holds its path, so
    // that it is destroyed first.
    ~Unchangeable()
    {
        if (::geteuid() == 0) {
            QProcess::execute("chattr", {"-i", m_path});
        } else {
            ::chmod(QFile::encodeName(m_path).constData(), 0755);
        }
    }
    // To be asked before a test relies on the lock: with false, the append under test could simply
    // succeed.
    bool ok() const { return m_ok; }

private:
    QString m_path;
    bool m_ok = false;
};

// The process may write files no longer than the limit: a write that crosses
// it stops part-way, as on a full disk. SIGXFSZ is ignored so that the write
// fails instead of ending the process.
class FileSizeLimit
{
public:
    // The limit holds for the whole process, not for one file. Whatever else the process writes to
    // a file while this object lives is cut off too, so it should live no longer than the append
    // it is meant for.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // The handler is changed before the limit comes down, so that no write can meet the limit
        // while SIGXFSZ would still end the process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // The soft limit alone is lowered. The hard limit stays as it was, which lets an ordinary
        // user raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        // The old handler comes back after the old limit, the reverse of the constructor's order,
        // so that the limit is gone by the time the signal counts again.
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

// Qt Test runs each private slot as a test, once for every row that the slot of the same name
// ending in _data has set up. The tests that touch a record make a temporary folder of their own,
// so none depends on what another has written.
class TestDrawRecord : public QObject
{
    Q_OBJECT

private slots:
    void aNewRecordStartsWithTheMarkAndTheHeader();
    void fieldsAreQuotedTheStandardWay_data();
    void fieldsAreQuotedTheStandardWay();
    void anyRowTheWriterWritesReadsBackAsWritten();
    void aRowWithALineEndIsNotWrittenAndItsDrawTakesItsNumber_data();
    void aRowWithALineEndIsNotWrittenAndItsDrawTakesItsNumber();
    void rowsReadBackAsWritten();
    void timeHasMillisecondsAndTheOffset();
    void maximumIsTheShortestTextOfTheSameNumber_data();
    void maximumIsTheShortestTextOfTheSameNumber();
    void aFailedAppendLeavesTheFileAsItWas_data();
    void aFailedAppendLeavesTheFileAsItWas();
    void theRecorderWritesOffTheShowsThread();
    void aFailureIsKeptAndLaterRowsStillTry();
    void writersTogetherKeepTheNumbersAndTheChainWhole();
    void aWriterWaitsForTheLockAndItsCutBackRemovesOnlyItsOwnBytes();
    void aLongNameGoesToTheRecordInPieces();
    void aTornEndGetsALineEndBeforeTheNextRow();
    void noRowFollowsTheLastDrawNumber_data();
    void noRowFollowsTheLastDrawNumber();
};

// The expected file is put together by hand, byte for byte, and not with the record's own
// functions. A change of column order, quoting or line end therefore shows up here even if writer
// and reader change together.
void TestDrawRecord::aNewRecordStartsWithTheMarkAndTheHeader()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    const DrawRow first = sampleNamesRow(QStringLiteral("سارة"));
    QVERIFY(appendDrawRow(path, first));
    QVERIFY(appendDrawRow(path, sampleNamesRow(QStringLiteral("عمر"))));
    // The header is part of the format: the first row's hash is taken over these bytes, so a
    // changed column name changes the chain from its first link.
    const QByteArray header =
        "time,program,entries,list_sha256,maximum_text,maximum,public_seed,sequence,seed,k,"
        "position,result,draw,previous,commitment,secret,witness";
    // The hash covers a line without its CR LF, and for the header also without the byte order
    // mark in front of it.
    const auto sha = [](const QByteArray &line) {
        return QCryptographicHash::hash(line, QCryptographicHash::Sha256).toHex();
    };
    // The five commas after the list's hash leave maximum_text, maximum, public_seed and sequence
    // empty and lead up to the seed. Then come k 42, position 2, the name, draw 1 and the header's
    // hash, with the last three columns empty.
    const QByteArray firstRow = "2026-12-19T09:15:02.250+03:00,names,3," + QByteArray(64, 'a') +
                                ",,,,," + QByteArray(DrawSeedBytes, '\x01').toHex() + ",42,2," +
                                QStringLiteral("سارة").toUtf8() + ",1," + sha(header) + ",,,";
    // The second row differs in the name, in the draw number and in previous, which is now the
    // hash of the first row.
    const QByteArray secondRow = "2026-12-19T09:15:02.250+03:00,names,3," + QByteArray(64, 'a') +
                                 ",,,,," + QByteArray(DrawSeedBytes, '\x01').toHex() + ",42,2," +
                                 QStringLiteral("عمر").toUtf8() + ",2," + sha(firstRow) + ",,,";
    // The byte order mark stands once, at the very start, and the last row is ended by CR LF like
    // the others.
    QCOMPARE(readAll(path),
             "\xEF\xBB\xBF" + header + "\r\n" + firstRow + "\r\n" + secondRow + "\r\n");
}

void TestDrawRecord::fieldsAreQuotedTheStandardWay_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("plain Arabic") << QStringLiteral("فاطمة الزهراء")
                                  << QStringLiteral("فاطمة الزهراء").toUtf8();
    // A comma or a quote puts the whole field in quotes, and a quote inside it is doubled. A quote
    // alone thus becomes four: the outer pair and the doubled one.
    QTest::newRow("a comma and a quote")
        << QStringLiteral("Omar, \"the\" first") << QByteArray("\"Omar, \"\"the\"\" first\"");
    QTest::newRow("a lone quote") << QStringLiteral("\"") << QByteArray("\"\"\"\"");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("blanks stay") << QStringLiteral("  ") << QByteArray("  ");
    // What a spreadsheet would take for a formula or a sign stays text.
    QTest::newRow("=") << QStringLiteral("=1+1") << QByteArray("'=1+1");
    // The apostrophe goes in first and the quotes around it, so the field's own text begins with
    // the apostrophe once a reader has taken the quotes off.
    QTest::newRow("+ and a comma") << QStringLiteral("+SUM(1,2)") << QByteArray("\"'+SUM(1,2)\"");
    QTest::newRow("-") << QStringLiteral("-5") << QByteArray("'-5");
    QTest::newRow("@") << QStringLiteral("@x") << QByteArray("'@x");
    QTest::newRow("a tab") << QStringLiteral("\tx") << QByteArray("'\tx");
    // An apostrophe in front gets one more. Without it, the texts =1+1 and '=1+1 would be written
    // alike, and a reader could not tell them apart.
    QTest::newRow("an apostrophe") << QStringLiteral("'x") << QByteArray("''x");
    QTest::newRow("= further in") << QStringLiteral("a=b") << QByteArray("a=b");
}

void TestDrawRecord::fieldsAreQuotedTheStandardWay()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, written);
    // A refused line becomes empty bytes here, so that it fails the comparison instead of being
    // read from an empty optional.
    QCOMPARE(csvLine({QStringLiteral("x"), field}).value_or(QByteArray()), "x," + written + "\r\n");
    // The same from the field's UTF-8 in pieces, each of a byte or of three,
    // cut inside its characters.
    const QByteArray utf8 = field.toUtf8();
    for (const qsizetype size : {1, 3}) {
        // Field 1 comes from the pieces. The text "not this" in the same place must not reach the
        // line, which shows that the pieces stand in for it.
        const PiecedField pieced = piecedField(1, inPiecesOf(utf8, size));
        QByteArray line;
        QVERIFY(writeCsvLine(
            {QStringLiteral("x"), QStringLiteral("not this")},
            [&line](QByteArrayView piece) { line += piece; }, pieced));
        // writeCsvLine leaves the line end to its caller, while csvLine adds CR LF, hence the
        // shorter expectation.
        QCOMPARE(line, "x," + written);
    }
}

// Rows of any fields that hold no CR or LF, read back in pieces of every size:
// each is one line, and the reader gives back every field as it was written,
// byte for byte. A row with a CR or a LF in a field is not written at all.
void TestDrawRecord::anyRowTheWriterWritesReadsBackAsWritten()
{
    // Besides the characters with a meaning in CSV, these are ones that could be mistaken for a
    // line end or lost: U+2028, U+0085, a byte order mark inside a field, a NUL and a character of
    // two UTF-16 units. Three of the 21 pieces hold a real line end.
    const QStringList pieces = {
        QStringLiteral(","),      QStringLiteral("\""),         QStringLiteral("\"\""),
        QStringLiteral("'"),      QStringLiteral("="),          QStringLiteral("+"),
        QStringLiteral("-"),      QStringLiteral("@"),          QStringLiteral("\t"),
        QStringLiteral(" "),      QStringLiteral("1000"),       QStringLiteral("علي"),
        QStringLiteral("فاطمة"),  QStringLiteral("\uFEFF"),     QStringLiteral("\u2028"),
        QStringLiteral("\u0085"), QStringLiteral("\U0001F600"), QString(QChar(0)),
        QStringLiteral("\r"),     QStringLiteral("\n"),         QStringLiteral("\r\n"),
    };
    // The fixed start value gives the same rows and the same cuts in each run, so a failure can be
    // repeated.
    QRandomGenerator random(20261219);
    QByteArray bytes = recordStart();
    QList<QStringList> written;
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        QStringList fields;
        for (qsizetype f = 0; f < DrawRecordColumns; ++f) {
            QString field;
            // A field has 0 to 4 pieces, so empty fields occur too. A field is free of line ends
            // with a chance of about 0.75, and a row of the header's 17 columns with about 0.008,
            // so of the 3000 rows a couple of dozen are written and the rest refused.
            for (int n = random.bounded(5); n > 0; --n) {
                field += pieces.at(random.bounded(int(pieces.size())));
            }
            fields.append(field);
        }
        const bool lineEnd = std::any_of(fields.cbegin(), fields.cend(), [](const QString &f) {
            return f.contains(u'\r') || f.contains(u'\n');
        });
        const std::optional<QByteArray> line = csvLine(fields);
        QCOMPARE(line.has_value(), !lineEnd);
        // The same row with one of its fields in pieces: the same bytes, or
        // none at all.
        const auto at = qsizetype(random.bounded(int(fields.size())));
        QStringList others = fields;
        // The text in the field's usual place is made wrong on purpose: if the writer used it
        // instead of the pieces, the bytes would differ.
        others[at] = QStringLiteral("not this");
        QByteArray pieced;
        const bool fits = writeCsvLine(
            others, [&pieced](QByteArrayView piece) { pieced += piece; },
            piecedField(at, inPiecesOf(fields.at(at).toUtf8(), 1 + random.bounded(4))));
        QCOMPARE(fits, !lineEnd);
        // For a refused row, value_or gives CR LF, and cutting off 2 bytes leaves nothing. So the
        // sink must have been given no bytes at all: the line end has to be found before the first
        // piece goes out.
        QCOMPARE(pieced, line.value_or("\r\n").chopped(2));
        if (!line) {
            ++refused;
            continue;
        }
        QVERIFY(line->endsWith("\r\n"));
        // Exactly one LF and one CR, both at the end, mean that a program that splits the file at
        // line ends finds one line for each row.
        QCOMPARE(line->count('\n'), 1);
        QCOMPARE(line->count('\r'), 1);
        bytes += *line;
        written.append(fields);
    }
    // Guards the test itself: both outcomes must have come up, or one side of the loop would have
    // checked nothing.
    QVERIFY(refused > 0 && !written.isEmpty());

    // Hands the reader 1 to 7 bytes at a time, so that the cuts fall inside characters, quotes and
    // CR LF pairs. At the end of the bytes the count becomes 0, which tells the reader that there
    // is no more.
    RecordReader reader([&bytes, &random, at = qsizetype(0)](char *room, qint64 size) mutable {
        const qint64 count = std::min<qint64>({size, bytes.size() - at, 1 + random.bounded(7)});
        std::memcpy(room, bytes.constData() + at, size_t(count));
        at += qsizetype(count);
        return count;
    });
    RecordLine line;
    QVERIFY(reader.next(line));
    QVERIFY(reader.startsWithByteOrderMark());
    QVERIFY(isRecordHeader(line.fields.join(u',')));
    // Past the 3 bytes of the mark, entry 0 is the header and entry i + 1 is row i. The split
    // takes the LF away but leaves the CR, which is cut off before hashing below.
    const QList<QByteArray> stored = bytes.sliced(3).split('\n');
    for (qsizetype i = 0; i < written.size(); ++i) {
        QVERIFY(reader.next(line));
        QVERIFY2(line.problem.isEmpty(), qPrintable(line.problem));
        QVERIFY(line.ended);
        QCOMPARE(line.line, i + 2);
        // The fields also pass through a DrawRow and back, so a column that DrawRow dropped or
        // swapped would show here.
        QCOMPARE(DrawRow::fromFields(line.fields).fields(), written.at(i));
        QCOMPARE(line.sha256,
                 QCryptographicHash::hash(stored.at(i + 1).chopped(1), QCryptographicHash::Sha256));
    }
    QVERIFY(!reader.next(line));
}

// The line end sits in the typed maximum or in the witness value, at the end, in front or inside,
// as LF, CR LF or a lone CR. Each must keep the row out.
void TestDrawRecord::aRowWithALineEndIsNotWrittenAndItsDrawTakesItsNumber_data()
{
    QTest::addColumn<QString>("maximumText");
    QTest::addColumn<QString>("witness");
    QTest::newRow("a copied cell, LF") << QStringLiteral("1000\n") << QString();
    QTest::newRow("a copied cell, CR LF") << QStringLiteral("1000\r\n") << QString();
    QTest::newRow("the hall's value, LF") << QStringLiteral("9") << QStringLiteral("4711\n");
    QTest::newRow("a lone CR in front") << QStringLiteral("\r9") << QString();
    QTest::newRow("a CR inside") << QStringLiteral("9") << QStringLiteral("47\r11");
}

void TestDrawRecord::aRowWithALineEndIsNotWrittenAndItsDrawTakesItsNumber()
{
    QFETCH(QString, maximumText);
    QFETCH(QString, witness);
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    // One appender serves the whole test, because the numbers of refused draws are remembered in
    // it and leave no trace in the file.
    RecordAppender appender(path);
    DrawRow row = numberRow(Moment, fixedSeed('\x02'), 42, maximumText, 9, QStringLiteral("5"));
    row.witness = witness;
    // Makes sure that the row is refused for its line end before its failed append is taken as
    // proof of anything.
    QVERIFY(!csvLine(row.fields()));
    // No record is begun for it.
    QVERIFY(!appender.append(row));
    QVERIFY(!QFile::exists(path));
    QVERIFY(appender.append(sampleNamesRow(QStringLiteral("سارة"))));
    const QByteArray earlier = readAll(path);
    // The numbers so far: the first refused row used up 1, the written one has 2, and this refused
    // one takes 3. The next written row therefore gets 4.
    QVERIFY(!appender.append(row));
    QCOMPARE(readAll(path), earlier);

    // Each row chains to the last line there is, and the gaps show the draws
    // whose rows could not be written.
    QVERIFY(appender.append(sampleNamesRow(QStringLiteral("عمر"))));
    const ParsedRecord record = parseDrawRecord(readAll(path));
    QCOMPARE(record.rows.size(), 2);
    QCOMPARE(DrawRow::fromFields(record.rows[0].fields).draw, QStringLiteral("2"));
    const DrawRow next = DrawRow::fromFields(record.rows[1].fields);
    QCOMPARE(next.draw, QStringLiteral("4"));
    QCOMPARE(next.previous, QString::fromLatin1(record.rows[0].sha256.toHex()));
}

void TestDrawRecord::rowsReadBackAsWritten()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    // Each winner tests one way of changing a field on its way to the file and back: quoting, the
    // apostrophe before a sign, an empty name, a byte order mark inside the text, and an
    // apostrophe that belongs to the name.
    const QStringList winners = {QStringLiteral("Omar, \"the\" first"),
                                 QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"), QString(),
                                 QStringLiteral("\uFEFFليلى"), QStringLiteral("'quoted")};
    // appendDrawRow is given just the path, so the number and the hash for each row after the
    // first have to be found in the file.
    for (const QString &winner : winners) {
        QVERIFY(appendDrawRow(path, sampleNamesRow(winner)));
    }
    const ParsedRecord record = parseDrawRecord(readAll(path));
    QVERIFY(record.headerOk);
    QCOMPARE(record.rows.size(), winners.size());
    for (qsizetype i = 0; i < winners.size(); ++i) {
        QVERIFY(record.rows[i].problem.isEmpty());
        const DrawRow read = DrawRow::fromFields(record.rows[i].fields);
        // The comparison stops at UnnumberedColumns, since the append sets the draw number and the
        // previous hash and the sample row has neither.
        QCOMPARE(read.fields().mid(0, UnnumberedColumns),
                 sampleNamesRow(winners[i]).fields().mid(0, UnnumberedColumns));
        QCOMPARE(read.draw, QString::number(i + 1));
        QCOMPARE(record.rows[i].line, i + 2);
    }
}

void TestDrawRecord::timeHasMillisecondsAndTheOffset()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString text = recordTime(now);
    QVERIFY2(
        QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$")
            .match(text)
            .hasMatch(),
        qPrintable(text));
    // Reading the text back must give the same millisecond, which would fail if the offset did not
    // belong to the local time written before it.
    QCOMPARE(QDateTime::fromString(text, Qt::ISODateWithMs).toMSecsSinceEpoch(),
             now.toMSecsSinceEpoch());
}

// The pairs on either side of the change to an exponent matter most: 1e20 is written out in full
// and 1e21 is not, 1e-6 is written out and 1e-8 is not. A small exponent has two digits, as in
// 1e-08.
void TestDrawRecord::maximumIsTheShortestTextOfTheSameNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("seven") << 7.0 << "7";
    QTest::newRow("five and a half") << 5.5 << "5.5";
    QTest::newRow("a tenth") << 0.1 << "0.1";
    QTest::newRow("minus five") << -5.0 << "-5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("a hundred million") << 1e8 << "100000000";
    QTest::newRow("1e20") << 1e20 << "100000000000000000000";
    QTest::newRow("1e21") << 1e21 << "1e+21";
    QTest::newRow("a millionth") << 1e-6 << "0.000001";
    QTest::newRow("1e-8") << 1e-8 << "1e-08";
    QTest::newRow("the largest double") << 1.7976931348623157e308 << "1.7976931348623157e+308";
}

void TestDrawRecord::maximumIsTheShortestTextOfTheSameNumber()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(shortestDecimal(value), text);
    // Checks the table's own text: it has to stand for the same number, or the comparison above
    // would prove little.
    QCOMPARE(text.toDouble(), value);
}

void TestDrawRecord::aFailedAppendLeavesTheFileAsItWas_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("a link to /dev/full") << "dev-full";
    QTest::newRow("a folder nobody may write to, new record") << "read-only folder";
    QTest::newRow("a record nobody may write to") << "read-only file";
    QTest::newRow("the disk fills in the middle of the row") << "full mid-row";
    QTest::newRow("the disk fills in the middle of a new record's header") << "full mid-header";
    QTest::newRow("a FIFO with no reader") << "fifo";
    QTest::newRow("a folder in the record's place") << "folder";
}

void TestDrawRecord::aFailedAppendLeavesTheFileAsItWas()
{
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    const QByteArray earlier = testsupport::chainedRecord({sampleNamesRow("سارة")});
    // Both stand after the temporary folder, so that if a check ends the test early, the lock and
    // the limit are gone before the folder is cleared away.
    std::optional<Unchangeable> locked;
    std::optional<FileSizeLimit> limit;
    if (fault == "dev-full") {
        // Opening /dev/full for writing works, but each write to it fails with ENOSPC, so the
        // fault comes after the open.
        QVERIFY(QFile::link("/dev/full", path));
    } else if (fault == "read-only folder") {
        locked.emplace(dir.path());
    } else if (fault == "read-only file") {
        writeFile(path, earlier);
        locked.emplace(path);
    } else if (fault == "full mid-row") {
        writeFile(path, earlier);
        // Twenty more bytes fit, which is the new row as far as "2026-12-19T09:15:02."; the rest
        // is refused, and the part written has to be cut off again.
        limit.emplace(rlim_t(earlier.size() + 20));
    } else if (fault == "full mid-header") {
        // Ten bytes hold the byte order mark and "time,pr" of the header.
        limit.emplace(rlim_t(10));
    } else if (fault == "fifo") {
        // Opening a FIFO for writing waits for a reader unless told not to. None ever comes here,
        // so a writer that waited would hang, and the clock below is there to catch a long wait.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    } else if (fault == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("draws.csv"));
    }
    if (locked && !locked->ok()) {
        QSKIP("this file system cannot make a file or folder unchangeable (chattr +i)");
    }

    QElapsedTimer clock;
    clock.start();
    RecordAppender appender(path);
    const bool saved = appender.append(sampleNamesRow(QStringLiteral("عمر")));
    const qint64 took = clock.elapsed();
    // The limit goes before the first check, so that the test's own report can be written to a
    // file again.
    limit.reset();
    QVERIFY(!saved);
    QVERIFY2(took < 1000, qPrintable(QString::number(took)));
    if (fault == "read-only file" || fault == "full mid-row") {
        QCOMPARE(readAll(path), earlier);
    } else if (fault == "read-only folder") {
        QVERIFY(!QFile::exists(path));
    } else if (fault == "full mid-header") {
        // The size is 0 both for a file cut back to nothing and for one that is not there, so
        // either outcome passes.
        QCOMPARE(QFileInfo(path).size(), 0);
    }
    locked.reset();
    // The next append, with the fault gone, starts where the last whole row
    // ended; the draw that was lost keeps its number, so that the gap shows.
    if (fault == "full mid-row" || fault == "read-only file") {
        QVERIFY(appender.append(sampleNamesRow(QStringLiteral("ليلى"))));
        RecordReader reader(earlier);
        // The expected row is chained onto the earlier bytes apart from the appender. The step of
        // 2 goes from draw 1 over the lost draw 2 to 3. chain also sets the number in next, so the
        // check of next.draw has to come after it.
        RecordTail tail = RecordTail::of(reader);
        DrawRow next = sampleNamesRow(QStringLiteral("ليلى"));
        QCOMPARE(readAll(path), earlier + tail.chain(next, 2));
        QCOMPARE(next.draw, QStringLiteral("3"));
    }
}

void TestDrawRecord::theRecorderWritesOffTheShowsThread()
{
    QTemporaryDir dir;
    DrawRecorder recorder(drawRecordPath(dir.path()));
    values::PackedTexts names;
    for (const QString &name :
         {QStringLiteral("سارة"), QStringLiteral("عمر"), QStringLiteral("ليلى")}) {
        names.append(name);
    }
    DrawRow row = sampleNamesRow(QStringLiteral("عمر"));
    // With the fingerprint empty, the recorder has to work it out from the names handed over with
    // the row.
    row.listSha256.clear();
    recorder.add({row, names});
    // The list grows while the row may still be waiting to be written. The row counts 3 entries,
    // so the fourth name must not enter its hash.
    names.append(QStringLiteral("added after the draw"));
    // The file and the count of written rows are looked at after flush, since add may return
    // before the row is on disk.
    recorder.flush();
    QCOMPARE(recorder.written(), 1);
    QVERIFY(!recorder.hasFailed());
    const ParsedRecord record = parseDrawRecord(readAll(recorder.path()));
    QCOMPARE(record.rows.size(), 1);
    // The fingerprint is of the list as it stood at the draw.
    QCOMPARE(DrawRow::fromFields(record.rows[0].fields).listSha256, listFingerprint(names, 3));
}

void TestDrawRecord::aFailureIsKeptAndLaterRowsStillTry()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    // A folder with the record's name makes the first append fail; taking it away below lets the
    // second one through with the same recorder.
    QVERIFY(QDir(dir.path()).mkdir("draws.csv"));
    DrawRecorder recorder(path);
    QVERIFY(!recorder.hasFailed());
    recorder.add({sampleNamesRow(QStringLiteral("سارة")), {}});
    recorder.flush();
    QVERIFY(recorder.hasFailed());

    QVERIFY(QDir(dir.path()).rmdir("draws.csv"));
    recorder.add({sampleNamesRow(QStringLiteral("عمر")), {}});
    recorder.flush();
    QCOMPARE(recorder.written(), 1);
    // A later row that went in does not hide the one that did not.
    QVERIFY(recorder.hasFailed());
}

// Three threads write 20 rows each, with an appender of their own, to one new record. The right
// end is 60 rows numbered 1 to 60 without a gap, so two writers may not take the same number or
// chain to the same line.
void TestDrawRecord::writersTogetherKeepTheNumbersAndTheChainWhole()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    constexpr int Writers = 3;
    constexpr int Rows = 20;
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&path] {
            RecordAppender appender(path);
            for (int i = 0; i < Rows; ++i) {
                // The result is not looked at here, but a failed append does not go unseen: the
                // final counts would then fall short of 60 rows.
                appender.append(sampleNamesRow(QStringLiteral("عمر")));
            }
        });
    }
    for (std::thread &writer : writers) {
        writer.join();
    }
    const VerifyReport report = verifyDrawRecord(readAll(path), "names", nullptr);
    QCOMPARE(report.breaks, 0);
    QCOMPARE(report.incomplete, 0);
    QCOMPARE(report.lost, quint64(0));
    QCOMPARE(report.headDraw, quint64(Writers * Rows));
    QCOMPARE(parseDrawRecord(readAll(path)).rows.size(), Writers * Rows);
}

void TestDrawRecord::aWriterWaitsForTheLockAndItsCutBackRemovesOnlyItsOwnBytes()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    const QByteArray earlier = testsupport::chainedRecord({sampleNamesRow("سارة")});
    writeFile(path, earlier);

    std::atomic<bool> otherDone{false};
    std::optional<std::thread> other;
    bool otherWaited = false;
    DiskCalls full;
    // The disk fills in the middle of this writer's row while another one
    // wants to append.
    full.write = [&](int fd, const char *bytes, qint64 size) -> qint64 {
        // The first call starts the other writer and fails; calls after it, from this writer's
        // second append, go straight to the file. The other writer uses the ordinary disk calls
        // and does not come through here.
        if (other) {
            return qint64(::write(fd, bytes, size_t(size)));
        }
        // The other writer starts from inside this write, the point where this one must be holding
        // the lock.
        other.emplace([&] {
            appendDrawRow(path, sampleNamesRow(QStringLiteral("ليلى")));
            otherDone = true;
        });
        // Time enough for the other writer to finish if nothing held it back. If it is still not
        // done afterwards, it was waiting.
        QThread::msleep(200);
        otherWaited = !otherDone;
        (void)::write(fd, bytes, size_t(size / 2));
        // Half of the bytes are in the file by now, which gives the writer something to cut back.
        // errno is set after the real write, which could have changed it.
        errno = ENOSPC;
        return -1;
    };
    RecordAppender writer(path, full);
    QVERIFY(!writer.append(sampleNamesRow(QStringLiteral("عمر"))));
    // The file is compared after the join, when the other writer has surely finished its row.
    other->join();
    QVERIFY(otherWaited);
    RecordReader reader(earlier);
    RecordTail tail = RecordTail::of(reader);
    DrawRow next = sampleNamesRow(QStringLiteral("ليلى"));
    // The other writer's row is whole, right after the last whole row.
    QCOMPARE(readAll(path), earlier + tail.chain(next));
    // The writer that lost its draw skips its number when it writes again.
    QVERIFY(writer.append(sampleNamesRow(QStringLiteral("عمر"))));
    QCOMPARE(DrawRow::fromFields(parseDrawRecord(readAll(path)).rows.last().fields).draw,
             QStringLiteral("3"));
}

// A name of megabytes, a comma and quotes all along it, goes to the record in
// pieces, never made whole: its row and the chain after it are those of the
// name written whole, and a disk that fills in the middle of it leaves the
// record as it was.
void TestDrawRecord::aLongNameGoesToTheRecordInPieces()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    const QByteArray earlier = testsupport::chainedRecord({sampleNamesRow("سارة")});
    writeFile(path, earlier);
    // The = in front calls for an apostrophe, and the commas and quotes further on call for
    // quoting, so the pieces have to go through both.
    QString name = QStringLiteral("=");
    while (name.size() < 3'000'000) {
        name += QStringLiteral("محمد, \"أبو علي\" ");
    }
    const QByteArray utf8 = name.toUtf8();
    // Arabic letters take two bytes in UTF-8, so cuts at multiples of 4097 can fall inside one.
    const PiecedField pieced = piecedField(ResultField, inPiecesOf(utf8, 4097));
    RecordAppender appender(path);
    // One line end deep inside keeps the whole row out, as for any field.
    const QByteArray broken = utf8.first(utf8.size() / 2) + "\n" + utf8.sliced(utf8.size() / 2);
    QVERIFY(!appender.append(sampleNamesRow(QString()),
                             piecedField(ResultField, inPiecesOf(broken, 4097))));
    QCOMPARE(readAll(path), earlier);
    // The same refusal where no record exists yet: not even a file with a header may be left
    // behind.
    const QString elsewhere = drawRecordPath(dir.filePath(QStringLiteral("new")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("new")));
    QVERIFY(!RecordAppender(elsewhere).append(sampleNamesRow(QString()),
                                              piecedField(ResultField, inPiecesOf(broken, 4097))));
    QVERIFY(!QFile::exists(elsewhere));

    {
        // Room for the earlier record and half of the name, so the limit is met deep inside the
        // row, after a good part of it has gone out.
        const FileSizeLimit limit(rlim_t(earlier.size() + utf8.size() / 2));
        QVERIFY(!appender.append(sampleNamesRow(QString()), pieced));
    }
    QCOMPARE(readAll(path), earlier);

    QVERIFY(appender.append(sampleNamesRow(QString()), pieced));
    QVERIFY(appender.append(sampleNamesRow(QStringLiteral("عمر"))));
    RecordReader reader(earlier);
    RecordTail tail = RecordTail::of(reader);
    DrawRow whole = sampleNamesRow(name);
    DrawRow next = sampleNamesRow(QStringLiteral("عمر"));
    // The appender has lost draws 2 and 3, to the line end and to the limit, so the step of 3 from
    // draw 1 gives this row 4. The row after it takes 5, and the two calls must come in this
    // order, as each hash rests on the line before.
    QByteArray expected = earlier + tail.chain(whole, 3);
    expected += tail.chain(next);
    QVERIFY(readAll(path) == expected);
}

void TestDrawRecord::aTornEndGetsALineEndBeforeTheNextRow()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    const QByteArray torn = "2026-12-19T09:15:02.250+03:00,names,3,aaaa";
    // The record ends in half a row without a line end, as after a power cut in the middle of a
    // write.
    const QByteArray earlier = testsupport::chainedRecord({sampleNamesRow("سارة")}) + torn;
    writeFile(path, earlier);
    QVERIFY(appendDrawRow(path, sampleNamesRow(QStringLiteral("عمر"))));
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith(earlier + "\r\n"));
    const DrawRow row = DrawRow::fromFields(parseDrawRecord(bytes).rows.last().fields);
    QCOMPARE(row.result, QStringLiteral("عمر"));
    // The torn line counts as draw 2 even though it has no number of its own, so the new row gets
    // 3. It is hashed as it stands, without the line end that was added.
    QCOMPARE(row.draw, QStringLiteral("3"));
    QCOMPARE(row.previous, QString::fromLatin1(
                               QCryptographicHash::hash(torn, QCryptographicHash::Sha256).toHex()));
}

void TestDrawRecord::noRowFollowsTheLastDrawNumber_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("a row of the last number") << "row";
    QTest::newRow("a torn line after it, which counts one more") << "torn";
}

// A record whose numbers are used up takes no more rows, from this writer or
// from one that reads it afresh: the next row would otherwise be numbered 0.
void TestDrawRecord::noRowFollowsTheLastDrawNumber()
{
    QFETCH(QString, end);
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    // A row bound to the number before the last one, as a witnessed draw is.
    DrawRow bound = sampleNamesRow(QStringLiteral("سارة"));
    // 18446744073709551614, which leaves one number free, the largest that 64 bits can hold.
    bound.draw = QString::number(LastDrawNumber - 1);
    writeFile(path, testsupport::chainedRecord({bound}));
    {
        // A long row that takes the last number and goes out in large
        // writes, then a row after it that finds none: the write is let go
        // whole, what had gone out of it cut off again.
        const QByteArray before = readAll(path);
        QList<DrawRow> rows{sampleNamesRow(QString()), eveningOpeningRow(Moment)};
        // A temporary appender, so that the number it loses is forgotten with it. The one below
        // reads the file afresh and still finds the last number free.
        QVERIFY(!RecordAppender(path).append(
            rows, {piecedField(ResultField, inPiecesOf(QByteArray(3'000'000, 'x'), 4097))}));
        QCOMPARE(readAll(path), before);
    }
    RecordAppender appender(path);
    QVERIFY(appender.append(sampleNamesRow(QStringLiteral("عمر"))));
    QCOMPARE(DrawRow::fromFields(parseDrawRecord(readAll(path)).rows.last().fields).draw,
             QStringLiteral("18446744073709551615"));
    if (end == "torn") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("2026-12-19T09:15:02.250+03:00,names,3,aaaa");
    }
    // From here on the file must not change by a byte, not even by a line end after the torn part.
    const QByteArray full = readAll(path);

    // Three ways in: the appender that wrote the last row and knows its number, a fresh one that
    // has to read it from the file, and a fresh one with a long row in pieces.
    QVERIFY(!appender.append(sampleNamesRow(QStringLiteral("ليلى"))));
    QVERIFY(!appendDrawRow(path, sampleNamesRow(QStringLiteral("ليلى"))));
    QVERIFY(!RecordAppender(path).append(
        sampleNamesRow(QString()),
        piecedField(ResultField, inPiecesOf(QByteArray(3'000'000, 'x'), 4097))));

    QCOMPARE(readAll(path), full);
    // 0 is the answer for a record with no number left, so a caller must not take it for a draw
    // number.
    QCOMPARE(nextDrawNumber(path), quint64(0));
}

QTEST_GUILESS_MAIN(TestDrawRecord)
#include "tst_draw_record.moc"
