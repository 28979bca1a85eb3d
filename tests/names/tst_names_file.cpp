// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/names_file/list_counts.h"
#include "names/names_file/look_alikes.h"
#include "names/names_file/names_file.h"
#include "names/names_file/names_file_state.h"
#include "names/names_file/names_load.h"
#include "tests/names/file_fixtures.h"
#include "tests/support/encoded_lines.h"
#include "values/shown_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <future>
#include <vector>

using fixtures::readBytes;
using fixtures::writeBytes;
using names::AppendResult;

namespace names {
// Qt Test finds this by argument-dependent lookup, so it has to stand in the namespace of
// AppendResult; with it a failed QCOMPARE can print the result's name. Qt Test frees the text with
// delete[], which is why each result comes from qstrdup.
char *toString(AppendResult result)
{
    switch (result) {
    case AppendResult::Saved:
        return qstrdup("Saved");
    case AppendResult::CannotEncode:
        return qstrdup("CannotEncode");
    case AppendResult::WriteFailed:
        return qstrdup("WriteFailed");
    }
    return qstrdup("?");
}
} // namespace names

namespace {

// The same names as Windows-1256 bytes and as UTF-8 bytes, written out by hand
// so that the fixtures do not lean on the code under test.
const QByteArray ahmad1256("\xC3\xCD\xE3\xCF");                 // أحمد
const QByteArray sara1256("\xD3\xC7\xD1\xC9");                  // سارة
const QByteArray ahmadUtf8("\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF"); // أحمد
const QByteArray saraUtf8("\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9");  // سارة
const QByteArray bom("\xEF\xBB\xBF");
const QString ahmad = QStringLiteral(u"أحمد");
const QString sara = QStringLiteral(u"سارة");
const QString smiley = QStringLiteral(u"😀");
const QByteArray smileyUtf8("\xF0\x9F\x98\x80");

// A QByteArray built from a plain literal stops at the first NUL, so the size is given by hand and
// must count each byte: "a\0b\r\n\0\r\nc" has 9.
QByteArray bytes(const char *text, qsizetype size)
{
    return QByteArray(text, size);
}

// A file larger than the bounded look of an append, made of one name again
// and again; "lead" goes first so that the look's edges can fall inside a
// character.
QByteArray largeFile(const QByteArray &lead, const QByteArray &name)
{
    QByteArray file = lead;
    while (file.size() < 300 * 1024) {
        file += name + "\r\n";
    }
    return file;
}

// Names of one to four bytes a character, line ends of every kind, and lines
// that end inside a character when `cut` is set: a file of `count` lines
// whose piece boundaries fall everywhere among them.
QByteArray manyLines(qsizetype count, bool utf8, bool cut)
{
    // Seven words and four line ends share no factor, so in UTF-8 each word meets each line end
    // within 28 lines. The Windows-1256 list has four words, so there each word keeps one line
    // end.
    const QList<QByteArray> words =
        utf8 ? QList<QByteArray>{ahmadUtf8,
                                 saraUtf8,
                                 smileyUtf8,
                                 "\xE2\x82\xAC",
                                 "Omar",
                                 saraUtf8 + "\xE2\x80\x8F",
                                 "\xD8\x9C" + ahmadUtf8}
             : QList<QByteArray>{ahmad1256, sara1256, "Omar", "\x9D\xFE"};
    const QByteArray ends[] = {"\r\n", "\n", "\r", "\r\n"};
    QByteArray file;
    for (qsizetype i = 0; i < count; ++i) {
        file += words.at(i % words.size()) + QByteArray::number(i % 97);
        if (cut && i % 50 == 7) {
            file += '\xD8'; // the first byte of a two-byte character
        }
        file += ends[i % 4];
    }
    return file;
}

// Lines far longer than the reach within which a piece's end looks for a
// line end, so that pieces end inside them: before a character, never inside
// one or between a CR and its LF.
QByteArray longLines(bool utf8)
{
    const QList<QByteArray> characters =
        utf8 ? QList<QByteArray>{ahmadUtf8, smileyUtf8, "\xE2\x80\x8F", "a"}
             : QList<QByteArray>{ahmad1256, "\x9D\xFE", "\x81\xAA", "a"};
    const QByteArray ends[] = {"\r\n", "\r", "\n"};
    QByteArray file;
    for (int line = 0; line < 9; ++line) {
        for (int i = 0; i < 40'000 + line * 3'001; ++i) {
            file += characters.at((i + line) % characters.size());
        }
        file += ends[line % 3];
    }
    return file;
}

// The long lines of a UTF-8 file with bytes that are not UTF-8 all along
// them: a lead byte without the rest of its character, and runs of bytes that
// could each continue one, longer than any character.
QByteArray damagedLongLines()
{
    QByteArray file = longLines(true);
    for (qsizetype at = 1000; at < file.size(); at += 7919) {
        file.insert(at, (at / 7919) % 2 ? QByteArray("\xD8") : QByteArray(5, '\x81'));
    }
    return file;
}

// A UTF-16 file of a few lines far longer than a piece, their characters
// outside the Basic Multilingual Plane, so that pieces fall between the two
// halves of some of them.
QByteArray longUtf16Lines()
{
    QString text;
    for (int line = 0; line < 5; ++line) {
        text += QString(line, u'a');
        for (int i = 0; i < 30'000; ++i) {
            text += i % 3 ? smiley : sara;
        }
        text += QStringLiteral("\r\n");
    }
    return "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The names as the whole text decoded at once and split at its line ends hold.
QStringList decodedWhole(const QByteArray &file)
{
    // This reference uses the same encoding choice and decoder as the code under test but does not
    // split the bytes. A difference therefore points at the splitting; the encoding rules
    // themselves are checked by the hand-written rows.
    const names::TextEncoding encoding = names::fileTextEncoding(file);
    return names::packEntries(names::pieceDecoder(encoding, true).decode(file)).toStringList();
}

} // namespace

class TestNamesFile : public QObject
{
    Q_OBJECT

private slots:
    void readsEntries_data();
    void readsEntries();
    void startsWithoutAFile_data();
    void startsWithoutAFile();
    void readsOneVeryLongLine();
    void readsFilesUpTo4GiBLessOneByte_data();
    void readsFilesUpTo4GiBLessOneByte();
    void readsFilesAtTheSameTime();
    void readsLargeFilesAsTheWholeTextDecodedAtOnce_data();
    void readsLargeFilesAsTheWholeTextDecodedAtOnce();
    void appends_data();
    void appends();
    void appendsAddUp();
    void anEmptyFileKnownFromTheStartIsBegunAsUtf8();
    void failedAppend_data();
    void failedAppend();
    void namesThatPassForOthersAreFound_data();
    void namesThatPassForOthersAreFound();
    void emptyEntriesAndRepeatedNamesAreCounted_data();
    void emptyEntriesAndRepeatedNamesAreCounted();
    void aLongListIsCountedOverAllOfIt();
};

void TestNamesFile::readsEntries_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("windows-1256, CR LF") << ahmad1256 + "\r\n" + sara1256 + "\r\n"
                                         << QStringList{ahmad, sara};
    QTest::newRow("utf-8 without byte order mark") << ahmadUtf8 + "\r\n" + saraUtf8 + "\r\n"
                                                   << QStringList{ahmad, sara};
    QTest::newRow("utf-8 with byte order mark")
        << bom + ahmadUtf8 + "\n" + saraUtf8 << QStringList{ahmad, sara};
    QTest::newRow("byte order mark alone") << bom << QStringList{};
    // The mark is dropped only at the very start of the file; further on it is a character of the
    // name.
    QTest::newRow("utf-8 U+FEFF at the start of a later line")
        << ahmadUtf8 + "\n" + bom + saraUtf8 + "\n"
        << QStringList{ahmad, QChar(0xFEFF) + sara};
    QTest::newRow("ascii") << QByteArray("Sara\r\nAhmad\r\n") << QStringList{"Sara", "Ahmad"};
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("mixed line ends")
        << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
    // The first CR ends "a"; the second one belongs to the LF, so that pair closes one empty line,
    // not two.
    QTest::newRow("CR, then CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("LF, then CR") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("last line without line end")
        << ahmad1256 + "\r\n" + sara1256 << QStringList{ahmad, sara};
    QTest::newRow("one line without line end") << sara1256 << QStringList{sara};
    QTest::newRow("one line with line end") << sara1256 + "\r\n" << QStringList{sara};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // A line end closes a name rather than parting two: CR LF alone holds one empty name, while
    // the empty file above holds none.
    QTest::newRow("a line end alone") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("empty lines at start and in the middle")
        << QByteArray("\r\na\r\n\r\nb\r\n") << QStringList{"", "a", "", "b"};
    QTest::newRow("empty line at the end") << QByteArray("a\r\n\r\n") << QStringList{"a", ""};
    QTest::newRow("blanks at either end kept")
        << "  " + sara1256 + " \t\r\n b " << QStringList{"  " + sara + " \t", " b "};
    QTest::newRow("duplicates stay") << QByteArray("a\r\na\r\na\r\n") << QStringList{"a", "a", "a"};
    QTest::newRow("NUL bytes") << bytes("a\0b\r\n\0\r\nc", 9)
                               << QStringList{QStringView(u"a\0b", 3).toString(), QString(QChar(0)),
                                              "c"};
    // A UTF-8 name followed by a Windows-1256 one: not valid UTF-8, so every
    // byte is Windows-1256, and nothing is lost.
    QTest::newRow("invalid utf-8 read as windows-1256")
        << QByteArray("\xD8\xA3\r\n\xC7\xE1") << QStringList{u"\u0637\u00A3"_qs, u"ال"_qs};
    // The last byte opens a two-byte character that never ends, so the valid pair before it is
    // read as Windows-1256 too, and three bytes give three characters.
    QTest::newRow("utf-8 cut short at the end read as windows-1256")
        << QByteArray("\xD8\xA7\xD8") << QStringList{u"\u0637\u00A7\u0637"_qs};
}

void TestNamesFile::readsEntries()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);

    QCOMPARE(names::parseNames(file), entries);
    // Read in pieces, as a large file is, down to a piece per line.
    for (const qsizetype pieces : {2, 3, 7, 1000}) {
        // A thousand pieces is far more than there are lines, and the surplus must add no names.
        // In "a\r\nb" a cut between CR and LF would yield an extra empty name.
        QCOMPARE(names::parsePackedNames(file, pieces).toStringList(), entries);
    }

    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    writeBytes(path, file);
    QCOMPARE(names::loadNames(path), entries);
    names::NamesLoad begun(path);
    QCOMPARE(begun.take().entries.toStringList(), entries);
}

