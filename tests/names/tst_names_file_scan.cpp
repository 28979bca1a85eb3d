// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The passes over a large names file's bytes: the vector pass and the one a
// byte at a time find the same on every input, and both agree with the
// toolkit's own UTF-8 check and with the line ends a plain search finds.
#include "names/names_file/names_file.h"
#include "names/names_file/names_file_state.h"
#include "names/names_file/piece_scan.h"
#include "names/names_file/text_encoding.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Where each line after a line end starts, found by a search of the text.
QList<quint32> lineStartsFound(const QByteArray &bytes)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QList<quint32> starts;
    const QString text = QString::fromLatin1(bytes);
    for (auto it = lineEnd.globalMatch(text); it.hasNext();) {
        starts.append(quint32(it.next().capturedEnd()));
    }
    return starts;
}

// The bytes cut into pieces at the cuts (in order), each looked at apart,
// the bytes before it given, in chunks of `chunk` bytes; and the line starts
// that each piece writes, after each other.
struct Found
{
    names::PieceLook look;
    QList<quint32> starts;
};

template <typename Looker>
Found findInPieces(QByteArrayView bytes, const QList<qsizetype> &cuts, qsizetype chunk,
                   quint32 *(*write)(QByteArrayView, qsizetype, qsizetype, quint32 *))
{
    Found found;
    // One more than there may be, which must stay as it was.
    std::vector<quint32> out(std::size_t(bytes.size()) + 1, 0xDEADBEEF);
    quint32 *written = out.data();
    for (qsizetype piece = 0; piece <= cuts.size(); ++piece) {
        const qsizetype begin = piece == 0 ? 0 : cuts.at(piece - 1);
        const qsizetype end = piece == cuts.size() ? bytes.size() : cuts.at(piece);
        Looker looker(bytes.first(begin));
        for (qsizetype at = begin; at < end; at += chunk) {
            looker.add(bytes.sliced(at, std::min(chunk, end - at)));
        }
        const names::PieceLook look = looker.finish(end == bytes.size());
        found.look.validUtf8 = found.look.validUtf8 && look.validUtf8;
        found.look.high += look.high;
        found.look.lineEnds += look.lineEnds;
        written = write(bytes, begin, end, written);
    }
    for (const quint32 *start = out.data(); start != written; ++start) {
        found.starts.append(*start);
    }
    if (out.back() != 0xDEADBEEF) {
        found.starts.append(0xDEADBEEF);
    }
    return found;
}

// Empty when every pass finds what the bytes hold, whole and in pieces; else
// what differs.
QString differences(const QByteArray &bytes, const QList<qsizetype> &cuts = {},
                    qsizetype chunk = 1 << 20)
{
    // The bytes as the start of a file with a LF after them: no pass may
    // look past their end.
    const QByteArray file = bytes + '\n';
    const QByteArrayView piece(file.constData(), bytes.size());
    const std::vector<std::pair<const char *, Found>> passes{
        {"byte by byte", findInPieces<names::bytewise::PieceLooker>(
                             piece, cuts, chunk, names::bytewise::writeLineStarts)},
#ifdef __SSE2__
        {"SSE2",
         findInPieces<names::sse2::PieceLooker>(piece, cuts, chunk, names::sse2::writeLineStarts)},
#endif
    };
    const QList<quint32> starts = lineStartsFound(bytes);
    const names::HighBytes high = names::countHighBytes(bytes);
    for (const auto &[name, found] : passes) {
        const auto where = [&, name = name] {
            QStringList cutAt;
            for (const qsizetype cut : cuts) {
                cutAt.append(QString::number(cut));
            }
            return QString::fromLatin1(name) +
                   QStringLiteral(", cut at %1, in chunks of %2, on ")
                       .arg(cutAt.join(u' '))
                       .arg(chunk) +
                   QString::fromLatin1(bytes.toHex(' '));
        };
        const names::PieceLook &look = found.look;
        if (look.validUtf8 != QByteArrayView(bytes).isValidUtf8()) {
            return QStringLiteral("UTF-8 judged %1: %2").arg(look.validUtf8).arg(where());
        }
        if (look.high.continuing != high.continuing || look.high.leading != high.leading) {
            return QStringLiteral("bytes beyond ASCII %1/%2, not %3/%4: %5")
                .arg(look.high.continuing)
                .arg(look.high.leading)
                .arg(high.continuing)
                .arg(high.leading)
                .arg(where());
        }
        if (look.lineEnds != starts.size()) {
            return QStringLiteral("%1 line ends, not %2: %3")
                .arg(look.lineEnds)
                .arg(starts.size())
                .arg(where());
        }
        if (found.starts != starts) {
            return QStringLiteral("line starts written wrong: %1").arg(where());
        }
    }
    return {};
}

QByteArray repeated(const QByteArray &piece, qsizetype times)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < times; ++i) {
        bytes += piece;
    }
    return bytes;
}

