// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "record/list_fingerprint.h"
#include "tests/support/fixed_seeds.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QSet>
#include <QTest>

#include <csignal>
#include <functional>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace record;

namespace {

// The sections of the table that make_derivation_table.py wrote with Python's hashlib.
QList<QStringList> tableSection(const QString &header)
{
    // Without the table the result is an empty list. The callers check how many rows they got, so
    // a missing file fails the tests instead of leaving them with nothing to compare.
    QFile file(QFINDTESTDATA("data/derivation_table.csv"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<QStringList> rows;
    bool inSection = false;
    // A section begins after the line equal to the header and ends at the next empty line. The
    // header itself is not among the rows.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.isEmpty()) {
            inSection = false;
        } else if (text == header) {
            inSection = true;
        } else if (inSection) {
            // Splits at every comma, inside quotes too. That suits the number sections; the
            // fingerprint test has to join its row again.
            rows.append(text.split(u','));
        }
    }
    return rows;
}

// n names as a file's lines, each ended by CR LF: in UTF-8, or in a code page
// whose bytes from 0x80 read as Arabic letters, through its table.
values::PackedTexts fileLines(qsizetype n, bool codePage)
{
    values::CodedLines lines;
    // One start more than there are lines: the first is 0 from make_unique, and starts[i + 1] is
    // where line i ends, its CR LF included. A single UTF-8 line of 12 bytes of text gives 0 and
    // 14.
    lines.startCount = n + 1;
    lines.starts = std::make_unique<quint32[]>(std::size_t(lines.startCount));
    for (qsizetype i = 0; i < n; ++i) {
        const QByteArray number = QByteArray::number(i + 1);
        lines.bytes += codePage ? "\xC7\xE1\xD3\xE3 " + number : "الاسم " + number;
        lines.bytes += "\r\n";
        lines.starts[std::size_t(i + 1)] = quint32(lines.bytes.size());
    }
    if (codePage) {
        auto table = std::make_shared<values::ByteCharacters>();
        // Bytes below 0x80 stand for themselves, and the others count up from U+0600. 0xC7, the
        // first byte of each code page name, becomes U+0647. The table has to cover each byte
        // value, as digits and blanks go through it too.
        for (std::size_t b = 0; b < table->size(); ++b) {
            (*table)[b] = b < 0x80 ? char16_t(b) : char16_t(0x0600 + (b - 0x80));
        }
        lines.table = table;
    } else {
        lines.validUtf8 = true;
    }
    return values::PackedTexts(std::move(lines));
}

// The reference for the list hashes, in one go and with no state kept: each name in UTF-8 followed
// by LF, whatever line end the file had. A count beyond the list means the whole list, and a count
// of 0 hashes no bytes.
QByteArray toolkitListHash(const values::PackedTexts &names, qsizetype count)
{
    QByteArray utf8;
    for (qsizetype i = 0; i < std::min(count, names.count()); ++i) {
        utf8 += names.at(i).toUtf8() + '\n';
    }
    return QCryptographicHash::hash(utf8, QCryptographicHash::Sha256);
}

} // namespace

// The expected values come from outside the code under test: a table from another tool, edge cases
// worked out by hand, and the toolkit's own SHA-256 over the joined names.
class TestDrawSeed : public QObject
{
    Q_OBJECT

private slots:
    void derivationMatchesAnIndependentTool_data();
    void derivationMatchesAnIndependentTool();
    void winnerIndexAtTheEdges_data();
    void winnerIndexAtTheEdges();
    void numberAtTheEdges_data();
    void numberAtTheEdges();
    void publicSeedMatchesAnIndependentTool_data();
    void publicSeedMatchesAnIndependentTool();
    void aPublicSeedGivesTheSameSeedsInEveryRun();
    void systemSeedsAreFreshEveryDraw();
    void listFingerprintMatchesAnIndependentTool();
    void runningListHashFollowsAGrowingList();
    void listHashAheadGivesEveryCount_data();
    void listHashAheadGivesEveryCount();
    void listHashAheadGoesAwayWhileItHashes();
    void aSearchForASeedThatNoneGivesEndsWithAMessage_data();
    void aSearchForASeedThatNoneGivesEndsWithAMessage();
};