void TestNamesFile::startsWithoutAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder named names.txt") << "folder";
    QTest::newRow("link to a device that never ends") << "device";
}

void TestNamesFile::startsWithoutAFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("names.txt"));
    } else if (kind == "device") {
        // A read to the end of /dev/zero would never return, so the load has to give up on it and
        // yield no names.
        QVERIFY(QFile::link("/dev/zero", path));
    }

    QCOMPARE(names::loadNames(path), QStringList{});
    // Loading must neither create the missing file nor remove what stands in its place. For the
    // link, exists() looks at the device it points to.
    QCOMPARE(QFileInfo::exists(path), kind != "missing");
}

void TestNamesFile::readsLargeFilesAsTheWholeTextDecodedAtOnce_data()
{
    QTest::addColumn<QByteArray>("file");
    for (const qsizetype count : {0, 1, 1 << 16, (1 << 20) + 1}) {
        QTest::addRow("windows-1256, %lld lines", count) << manyLines(count, false, false);
        QTest::addRow("utf-8, %lld lines", count) << manyLines(count, true, false);
        QTest::addRow("utf-8 with a byte order mark, %lld lines", count)
            << bom + manyLines(count, true, false);
    }
    QTest::addRow("utf-8 with characters cut at line ends") << manyLines((1 << 16) + 3, true, true);
    QTest::addRow("windows-1256 with a last line unended")
        << manyLines(1 << 16, false, false) + "x";
    QTest::addRow("utf-8 lines longer than a piece") << longLines(true);
    QTest::addRow("windows-1256 lines longer than a piece") << longLines(false);
    QTest::addRow("one line of bytes that could each continue a character")
        << QByteArray(3 << 20, '\x81') + "\r\n";
    QTest::addRow("damaged utf-8 in lines longer than a piece") << damagedLongLines();
    QTest::addRow("utf-16 lines longer than a piece") << longUtf16Lines();
}

