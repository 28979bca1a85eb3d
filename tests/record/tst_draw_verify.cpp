#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "record/draw_verify.h"
#include "values/values.h"

#include <QTest>

using namespace record;

namespace {

const QStringList Names = {QStringLiteral("سارة"), QStringLiteral("Omar, \"the\" first"),
                           QStringLiteral("ليلى"), QString(), QStringLiteral("فاطمة الزهراء")};

values::PackedTexts packed(const QStringList &names)
{
    values::PackedTexts texts;
    for (const QString &name : names) {
        texts.append(name);
    }
    return texts;
}

DrawSeed seedNumbered(int number)
{
    DrawSeed seed;
    seed.bytes = QByteArray::number(number).leftJustified(DrawSeedBytes, '.');
    return seed;
}

DrawRow namesDraw(const DrawSeed &seed, const QStringList &names)
{
    const quint64 k = decidingValue(seed.bytes);
    const auto index = qsizetype(winnerIndex(quint64(names.size()), k));
    DrawRow row =
        namesRow(QDateTime::currentDateTime(), seed, k, names.size(), index, names.at(index));
    row.listSha256 = listFingerprint(packed(names), names.size());
    return row;
}

DrawRow numberDraw(const DrawSeed &seed, const QString &maximumText)
{
    const quint64 k = decidingValue(seed.bytes);
    const double m = values::leadingNumber(maximumText);
    QString shown = values::numberText(numberFromDecidingValue(m, k));
    if (shown.startsWith(u' ')) {
        shown.remove(0, 1);
    }
    return numberRow(QDateTime::currentDateTime(), seed, k, maximumText, m, shown);
}

QByteArray recordOf(const QList<DrawRow> &rows)
{
    QByteArray bytes = recordStart();
    for (const DrawRow &row : rows) {
        bytes += csvLine(row.fields());
    }
    return bytes;
}

// Three names draws (one with the public seed) and two number draws.
QList<DrawRow> goodRows()
{
    PublicSeedSource announced(QStringLiteral("lottery 2026-12-18: 04 11 23 35 41 47"));
    return {namesDraw(seedNumbered(1), Names), numberDraw(seedNumbered(2), QStringLiteral("7")),
            namesDraw(seedNumbered(3), Names.mid(0, 3)),
            numberDraw(announced.nextSeed(), QStringLiteral("-5")),
            namesDraw(announced.nextSeed(), Names)};
}

QString flipped(const QString &text, qsizetype at)
{
    QString changed = text;
    changed[at] = changed[at] == u'0' ? u'1' : (changed[at] == u'ر' ? u'ز' : u'0');
    return changed;
}

} // namespace

class TestDrawVerify : public QObject
{
    Q_OBJECT

private slots:
    void aGoodRecordHolds_data();
    void aGoodRecordHolds();
    void aTamperedRowDoesNotHold_data();
    void aTamperedRowDoesNotHold();
    void aChangedListIsToldApartFromAWrongDraw();
    void withoutANamesFileTheDrawsAreStillChecked();
    void aMalformedRowIsToldByItsLine_data();
    void aMalformedRowIsToldByItsLine();
};

void TestDrawVerify::aGoodRecordHolds_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("checked");
    QTest::newRow("names") << "names" << 3;
    QTest::newRow("number") << "number" << 2;
}

void TestDrawVerify::aGoodRecordHolds()
{
    QFETCH(QString, program);
    QFETCH(int, checked);
    const values::PackedTexts names = packed(Names);
    const VerifyReport report = verifyDrawRecord(recordOf(goodRows()), program, &names);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
    QCOMPARE(report.checked, checked);
    QCOMPARE(report.listChanged, 0);
    // Two lines, Arabic then English, for each row, and two that sum up.
    QCOMPARE(report.lines.size(), 2 * checked + 2);
    QVERIFY(report.lines[0].startsWith(QStringLiteral("السطر ")));
    QVERIFY(report.lines[1].startsWith(QStringLiteral("line ")));
    QVERIFY(report.lines[1].contains(QStringLiteral(": holds: the result follows from the seed")));
}

void TestDrawVerify::aTamperedRowDoesNotHold_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("reason");
    QTest::newRow("one letter of a winner") << 0 << "result"
                                            << "not the name at position";
    QTest::newRow("one digit of a names seed") << 0 << "seed"
                                               << "k does not follow from the seed";
    QTest::newRow("one digit of a number seed") << 1 << "seed"
                                                << "k does not follow";
    QTest::newRow("k changed with the seed left") << 2 << "k"
                                                  << "k does not follow";
    QTest::newRow("the position") << 2 << "position"
                                  << "does not follow from the seed, which";
    QTest::newRow("a number's result") << 1 << "result"
                                       << "does not follow from the seed, which";
    QTest::newRow("the maximum") << 1 << "maximum"
                                 << "the maximum is not the one";
    QTest::newRow("one digit of a public seed's seed") << 3 << "seed"
                                                       << "public seed";
    QTest::newRow("the public seed's text") << 4 << "public_seed"
                                            << "public seed";
    QTest::newRow("the sequence number") << 4 << "sequence"
                                         << "public seed";
}