void TestDrawSeed::derivationMatchesAnIndependentTool_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<quint64>("k");
    QTest::addColumn<double>("r");
    QTest::addColumn<quint64>("count");
    QTest::addColumn<quint64>("index");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("number");
    const QList<QStringList> rows = tableSection("seed,k,r,count,index,maximum,number");
    // Guards against a table that was not found or has lost its rows, in which case there would be
    // little or nothing to compare.
    QVERIFY(rows.size() >= 8);
    for (const QStringList &row : rows) {
        QTest::newRow(qPrintable(row[0].left(12)))
            << row[0] << row[1].toULongLong() << row[2].toDouble() << row[3].toULongLong()
            << row[4].toULongLong() << row[5].toDouble() << row[6].toDouble();
    }
}

void TestDrawSeed::derivationMatchesAnIndependentTool()
{
    QFETCH(QString, seed);
    QFETCH(quint64, k);
    QFETCH(double, r);
    QFETCH(quint64, count);
    QFETCH(quint64, index);
    QFETCH(double, maximum);
    QFETCH(double, number);
    // The value derived from the seed feeds the three checks after it, just as one k decides the
    // fraction, the index and the number of a draw.
    const quint64 derived = decidingValue(QByteArray::fromHex(seed.toLatin1()));
    QCOMPARE(derived, k);
    QCOMPARE(decidingFraction(derived), r);
    QCOMPARE(winnerIndex(count, derived), index);
    QCOMPARE(numberFromDecidingValue(maximum, derived), number);
}

void TestDrawSeed::winnerIndexAtTheEdges_data()
{
    QTest::addColumn<quint64>("count");
    QTest::addColumn<quint64>("k");
    QTest::addColumn<quint64>("index");
    // The largest k there is, 2^53 - 1, so the fraction k / 2^53 stays below 1.
    const quint64 top = DecidingRange - 1;
    QTest::newRow("k = 0, one name") << quint64(1) << quint64(0) << quint64(0);
    QTest::newRow("largest k, one name") << quint64(1) << top << quint64(0);
    QTest::newRow("k = 0, 2^31 names") << (quint64(1) << 31) << quint64(0) << quint64(0);
    QTest::newRow("largest k, 2^31 names: the last, never past it")
        << (quint64(1) << 31) << top << (quint64(1) << 31) - 1;
    // k = 2^52 is half of 2^53, so the index is half of 2^31, which is 2^30.
    QTest::newRow("half way, 2^31 names")
        << (quint64(1) << 31) << (quint64(1) << 52) << (quint64(1) << 30);
    // 10^6 + 3 is no power of two: k = 2^53 - 1 is exactly where a product in
    // doubles would round up to the count itself.
    QTest::newRow("largest k, 10^6 + 3 names: the last")
        << quint64(1000003) << top << quint64(1000002);
    QTest::newRow("k = 0, 10^6 + 3 names") << quint64(1000003) << quint64(0) << quint64(0);
    // The smallest k that reaches the second name: ceil(2^53 / N).
    QTest::newRow("first k of the second name, 10^6 + 3 names")
        << quint64(1000003) << (DecidingRange + 1000002) / 1000003 << quint64(1);
    QTest::newRow("last k of the first name, 10^6 + 3 names")
        << quint64(1000003) << (DecidingRange + 1000002) / 1000003 - 1 << quint64(0);
    // The product of count and k needs about 116 bits here, more than a quint64 holds. The exact
    // result is 2^63 - 2^63 / 2^53, which is 2^63 - 1024.
    QTest::newRow("largest k, 2^63 names")
        << (quint64(1) << 63) << top << (quint64(1) << 63) - (quint64(1) << 10);
}

void TestDrawSeed::winnerIndexAtTheEdges()
{
    QFETCH(quint64, count);
    QFETCH(quint64, k);
    QFETCH(quint64, index);
    QCOMPARE(winnerIndex(count, k), index);
}