void TestNamesFile::readsLargeFilesAsTheWholeTextDecodedAtOnce()
{
    QFETCH(QByteArray, file);
    const QStringList whole = decodedWhole(file);
    QByteArray utf8;
    for (const QString &name : whole) {
        utf8 += name.toUtf8() + '\n';
    }
    for (const qsizetype pieces : {0, 1, 15, 64}) {
        const names::ParsedNames parsed = names::parseNamesFile(file, pieces);
        QCOMPARE(parsed.encoding, names::fileTextEncoding(file));
        QCOMPARE(parsed.entries.toStringList(), whole);
        // The UTF-8 that the record's fingerprint is taken of.
        QByteArray handed;
        parsed.entries.forEachUtf8(0, parsed.entries.count(),
                                   [&handed](QByteArrayView piece) { handed += piece; });
        QCOMPARE(handed, utf8);
        // And a long name's alone, as the record writes a winner.
        for (qsizetype i = 0; whole.size() < 100 && i < whole.size(); ++i) {
            QCOMPARE(parsed.entries.utf8At(i), whole.at(i).toUtf8());
        }
        // And one name at a time, as an evening's draw looks at them.
        QByteArray oneByOne;
        qsizetype next = 0;
        bool inOrder = true;
        parsed.entries.forEachText(0, parsed.entries.count(),
                                   [&](qsizetype index, QByteArrayView name) {
                                       inOrder = inOrder && index == next++;
                                       oneByOne += name;
                                       oneByOne += '\n';
                                   });
        QVERIFY(inOrder);
        QCOMPARE(next, whole.size());
        QCOMPARE(oneByOne, utf8);
        // The names with hidden marks are among those that may hold one.
        const QList<qsizetype> marked = parsed.entries.mayHold(values::mayBeginHiddenMark);
        for (qsizetype i = 0; i < whole.size(); ++i) {
            if (values::hasHiddenMarks(whole.at(i))) {
                QVERIFY2(std::binary_search(marked.cbegin(), marked.cend(), i),
                         qPrintable(whole.at(i)));
            }
        }
    }
}