void TestDrawVerify::aTamperedRowDoesNotHold()
{
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, reason);
    QList<DrawRow> rows = goodRows();
    DrawRow &target = rows[row];
    if (column == "result") {
        target.result = target.program == "names" ? flipped(target.result, 0)
                                                  : QString::number(target.result.toInt() % 7 + 1);
    } else if (column == "seed") {
        target.seed = flipped(target.seed, 10);
    } else if (column == "k") {
        target.k = QString::number(target.k.toULongLong() ^ 1);
    } else if (column == "position") {
        target.position = QString::number(target.position.toInt() % 3 + 1);
    } else if (column == "maximum") {
        target.maximum = QStringLiteral("8");
    } else if (column == "public_seed") {
        target.publicSeed += u'.';
    } else if (column == "sequence") {
        target.sequence = QStringLiteral("1");
    }
    const QString program = target.program;
    const values::PackedTexts names = packed(Names);
    const VerifyReport report = verifyDrawRecord(recordOf(rows), program, &names);
    QVERIFY(!report.holds());
    QCOMPARE(report.failed, 1);
    const QString line = QStringLiteral("line %1: DOES NOT HOLD: ").arg(row + 2);
    bool found = false;
    for (const QString &text : report.lines) {
        found = found || (text.startsWith(line) && text.contains(reason));
    }
    QVERIFY2(found, qPrintable(report.lines.join(u'\n')));
}

void TestDrawVerify::aChangedListIsToldApartFromAWrongDraw()
{
    QStringList edited = Names;
    edited[1] = QStringLiteral("عمر");
    const values::PackedTexts names = packed(edited + QStringList{QStringLiteral("added later")});
    const VerifyReport report = verifyDrawRecord(recordOf(goodRows()), "names", &names);
    QVERIFY(report.holds());
    QCOMPARE(report.listChanged, 3);
    QVERIFY(report.lines[1].contains(QStringLiteral("have changed since the draw")));

    // Names added after a draw leave its first entries, and its fingerprint, as they were.
    const values::PackedTexts grown = packed(Names + QStringList{QStringLiteral("added later")});
    QCOMPARE(verifyDrawRecord(recordOf(goodRows()), "names", &grown).listChanged, 0);
}

void TestDrawVerify::withoutANamesFileTheDrawsAreStillChecked()
{
    const VerifyReport report = verifyDrawRecord(recordOf(goodRows()), "names", nullptr);
    QVERIFY(report.holds());
    QCOMPARE(report.checked, 3);
    QVERIFY(report.lines[1].contains(QStringLiteral("there is no names.txt")));
}

void TestDrawVerify::aMalformedRowIsToldByItsLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    const QByteArray good = recordOf(goodRows());
    const QByteArray start = recordStart();
    const QByteArray row = csvLine(goodRows()[0].fields());
    QTest::newRow("no byte order mark") << good.mid(3) << 1;
    QTest::newRow("another header") << QByteArray("\xEF\xBB\xBFtime,program\r\n") + row << 1;
    QTest::newRow("an empty file") << QByteArray() << 1;
    QTest::newRow("a field too few") << start + row.left(row.lastIndexOf(',')) + "\r\n" << 2;
    QTest::newRow("a quote never closed") << start + row + "\"" + row << 3;
    QTest::newRow("a quote inside a field") << start + "a\"b" + row << 2;
    QTest::newRow("text after a closing quote") << start + row + "\"a\"b," + row << 3;
    QTest::newRow("not UTF-8") << start + row + QByteArray(row).replace("names", "nam\xff") << 3;
    QTest::newRow("an empty line") << start + row + "\r\n" + row << 3;
    QTest::newRow("an unknown program")
        << start + QByteArray(row).replace(",names,", ",raffle,") << 2;
    QByteArray shortSeed = row;
    shortSeed.replace(goodRows()[0].seed.toLatin1(), "abc");
    QTest::newRow("a seed too short") << start + shortSeed << 2;
    QByteArray badTime = row;
    badTime.replace(0, 4, "when");
    QTest::newRow("a time that is no time") << start + badTime << 2;
    QByteArray noK = row;
    noK.replace(("," + goodRows()[0].k + ",").toLatin1(), ",-1,");
    QTest::newRow("k below zero") << start + noK << 2;
}

void TestDrawVerify::aMalformedRowIsToldByItsLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    const values::PackedTexts names = packed(Names);
    const VerifyReport report = verifyDrawRecord(bytes, "names", &names);
    QVERIFY(!report.holds());
    const QString english = QStringLiteral("line %1: ").arg(line);
    const QString arabic = QStringLiteral("السطر %1: ").arg(line);
    bool found = false;
    for (qsizetype i = 0; i + 1 < report.lines.size(); ++i) {
        found = found ||
                (report.lines[i].startsWith(arabic) && report.lines[i + 1].startsWith(english));
    }
    QVERIFY2(found, qPrintable(report.lines.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestDrawVerify)
#include "tst_draw_verify.moc"