void TestDrawSeed::numberAtTheEdges_data()
{
    QTest::addColumn<double>("maximum");
    QTest::addColumn<quint64>("k");
    QTest::addColumn<double>("number");
    const quint64 top = DecidingRange - 1;
    // Whole maxima in whole numbers: never above the maximum.
    QTest::newRow("2^53 at the largest k") << 9007199254740992.0 << top << 9007199254740992.0;
    QTest::newRow("2^52 at the largest k") << 4503599627370496.0 << top << 4503599627370496.0;
    // The smallest number is 1, not 0: the number is the whole part of maximum times k / 2^53,
    // plus 1.
    QTest::newRow("2^53 at k 0") << 9007199254740992.0 << quint64(0) << 1.0;
    QTest::newRow("9 at the largest k") << 9.0 << top << 9.0;
    // With a maximum of 2^53 - 1 the product falls short of k by less than 1, so its whole part is
    // k - 1 and the number is k itself. All 16 digits have to survive.
    QTest::newRow("16 digits") << 9007199254740991.0 << quint64(5203515977234056)
                               << 5203515977234056.0;
    // Other maxima keep the formula in doubles.
    QTest::newRow("5.5 at the largest k") << 5.5 << top << 6.0;
    QTest::newRow("-5 at k 0") << -5.0 << quint64(0) << 1.0;
    // The product is just above -5. Its fraction is cut off towards zero, giving -4, and 1 more
    // makes -3; rounding down would have given -4.
    QTest::newRow("-5 at the largest k") << -5.0 << top << -3.0;
    QTest::newRow("0.5 at k 0") << 0.5 << quint64(0) << 1.0;
}

void TestDrawSeed::numberAtTheEdges()
{
    QFETCH(double, maximum);
    QFETCH(quint64, k);
    QFETCH(double, number);
    QCOMPARE(numberFromDecidingValue(maximum, k), number);
}

void TestDrawSeed::publicSeedMatchesAnIndependentTool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("sequence");
    QTest::addColumn<QString>("seed");
    const QList<QStringList> rows = tableSection("public_seed,sequence,seed");
    QVERIFY(rows.size() >= 4);
    for (const QStringList &row : rows) {
        QTest::newRow(qPrintable(row[2].left(12))) << row[0] << row[1].toULongLong() << row[2];
    }
}

void TestDrawSeed::publicSeedMatchesAnIndependentTool()
{
    QFETCH(QString, text);
    QFETCH(quint64, sequence);
    QFETCH(QString, seed);
    QCOMPARE(QString::fromLatin1(publicDrawSeed(text, sequence).toHex()), seed);
}

void TestDrawSeed::aPublicSeedGivesTheSameSeedsInEveryRun()
{
    const QString text = QStringLiteral("lottery 2026-12-18: 04 11 23 35 41 47");
    // Two sources with the same text stand for two runs of the program. They share no state, so
    // equal seeds can come from the text and the draw's number alone.
    PublicSeedSource first(text);
    PublicSeedSource second(text);
    for (quint64 draw = 1; draw <= 3; ++draw) {
        const DrawSeed a = first.nextSeed();
        const DrawSeed b = second.nextSeed();
        QCOMPARE(a.bytes, b.bytes);
        // The sequence starts at 1 and rises with each nextSeed. Together with the text it is
        // enough to work the seed out again with publicDrawSeed.
        QCOMPARE(a.sequence, draw);
        QCOMPARE(a.publicSeed, text);
        QCOMPARE(a.bytes, publicDrawSeed(text, draw));
    }
    // A single full stop at the end of the text is enough to give another first seed.
    QVERIFY(PublicSeedSource(text + u'.').nextSeed().bytes != publicDrawSeed(text, 1));
}

void TestDrawSeed::systemSeedsAreFreshEveryDraw()
{
    SystemSeedSource source;
    QSet<QByteArray> seen;
    for (int i = 0; i < 100; ++i) {
        const DrawSeed seed = source.nextSeed();
        QCOMPARE(seed.bytes.size(), DrawSeedBytes);
        // An empty public seed and sequence 0 set a system seed apart from one made from a public
        // text, whose sequence begins at 1.
        QVERIFY(seed.publicSeed.isEmpty());
        QCOMPARE(seed.sequence, quint64(0));
        seen.insert(seed.bytes);
    }
    QCOMPARE(seen.size(), 100);
}