void TestNamesFile::readsOneVeryLongLine()
{
    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    const qsizetype size = 50 * 1024 * 1024;
    // 0xC7 asks for a continuation byte and gets another 0xC7, so the file is not UTF-8 and each
    // byte becomes one character. That is why the name's length below equals the byte count, with
    // CR LF left out.
    writeBytes(path, QByteArray(size, '\xC7') + "\r\n");

    const QStringList entries = names::loadNames(path);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().size(), size);
    QCOMPARE(entries.first().front(), u'ا');
    QCOMPARE(entries.first().back(), u'ا');
}

void TestNamesFile::readsFilesUpTo4GiBLessOneByte_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    constexpr qint64 FourGiB = qint64(4) << 30;
    QTest::newRow("4 GiB less two bytes") << FourGiB - 2 << true;
    QTest::newRow("4 GiB less one byte") << FourGiB - 1 << true;
    QTest::newRow("4 GiB") << FourGiB << false;
}

// The size alone decides, before a byte is read: a file of 4 GiB is told at
// start as one that cannot be read.
void TestNamesFile::readsFilesUpTo4GiBLessOneByte()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QCOMPARE(!names::isTooLargeToRead(size), read);
}

// Files read at the same time, each in pieces on threads of its own (a typed
// name's read of a changed file beside another one, say), each get their own
// names, whole.
void TestNamesFile::readsFilesAtTheSameTime()
{
    const QList<QByteArray> files = {manyLines(1 << 16, true, false),
                                     manyLines(1 << 16, false, false), longLines(true),
                                     bom + manyLines((1 << 16) + 3, true, true)};
    // The futures are declared after the files and their destructors wait for the threads, so a
    // failed QCOMPARE that returns early does not leave a thread reading freed bytes.
    std::vector<std::future<QStringList>> reads;
    for (int round = 0; round < 3; ++round) {
        for (const QByteArray &file : files) {
            // launch::async is needed: with the default policy a read may be put off until get(),
            // and the reads would then run one after another.
            reads.push_back(std::async(std::launch::async, [&file] {
                return names::parseNamesFile(file, 15).entries.toStringList();
            }));
        }
    }
    for (std::size_t i = 0; i < reads.size(); ++i) {
        // Reads were pushed file by file in three rounds, so read i belongs to file i modulo 4:
        // read 6 is file 2 in the second round.
        QCOMPARE(reads[i].get(), decodedWhole(files.at(qsizetype(i % std::size_t(files.size())))));
    }
}