// Bytes of every kind a names file meets, in runs that cross the sixteen-byte
// blocks anywhere.
QByteArray randomBytes(QRandomGenerator &random)
{
    static const QList<QByteArray> pieces{
        "a",
        "7 ",
        "\r",
        "\n",
        "\r\n",
        "\xD8\xA3",         // أ
        "\xD9\x85",         // م
        "\xE0\xA0\x80",     // the first character of three bytes
        "\xED\x9F\xBF",     // the last before the surrogates
        "\xEF\xBB\xBF",     // the byte order mark
        "\xF0\x9F\x98\x80", // 😀
        "\xF4\x8F\xBF\xBF", // U+10FFFF
        "\x80",
        "\xBF",
        "\xC0",
        "\xC1\xBF",
        "\xC2",
        "\xE0\x9F\xBF",
        "\xED\xA0\x80",
        "\xF0\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF5",
        "\xFF",
        "\xE3\xCD\xE3\xCF", // محمد in Windows-1256
    };
    QByteArray bytes;
    const int count = random.bounded(1, 200);
    // Most inputs are whole UTF-8 with only now and then a fault, so that the
    // faults are found wherever they fall.
    const int wellFormed = 12;
    const bool faulty = random.bounded(3) == 0;
    for (int i = 0; i < count; ++i) {
        const int kind = faulty ? random.bounded(int(pieces.size())) : random.bounded(wellFormed);
        bytes += pieces.at(kind);
    }
    if (random.bounded(4) == 0) {
        bytes.chop(random.bounded(1, 4));
    }
    return bytes;
}

} // namespace

class TestNamesFileScan : public QObject
{
    Q_OBJECT

private slots:
    void everyPassFindsWhatTheBytesHold_data();
    void everyPassFindsWhatTheBytesHold();
    void everyPassFindsWhatRandomBytesHold();
    void everyLeadingByteAndItsSecondAtEveryBlockEdge();
    void aFileReadInPiecesReadsAsItsBytes_data();
    void aFileReadInPiecesReadsAsItsBytes();
};

void TestNamesFileScan::everyPassFindsWhatTheBytesHold_data()
{
    QTest::addColumn<QByteArray>("piece");
    QTest::newRow("nothing") << QByteArray();
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b) {
        everyByte += char(b);
    }
    QTest::newRow("every byte value") << everyByte;
    QTest::newRow("Arabic names, CR LF") << QByteArray("\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF 12\r\n"
                                                       "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9\r\n");
    QTest::newRow("a Windows-1256 list") << QByteArray("\xC3\xCD\xE3\xCF\r\n\xD3\xC7\xD1\xC9\r\n");
    QTest::newRow("lone CR, lone LF, CR LF, CR at the end") << QByteArray("a\rb\nc\r\nd\n\r");
    QTest::newRow("LF first") << QByteArray("\nname");
    QTest::newRow("CR CR LF LF") << QByteArray("\r\r\n\n");
    QTest::newRow("overlong two bytes") << QByteArray("\xC0\x80");
    QTest::newRow("overlong, 0xC1") << QByteArray("\xC1\xBF");
    QTest::newRow("the first of two bytes") << QByteArray("\xC2\x80");
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x9F\xBF");
    QTest::newRow("the first of three bytes") << QByteArray("\xE0\xA0\x80");
    QTest::newRow("the last before the surrogates") << QByteArray("\xED\x9F\xBF");
    QTest::newRow("the first surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("the last surrogate") << QByteArray("\xED\xBF\xBF");
    QTest::newRow("the first after the surrogates") << QByteArray("\xEE\x80\x80");
    QTest::newRow("a noncharacter") << QByteArray("\xEF\xBF\xBF");
    QTest::newRow("overlong four bytes") << QByteArray("\xF0\x8F\xBF\xBF");
    QTest::newRow("the first of four bytes") << QByteArray("\xF0\x90\x80\x80");
    QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF");
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
    QTest::newRow("0xF5") << QByteArray("\xF5\x80\x80\x80");
    QTest::newRow("five bytes") << QByteArray("\xF8\x88\x80\x80\x80");
    QTest::newRow("a continuing byte alone") << QByteArray("a\x80z");
    QTest::newRow("one continuing byte too many") << QByteArray("\xD8\xA3\xA3");
    QTest::newRow("cut short by a line end") << QByteArray("\xE2\x82\r\n");
    QTest::newRow("cut short at the end, two bytes") << QByteArray("\xD8");
    QTest::newRow("cut short at the end, three bytes") << QByteArray("\xE2\x82");
    QTest::newRow("cut short at the end, four bytes") << QByteArray("\xF0\x9F\x98");
    // More than 255 blocks of each count, so that no count is held in a byte
    // too long.
    QTest::newRow("line ends only") << repeated("\r\n\n\r", 4000);
    QTest::newRow("Arabic letters only") << repeated("\xD9\x85", 9000);
    QTest::newRow("Windows-1256 letters only") << repeated("\xE3\xCD", 9000);
    QTest::newRow("UTF-8 for long, a fault at the end")
        << repeated("\xD8\xA3\xD8\xAD\r\n", 2000) + "\xED\xA0\x80";
    QTest::newRow("a fault first, then UTF-8 for long")
        << "\xC3\r\n" + repeated("\xF0\x9F\x98\x80\r\n", 2000);
}