void TestDrawSeed::listFingerprintMatchesAnIndependentTool()
{
    const QList<QStringList> rows = tableSection("names,list_sha256");
    QCOMPARE(rows.size(), 1);
    // The names hold a comma: the row is the names joined by '|', quoted, then the hash.
    const QString line = rows[0].join(u',');
    // The hash is hex and holds no comma, so the last comma is the one between the two fields,
    // however many the names hold.
    const qsizetype cut = line.lastIndexOf(u',');
    QString joined = line.left(cut);
    // Undoes the CSV quoting: the outer quotes go first, then each doubled quote becomes one.
    joined = joined.mid(1, joined.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    const QStringList names = joined.split(u'|');
    values::PackedTexts packed;
    for (const QString &name : names) {
        packed.append(name);
    }
    // One name beyond the count, which must leave the fingerprint as it is.
    packed.append(QStringLiteral("not drawn from"));
    QCOMPARE(listFingerprint(packed, names.size()), line.mid(cut + 1));
}

// The list as the names window holds it: a file's lines as its bytes, then
// names typed one by one. Each count's hash is checked against the toolkit's
// own SHA-256 of the names so far, each followed by LF.
void TestDrawSeed::runningListHashFollowsAGrowingList()
{
    const QStringList fileNames{QStringLiteral("أحمد"), QStringLiteral("سارة"),
                                QStringLiteral("Zoë")};
    values::CodedLines lines;
    lines.startCount = fileNames.size() + 1;
    lines.starts = std::make_unique<quint32[]>(std::size_t(lines.startCount));
    for (qsizetype i = 0; i < fileNames.size(); ++i) {
        lines.bytes += fileNames[i].toUtf8() + "\r\n";
        lines.starts[std::size_t(i + 1)] = quint32(lines.bytes.size());
    }
    lines.validUtf8 = true;
    values::PackedTexts list(std::move(lines));
    // A plain copy of the list, to be kept in step with it by hand; a name appended to one and not
    // to the other would make the comparison fail.
    QStringList all = fileNames;
    const auto expected = [&all](qsizetype count) {
        QByteArray utf8;
        for (qsizetype i = 0; i < std::min(count, all.size()); ++i) {
            utf8 += all[i].toUtf8() + '\n';
        }
        return QCryptographicHash::hash(utf8, QCryptographicHash::Sha256);
    };

    // One object for the whole test, so that each answer is asked of whatever state the earlier
    // ones left behind.
    RunningListHash running;
    for (qsizetype count = 0; count <= 3; ++count) {
        QCOMPARE(running.at(list, count), expected(count));
    }
    for (const QString &typed : {QStringLiteral("ليلى"), QStringLiteral("عمر بن علي")}) {
        list.append(typed);
        all.append(typed);
        QCOMPARE(running.at(list, list.count()), expected(list.count()));
    }
    // The same count again, a smaller one, and one beyond the list.
    QCOMPARE(running.at(list, 5), expected(5));
    // Five names have been hashed by now, and SHA-256 cannot be run backwards, so the state for 5
    // is no help with 2.
    QCOMPARE(running.at(list, 2), expected(2));
    QCOMPARE(running.at(list, 4), expected(4));
    QCOMPARE(running.at(list, 9), expected(5));
    QCOMPARE(listFingerprint(list, 5), QString::fromLatin1(expected(5).toHex()));
}

// Any count, in any order, against the toolkit's own SHA-256 of the names:
// on either side of every step the thread keeps, the list's last names past
// the last whole step, nothing at all, and a count beyond the list.
void TestDrawSeed::listHashAheadGivesEveryCount_data()
{
    QTest::addColumn<values::PackedTexts>("names");
    QTest::newRow("no names") << values::PackedTexts();
    QTest::newRow("one name") << fileLines(1, false);
    QTest::newRow("UTF-8 lines") << fileLines(101, false);
    QTest::newRow("code page lines") << fileLines(101, true);
    values::PackedTexts grown = fileLines(37, true);
    // 37 lines held as code page bytes and then 30 names held as typed text, so the counts from 0
    // to 67 run across the change from one kind to the other.
    for (int typed = 0; typed < 30; ++typed) {
        grown.append(QStringLiteral("مكتوب %1").arg(typed));
    }
    QTest::newRow("lines, then typed names") << grown;
}

void TestDrawSeed::listHashAheadGivesEveryCount()
{
    QFETCH(values::PackedTexts, names);
    QList<qsizetype> counts;
    // Begins 2 beyond the list and goes down to 0, so the largest counts are asked first, when the
    // thread may have hashed little. The second loop then goes up in threes over counts already
    // asked.
    for (qsizetype count = names.count() + 2; count >= 0; --count) {
        counts.append(count);
    }
    for (qsizetype count = 0; count <= names.count(); count += 3) {
        counts.append(count);
    }
    ListHashAhead ahead(names);
    for (const qsizetype count : counts) {
        QCOMPARE(ahead.at(count), toolkitListHash(names, count));
    }
}

// Its thread stops at its next step, far from the end of a long list, or
// before its first.
void TestDrawSeed::listHashAheadGoesAwayWhileItHashes()
{
    const values::PackedTexts names = fileLines(2000000, true);
    {
        // After the answer for 3 names, the object is destroyed with nearly two million still
        // ahead of its thread, so its end must not wait for the whole list.
        ListHashAhead ahead(names);
        QCOMPARE(ahead.at(3), toolkitListHash(names, 3));
    }
    {
        ListHashAhead unasked(names);
    }
}

using Search = std::function<void()>;

void TestDrawSeed::aSearchForASeedThatNoneGivesEndsWithAMessage_data()
{
    QTest::addColumn<Search>("search");
    QTest::addColumn<QString>("said");
    // The searches are wrapped in functions so that they run in the child. Called here, the first
    // would end the whole test program. It cannot succeed, as 3 names have the indices 0 to 2.
    QTest::newRow("an index beyond the list")
        << Search([] { testsupport::seedForIndex(3, 3); }) << "gives index 3 out of 3";
    QTest::newRow("a number above the maximum")
        << Search([] { testsupport::seedForNumber(7, 8); }) << "gives the number 8";
    // The fraction is k / 2^53 and stays below 1, so no seed can fall in this range.
    QTest::newRow("r of 1 or more")
        << Search([] { testsupport::seedForFraction(1, 2); }) << "gives r in [1, 2)";
}

// What a test asks of the seed search when the way a seed decides a draw has
// gone wrong: the search ends the test (here a child of its own) with a
// message, long before the time a test is given.
void TestDrawSeed::aSearchForASeedThatNoneGivesEndsWithAMessage()
{
    QFETCH(Search, search);
    QFETCH(QString, said);
    int out[2];
    QCOMPARE(::pipe(out), 0);
    // The search is meant to abort its process, so it gets a child, and the parent reads from the
    // pipe what the child prints to stderr.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        // The plain way to end, without the test framework's report of a
        // crash or a core file.
        qInstallMessageHandler(nullptr);
        // The test framework may have put a handler of its own on SIGABRT. With the default back,
        // the child really ends by the signal, and the parent can see that in its status.
        std::signal(SIGABRT, SIG_DFL);
        const rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // Should the search return after all, the child leaves with status 0, and the parent's
        // check for SIGABRT fails.
        search();
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray message;
    QDeadlineTimer deadline(60000);
    bool ended = false;
    // The parent has closed its copy of the pipe's writing end, so read gives 0 once the child is
    // gone; with that copy open, the end would not come.
    while (!ended && !deadline.hasExpired()) {
        pollfd waiting = {out[0], POLLIN, 0};
        // poll waits at most 100 ms, so the deadline is looked at again even while the child
        // prints nothing.
        if (::poll(&waiting, 1, 100) <= 0) {
            continue;
        }
        char bytes[512];
        const ssize_t got = ::read(out[0], bytes, sizeof bytes);
        ended = got <= 0;
        message.append(bytes, got > 0 ? got : 0);
    }
    ::close(out[0]);
    // A child that is still searching has to be stopped, or waitpid below would wait for it.
    if (!ended) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Checked before the signal, so that a child stopped at the deadline is reported as too slow
    // and not as one that ended in the wrong way.
    QVERIFY2(ended, "the search went on for a minute");
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT, message.constData());
    QVERIFY2(QString::fromUtf8(message).contains(QStringLiteral("none of the first 1000000 "
                                                                "numbered seeds ") +
                                                 said),
             message.constData());
}

QTEST_GUILESS_MAIN(TestDrawSeed)
#include "tst_draw_seed.moc"