void TestNamesFile::appends_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<AppendResult>("result");
    QTest::addColumn<QByteArray>("after");

    const auto saved = AppendResult::Saved;
    const auto cannot = AppendResult::CannotEncode;

    QTest::newRow("missing file created as utf-8 with byte order mark")
        << false << QByteArray() << sara << saved << bom + saraUtf8 + "\r\n";
    QTest::newRow("empty file begun as utf-8 with byte order mark")
        << true << QByteArray() << sara << saved << bom + saraUtf8 + "\r\n";
    QTest::newRow("ascii name into missing file")
        << false << QByteArray() << "Sara" << saved << bom + "Sara\r\n";
    QTest::newRow("ascii file gets windows-1256")
        << true << QByteArray("Sara\r\n") << sara << saved << "Sara\r\n" + sara1256 + "\r\n";
    QTest::newRow("windows-1256 file") << true << ahmad1256 + "\r\n"
                                       << sara << saved << ahmad1256 + "\r\n" + sara1256 + "\r\n";
    QTest::newRow("utf-8 file gets utf-8")
        << true << ahmadUtf8 + "\r\n"
        << sara << saved << ahmadUtf8 + "\r\n" + saraUtf8 + "\r\n";
    QTest::newRow("utf-8 file with byte order mark")
        << true << bom + ahmadUtf8 + "\n"
        << sara << saved << bom + ahmadUtf8 + "\n" + saraUtf8 + "\r\n";
    QTest::newRow("byte order mark alone needs no line end")
        << true << bom << sara << saved << bom + saraUtf8 + "\r\n";
    QTest::newRow("missing line end written first")
        << true << ahmad1256 << sara << saved << ahmad1256 + "\r\n" + sara1256 + "\r\n";
    QTest::newRow("missing line end in a utf-8 file")
        << true << ahmadUtf8 << sara << saved << ahmadUtf8 + "\r\n" + saraUtf8 + "\r\n";
    QTest::newRow("last line ends with a lone LF")
        << true << QByteArray("a\n") << "b" << saved << QByteArray("a\nb\r\n");
    QTest::newRow("last line ends with a lone CR")
        << true << QByteArray("a\r") << "b" << saved << QByteArray("a\rb\r\n");
    QTest::newRow("blanks kept") << true << ahmad1256 + "\r\n"
                                 << "  " + sara + " " << saved
                                 << ahmad1256 + "\r\n  " + sara1256 + " \r\n";
    QTest::newRow("empty name") << true << QByteArray("a\r\n") << "" << saved
                                << QByteArray("a\r\n\r\n");

    QTest::newRow("smiley into windows-1256 file") << true << ahmad1256 + "\r\n"
                                                   << smiley << cannot << ahmad1256 + "\r\n";
    QTest::newRow("chinese into windows-1256 file")
        << true << ahmad1256 << u"王"_qs << cannot << ahmad1256;
    QTest::newRow("arabic with a smiley into windows-1256 file")
        << true << ahmad1256 + "\r\n"
        << sara + smiley << cannot << ahmad1256 + "\r\n";
    QTest::newRow("smiley into missing file")
        << false << QByteArray() << smiley << saved << bom + smileyUtf8 + "\r\n";
    QTest::newRow("half a surrogate pair into missing file")
        << false << QByteArray() << QString(QChar(0xD83D)) << cannot << QByteArray();
    QTest::newRow("smiley into utf-8 file")
        << true << ahmadUtf8 + "\r\n"
        << smiley << saved << ahmadUtf8 + "\r\n" + smileyUtf8 + "\r\n";
    QTest::newRow("half a surrogate pair into utf-8 file")
        << true << ahmadUtf8 + "\r\n"
        << QString(QChar(0xD83D)) << cannot << ahmadUtf8 + "\r\n";

    // Larger than the look at head and tail that an append takes.
    const QByteArray large1256 = largeFile("", ahmad1256);
    QTest::newRow("large windows-1256 file")
        << true << large1256 << sara << saved << large1256 + sara1256 + "\r\n";
    const QByteArray largeUtf8 = largeFile("", ahmadUtf8);
    QTest::newRow("large utf-8 file")
        << true << largeUtf8 << sara << saved << largeUtf8 + saraUtf8 + "\r\n";
    // One line of two-byte letters between two ASCII bytes: the first 64 KiB
    // end after the first byte of a letter, and the last 64 KiB start at its
    // second byte.
    const QByteArray cutUtf8 = "a" + u"ا"_qs.repeated(150 * 1024).toUtf8() + "b";
    QVERIFY(cutUtf8.at(64 * 1024 - 1) == '\xD8');
    QVERIFY(cutUtf8.at(cutUtf8.size() - 64 * 1024) == '\xA7');
    QTest::newRow("large utf-8 file cut inside letters")
        << true << cutUtf8 << sara << saved << cutUtf8 + "\r\n" + saraUtf8 + "\r\n";
    const QByteArray largeMixed = largeFile(ahmadUtf8 + "\r\n", ahmad1256);
    QTest::newRow("large file, utf-8 head and windows-1256 tail")
        << true << largeMixed << sara << saved << largeMixed + sara1256 + "\r\n";
}