void TestNamesFileScan::everyPassFindsWhatTheBytesHold()
{
    QFETCH(QByteArray, piece);
    // At every place in a block, after plain letters and Arabic ones, and
    // with a line after it, so that the piece's bytes fall across the edges
    // of the blocks in every way.
    for (const QByteArray &before : {QByteArray(), QByteArray("\xD9\x85")}) {
        for (int shift = 0; shift < 48; ++shift) {
            const QByteArray head = QByteArray(shift, 'a') + before;
            for (const QByteArray &bytes : {head + piece, head + piece + "\nz"}) {
                const QString found = differences(bytes);
                QVERIFY2(found.isEmpty(), qPrintable(found));
            }
        }
    }
    // Read in two pieces, cut anywhere, and in chunks of a few bytes.
    const QByteArray bytes = "a\r" + piece.first(std::min<qsizetype>(piece.size(), 600)) + "\nz";
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        const QString found = differences(bytes, {cut}, 5);
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }
}

void TestNamesFileScan::everyPassFindsWhatRandomBytesHold()
{
    QRandomGenerator random(20240611);
    for (int i = 0; i < 4000; ++i) {
        const QByteArray bytes = randomBytes(random);
        // Cut into a few pieces anywhere, read in chunks of any size.
        QList<qsizetype> cuts;
        for (int piece = random.bounded(4); piece > 0; --piece) {
            cuts.append(random.bounded(bytes.size() + 1));
        }
        std::sort(cuts.begin(), cuts.end());
        const qsizetype chunk = random.bounded(1, 40);
        const QString found = differences(bytes, cuts, chunk);
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }
}

void TestNamesFileScan::everyLeadingByteAndItsSecondAtEveryBlockEdge()
{
    // Each byte that can lead a character, with every second byte and two
    // continuing ones, ending at or reaching over the edge of a block, or
    // cut short by the end.
    for (int lead = 0xC0; lead < 0x100; ++lead) {
        for (int second = 0; second < 0x100; ++second) {
            const QByteArray character = QByteArray(1, char(lead)) + char(second) + "\x80\x80";
            for (int at = 12; at < 16; ++at) {
                const QByteArray head(at, 'a');
                for (const QByteArray &bytes :
                     {head + character, head + character.first(2), head + character + "\r\n"}) {
                    const QString found = differences(bytes);
                    QVERIFY2(found.isEmpty(), qPrintable(found));
                }
            }
        }
    }
}

void TestNamesFileScan::aFileReadInPiecesReadsAsItsBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    // Long enough for chunks of their own in each piece, with characters
    // and CR LF across wherever the pieces and chunks end.
    QRandomGenerator random(7);
    QByteArray utf8;
    QByteArray faulty;
    while (utf8.size() < (3 << 20)) {
        utf8 += "\xD9\x85\xD8\xAD\xE2\x82\xAC\xF0\x9F\x98\x80 " +
                QByteArray::number(random.generate()) + (random.bounded(3) == 0 ? "\n" : "\r\n");
    }
    for (int i = 0; i < 1000; ++i) {
        faulty += randomBytes(random);
    }
    QTest::newRow("UTF-8") << utf8;
    QTest::newRow("UTF-8 with a byte order mark") << "\xEF\xBB\xBF" + utf8;
    QTest::newRow("Windows-1256") << repeated("\xE3\xCD\xE3\xCF 12\r\n", 400'000);
    QTest::newRow("anything") << faulty;
    QTest::newRow("UTF-8 but for one byte at the end") << utf8 + "\xC3";
}

void TestNamesFileScan::aFileReadInPiecesReadsAsItsBytes()
{
    QFETCH(QByteArray, file);
    QTemporaryFile written;
    QVERIFY(written.open());
    QCOMPARE(written.write(file), file.size());
    QVERIFY(written.flush());
    const QStringList names = names::parseNamesFile(file).entries.toStringList();
    for (const qsizetype pieces : {1, 2, 3, 7, 16}) {
        const int fd = ::open(QFile::encodeName(written.fileName()).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        QByteArray bytes(file.size(), Qt::Uninitialized);
        names::PiecesLooked looked;
        const qsizetype read = names::readInPieces(fd, bytes, looked, pieces);
        ::close(fd);
        QCOMPARE(read, file.size());
        QCOMPARE(qsizetype(looked.looks.size()), pieces);
        const bool whole = std::all_of(looked.looks.cbegin(), looked.looks.cend(),
                                       [](const names::PieceLook &look) { return look.validUtf8; });
        QCOMPARE(whole, QByteArrayView(file).isValidUtf8());
        QCOMPARE(names::judgeEncoding(bytes, looked), names::fileTextEncoding(file));
        QCOMPARE(names::parseNamesFile(bytes, looked).entries.toStringList(), names);
    }
}

QTEST_APPLESS_MAIN(TestNamesFileScan)
#include "tst_names_file_scan.moc"