void TestNamesFile::appends()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QString, name);
    QFETCH(AppendResult, result);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    if (exists) {
        writeBytes(path, before);
    }

    QCOMPARE(names::appendName(path, name), result);

    if (result != AppendResult::Saved && !exists) {
        QVERIFY(!QFileInfo::exists(path));
        return;
    }
    const QByteArray written = readBytes(path);
    QVERIFY(written.startsWith(before));
    QCOMPARE(written, after);
    if (result == AppendResult::Saved) {
        // Parsing the old bytes alone and adding the name must equal reading the new file. This
        // would fail if the added bytes changed how the older ones are decoded.
        QCOMPARE(names::loadNames(path), names::parseNames(before) << name);
    }
}

void TestNamesFile::appendsAddUp()
{
    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    const QStringList names{sara, sara, " " + ahmad + "  ", "Sara"};
    for (const QString &name : names) {
        QCOMPARE(names::appendName(path, name), AppendResult::Saved);
    }
    // One byte order mark, at the start of the file the first name made.
    QCOMPARE(readBytes(path),
             bom + saraUtf8 + "\r\n" + saraUtf8 + "\r\n " + ahmadUtf8 + "  \r\nSara\r\n");
    QCOMPARE(names::loadNames(path), names);
}

// An empty file known from the start, as the window keeps it, is begun as a
// new one; the next name follows in UTF-8 without a second mark.
void TestNamesFile::anEmptyFileKnownFromTheStartIsBegunAsUtf8()
{
    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    writeBytes(path, QByteArray());
    names::NamesFileState state = names::loadNamesFile(path).state;
    QVERIFY(state.known);

    QCOMPARE(names::appendNames(path, {sara}, state), AppendResult::Saved);
    QCOMPARE(names::appendNames(path, {smiley}, state), AppendResult::Saved);

    QCOMPARE(readBytes(path), bom + saraUtf8 + "\r\n" + smileyUtf8 + "\r\n");
    QCOMPARE(names::loadNames(path), (QStringList{sara, smiley}));
}

void TestNamesFile::failedAppend_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only file") << "read-only";
    QTest::newRow("full disk (link to /dev/full)") << "full";
    QTest::newRow("folder named names.txt") << "folder";
}

void TestNamesFile::failedAppend()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    const QByteArray before = ahmad1256 + "\r\n";
    // Held to the end of the test so that the guard is still alive during the append. It is
    // declared after dir, so it is destroyed before the temporary folder is removed.
    std::unique_ptr<fixtures::ReadOnlyFile> readOnly;
    if (kind == "read-only") {
        writeBytes(path, before);
        readOnly = std::make_unique<fixtures::ReadOnlyFile>(path);
        if (!readOnly->isReadOnly()) {
            QSKIP("this file system cannot make a file read-only for this user");
        }
    } else if (kind == "full") {
        if (!QFile::exists("/dev/full")) {
            QSKIP("this system has no /dev/full");
        }
        // /dev/full opens normally and refuses each write for lack of space, so the error shows
        // only when bytes are written or flushed.
        QVERIFY(QFile::link("/dev/full", path));
    } else {
        QVERIFY(QDir(dir.path()).mkdir("names.txt"));
    }

    QCOMPARE(names::appendName(path, sara), AppendResult::WriteFailed);

    if (kind == "read-only") {
        QCOMPARE(readBytes(path), before);
    } else if (kind == "full") {
        // The link itself has to survive; an append that put a new file in the place of names.txt
        // would show here.
        QCOMPARE(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/full"));
    } else {
        QVERIFY(QFileInfo(path).isDir());
    }
}

void TestNamesFile::namesThatPassForOthersAreFound_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("found");

    const QString ali = QStringLiteral("علي");
    const QString joinedAli = QString::fromUtf16(u"عل\u200Dي");
    const QString markedAli = QString::fromUtf16(u"\u200Fعلي");
    QTest::newRow("no hidden marks") << QStringList{ali, "john", ali} << QStringList{};
    QTest::newRow("a joiner inside, after the plain name")
        << QStringList{ali, "john", joinedAli} << QStringList{joinedAli + "|" + ali};
    QTest::newRow("a joiner inside, before the plain name")
        << QStringList{joinedAli, ali} << QStringList{joinedAli + "|" + ali};
    QTest::newRow("two marked ones alike")
        << QStringList{joinedAli, markedAli} << QStringList{markedAli + "|" + joinedAli};
    QTest::newRow("an override alone passes for no name of the list")
        << QStringList{QString::fromUtf16(u"\u202Enhoj"), "john"} << QStringList{};
    QTest::newRow("the same marked name twice is one name")
        << QStringList{joinedAli, joinedAli} << QStringList{};

    // Every character that a screen shows as nothing, the soft hyphen, NUL
    // and a tag beyond the Basic Multilingual Plane among them.
    const QString fatima = QStringLiteral("فاطمة");
    const QString softHyphen = QString::fromUtf16(u"فا\u00ADطمة");
    const QString withNul = fatima + QChar(u'\0');
    const QString tagged = fatima + QString::fromUtf16(u"\U000E0061");
    QTest::newRow("a soft hyphen inside")
        << QStringList{fatima, softHyphen} << QStringList{softHyphen + "|" + fatima};
    QTest::newRow("NUL at the end")
        << QStringList{withNul, ali, fatima} << QStringList{withNul + "|" + fatima};
    QTest::newRow("a tag beyond the Basic Multilingual Plane")
        << QStringList{fatima, tagged} << QStringList{tagged + "|" + fatima};
    const QStringList seven{fatima,
                            softHyphen,
                            QString::fromUtf16(u"فا\u034Fطمة"),
                            QString::fromUtf16(u"فاطمة\u180E"),
                            QString::fromUtf16(u"فاطمة\uFE0F"),
                            tagged,
                            withNul};
    QStringList sevenFound;
    for (qsizetype i = 2; i < seven.size(); ++i) {
        sevenFound.append(seven.at(i) + "|" + softHyphen);
    }
    QTest::newRow("seven that read the same") << seven << sevenFound;
}

void TestNamesFile::namesThatPassForOthersAreFound()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, found);
    values::PackedTexts packed;
    for (const QString &name : names) {
        packed.append(name);
    }
    const auto pairsOf = [](const values::PackedTexts &list) {
        QStringList pairs;
        for (const auto &[marked, plain] : names::findLookAlikes(list)) {
            pairs.append(marked + "|" + plain);
        }
        return pairs;
    };
    QCOMPARE(pairsOf(packed), found);
    // The same names in a file, where only the lines whose bytes may hold a
    // hidden mark are decoded to be looked at: in UTF-8, and in the code page
    // where it holds them all.
    for (const char *encoding : {"UTF-8", "windows-1256"}) {
        const names::ParsedNames parsed =
            names::parseNamesFile(testsupport::encodedLines(names, encoding));
        if (parsed.entries.toStringList() == names) {
            QCOMPARE(pairsOf(parsed.entries), found);
            // Only they: the line ends, controls as they are, are in no name.
            QList<qsizetype> marked;
            for (qsizetype i = 0; i < names.size(); ++i) {
                if (values::hasHiddenMarks(names.at(i))) {
                    marked.append(i);
                }
            }
            QCOMPARE(parsed.entries.mayHold(values::mayBeginHiddenMark), marked);
        } else {
            QVERIFY(qstrcmp(encoding, "UTF-8") != 0);
        }
    }
}

void TestNamesFile::emptyEntriesAndRepeatedNamesAreCounted_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("empty");
    QTest::addColumn<int>("repeatedNames");
    QTest::addColumn<QStringList>("someRepeated");

    const QString ali = QStringLiteral("علي");
    const QString fatima = QStringLiteral("فاطمة");
    const QString header = QStringLiteral("الاسم");
    QTest::newRow("none") << QStringList{ali, fatima, QStringLiteral("عمر")} << 0 << 0
                          << QStringList{};
    QTest::newRow("a blank line and a header pasted twice")
        << QStringList{header, ali, QString(), fatima, header} << 1 << 1 << QStringList{header};
    QTest::newRow("blanks alone show nothing")
        << QStringList{QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\u00A0 "),
                       QStringLiteral("\u3000"), ali}
        << 4 << 0 << QStringList{};
    QTest::newRow("blanks around a name do not make it another")
        << QStringList{ali, QStringLiteral(" ") + ali, ali + QStringLiteral("  "),
                       QStringLiteral("\u00A0") + ali + QStringLiteral("\u2003")}
        << 0 << 1 << QStringList{ali};
    QTest::newRow("a name three times is one name repeated")
        << QStringList{fatima, fatima, ali, fatima, ali} << 0 << 2 << QStringList{fatima, ali};
    QTest::newRow("a blank or a letter inside makes another")
        << QStringList{QStringLiteral("عبد الرحمن"), QStringLiteral("عبدالرحمن"),
                       QStringLiteral("Ali"), QStringLiteral("ali")}
        << 0 << 0 << QStringList{};
    QTest::newRow("a hidden mark makes a look-alike, not a repeat")
        << QStringList{ali, QString::fromUtf16(u"عل\u200Dي"), QString::fromUtf16(u"\u200B")} << 0
        << 0 << QStringList{};
    QStringList twice;
    QStringList firstFive;
    for (int i = 7; i > 0; --i) {
        twice.append(QStringLiteral("اسم %1").arg(i));
    }
    twice += twice;
    for (int i = 7; i > 2; --i) {
        firstFive.append(QStringLiteral("اسم %1").arg(i));
    }
    QTest::newRow("the first five of seven, in the order of their second entry")
        << twice << 0 << 7 << firstFive;
}

void TestNamesFile::emptyEntriesAndRepeatedNamesAreCounted()
{
    QFETCH(QStringList, names);
    QFETCH(int, empty);
    QFETCH(int, repeatedNames);
    QFETCH(QStringList, someRepeated);
    const auto check = [&](const values::PackedTexts &list) {
        const names::ListCounts counts = names::countEmptyAndRepeated(list);
        QCOMPARE(counts.emptyEntries, empty);
        QCOMPARE(counts.repeatedNames, repeatedNames);
        QCOMPARE(counts.someRepeated, someRepeated);
    };
    values::PackedTexts typed;
    for (const QString &name : names) {
        typed.append(name);
    }
    check(typed);
    // Read from a file in UTF-8, and in the code page where it holds them all.
    for (const char *encoding : {"UTF-8", "windows-1256"}) {
        const names::ParsedNames parsed =
            names::parseNamesFile(testsupport::encodedLines(names, encoding));
        if (parsed.entries.toStringList() == names) {
            check(parsed.entries);
        }
    }
}

void TestNamesFile::aLongListIsCountedOverAllOfIt()
{
    // A name far longer than the pieces that the list is read in, twice, and
    // a blank and a repeat among many names read from a file and typed after.
    const QString longName = QString(200'000, QChar(u'ب'));
    QStringList names{longName};
    for (int i = 0; i < 100'000; ++i) {
        names.append(QStringLiteral("مشترك رقم %1").arg(i));
    }
    names += {QString(), longName, QStringLiteral("مشترك رقم 99999")};
    values::PackedTexts list =
        names::parseNamesFile(testsupport::encodedLines(names, "UTF-8")).entries;
    list.append(QStringLiteral("  "));
    list.append(QStringLiteral("مشترك رقم 5"));
    const names::ListCounts counts = names::countEmptyAndRepeated(list);
    QCOMPARE(counts.emptyEntries, 2);
    QCOMPARE(counts.repeatedNames, 3);
    QCOMPARE(counts.someRepeated, (QStringList{longName, QStringLiteral("مشترك رقم 99999"),
                                               QStringLiteral("مشترك رقم 5")}));
}

QTEST_GUILESS_MAIN(TestNamesFile)
#include "tst_names_file.moc"
