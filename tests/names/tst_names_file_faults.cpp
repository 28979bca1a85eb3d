// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The names file under the faults that real machines have: a disk that fills
// up in the middle of a name, names.txt as a pipe, a folder or a device, a
// file an editor saved as UTF-16 or left with a few damaged bytes, and a file
// changed by someone else while the program runs.
#include "names/names_file/names_file.h"
#include "tests/names/file_fixtures.h"
#include "tests/support/encoded_lines.h"
#include "tests/support/odd_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <future>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using fixtures::readBytes;
using fixtures::writeBytes;
using names::AppendResult;
using names::TextEncoding;

namespace names {
// QCOMPARE finds this overload by argument-dependent lookup, so it has to sit in the namespace of
// the enum; without it a failed comparison could not name the two results. Qt Test frees the
// returned text with delete[], which is why it is a qstrdup copy and not the literal itself. Any
// value other than the first two prints as "WriteFailed".
char *toString(AppendResult result)
{
    return qstrdup(result == AppendResult::Saved          ? "Saved"
                   : result == AppendResult::CannotEncode ? "CannotEncode"
                                                          : "WriteFailed");
}
// Works for failed comparisons as the overload above does; whatever is none of the three Unicode
// encodings prints as "Windows-1256".
char *toString(TextEncoding encoding)
{
    return qstrdup(encoding == TextEncoding::Utf8      ? "UTF-8"
                   : encoding == TextEncoding::Utf16LE ? "UTF-16LE"
                   : encoding == TextEncoding::Utf16BE ? "UTF-16BE"
                                                       : "Windows-1256");
}
} // namespace names

namespace {

const QString fatima = QStringLiteral(u"فاطمة");
const QString sara = QStringLiteral(u"سارة");

// The order matters: unicodeFilesReadAndAppend_data damages the name at index 6 and expects the
// damage in that entry.
const QStringList arabicNames = {
    u"محمد أحمد"_qs,    u"فاطمة الزهراء"_qs, u"عبد الله علي"_qs, u"سارة خالد"_qs,
    u"يوسف إبراهيم"_qs, u"مريم حسن"_qs,      u"عمر فاروق"_qs,    u"ليلى سعيد"_qs,
};
// Persian names, whose letters پ چ ژ گ ک lie where UTF-8 continues a
// character: the Windows-1256 file most like UTF-8 that a hall may bring.
const QStringList persianNames = {
    u"کوچک"_qs, u"پگاه"_qs,  u"کيوان"_qs, u"گلناز"_qs, u"چکاوک"_qs,
    u"ژاله"_qs, u"پژمان"_qs, u"کاوه"_qs,  u"نگار"_qs,  u"شکوفه"_qs,
};

using testsupport::encodedLines;

// Each name is followed by CR LF, so the result can be laid end to end with other such blocks and
// still hold whole lines.
QByteArray utf8Lines(const QStringList &names)
{
    return encodedLines(names, "UTF-8");
}

QStringList repeated(const QStringList &names, int times)
{
    QStringList all;
    for (int i = 0; i < times; ++i) {
        all += names;
    }
    return all;
}

// A tmpfs of 1 MiB of its own, mounted for as long as it lives (root only).
class SmallDisk
{
public:
    // The conditions are tried from left to right: without root, or without a temporary directory,
    // no mount is attempted. A failure is not fatal here; the test asks isMounted() and skips
    // itself.
    SmallDisk()
    {
        m_mounted = ::geteuid() == 0 && m_dir.isValid() &&
                    ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                            "size=1M") == 0;
    }
    ~SmallDisk()
    {
        // The contents go first, while the path still leads into the tmpfs. MNT_DETACH then takes
        // the mount off the path even if something still holds it open. m_dir is destroyed after
        // this body, so it removes its directory once nothing is mounted there.
        if (m_mounted) {
            QDir(m_dir.path()).removeRecursively();
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
        }
    }
    // A copy would unmount the same directory a second time.
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Fills the disk to the last whole block; a file's own last block keeps
    // the bytes it has left.
    void fill() const
    {
        const int fd =
            ::open(QFile::encodeName(path("fill")).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const QByteArray block(4096, '\0');
        // Stops at the first write that is short or fails, which is when no whole block is free.
        // From then on a file on this disk can grow only inside the last block it already owns.
        while (::write(fd, block.constData(), size_t(block.size())) == block.size()) {
        }
        ::close(fd);
    }
    void free() const { QFile::remove(path("fill")); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// UTF-8 names, padded with an ASCII name so that the file's last block of
// 4 KiB has just `room` bytes left.
QByteArray utf8FileWithRoom(int room)
{
    QByteArray bytes = utf8Lines(repeated(arabicNames, 20));
    // Rounds up to the next multiple of 4096 and steps back by the room wanted. With 3380 bytes of
    // names and a room of 7 the target is 4096 - 7 = 4089, so 707 letters and the CR LF are added.
    // The 2 taken off in the next line is that CR LF.
    const qsizetype target = (bytes.size() / 4096 + 1) * 4096 - room;
    bytes += QByteArray(target - bytes.size() - 2, 'a') + "\r\n";
    return bytes;
}

// Waiting does not consume the result, so get() can still be called afterwards. The futures passed
// in must come from std::launch::async, since a deferred one would never report ready.
template <typename Result> bool endsWithin(std::future<Result> &result, std::chrono::seconds limit)
{
    return result.wait_for(limit) == std::future_status::ready;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot's _data function first to
// get its rows. Every test that touches the disk makes its own directory, so none depends on what
// another left behind.
class TestNamesFileFaults : public QObject
{
    Q_OBJECT

private slots:
    void aFullDiskLeavesTheFileAsItWas_data();
    void aFullDiskLeavesTheFileAsItWas();
    void aWriteOrFlushThatFailsPartWayIsCutOffAgain_data();
    void aWriteOrFlushThatFailsPartWayIsCutOffAgain();
    void namesOfATextAreWrittenInOneWrite();
    void anAppendWaitsForAnotherWritersLock();
    void namesInText_data();
    void namesInText();
    void theEncodingReadAtStartIsKeptUntilTheFileChanges();
    void aPipeNeverBlocks();
    void onlyAPlainFileIsOpenedForAppending_data();
    void onlyAPlainFileIsOpenedForAppending();
    void aFileThatCannotBeReadIsToldApart_data();
    void aFileThatCannotBeReadIsToldApart();
    void unicodeFilesReadAndAppend_data();
    void unicodeFilesReadAndAppend();
    void encodingRule_data();
    void encodingRule();
};

// The append under test needs 12 bytes, so the rows lie on both sides of that limit: 11 must leave
// no trace and 12 must go in whole.
void TestNamesFileFaults::aFullDiskLeavesTheFileAsItWas_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("fits");
    // فاطمة is 10 bytes in UTF-8, and 12 with its line end; 7 bytes cut its
    // fourth letter in half, 8 leave "فاطم".
    QTest::newRow("1 byte left") << 1 << false;
    QTest::newRow("7 bytes left: half a letter") << 7 << false;
    QTest::newRow("8 bytes left: four letters") << 8 << false;
    QTest::newRow("11 bytes left: all but the LF") << 11 << false;
    QTest::newRow("12 bytes left: just room") << 12 << true;
}

void TestNamesFileFaults::aFullDiskLeavesTheFileAsItWas()
{
    QFETCH(int, room);
    QFETCH(bool, fits);
    SmallDisk disk;
    if (!disk.isMounted()) {
        QSKIP("mounting a small tmpfs needs root; the write seam below covers the same");
    }
    // An empty name gives the mount directory itself, in which the names file is then placed.
    const QString path = names::namesFilePath(disk.path({}));
    const QByteArray before = utf8FileWithRoom(room);
    writeBytes(path, before);
    names::LoadedNames loaded = names::loadNamesFile(path);
    QCOMPARE(loaded.state.encoding, TextEncoding::Utf8);
    // The disk is filled after the names file is written and loaded, so that file already owns its
    // last block and the filler can't take the bytes left in it.
    disk.fill();

    const AppendResult result = names::appendNames(path, {fatima}, loaded.state);

    disk.free();
    if (fits) {
        QCOMPARE(result, AppendResult::Saved);
        QCOMPARE(readBytes(path), before + fatima.toUtf8() + "\r\n");
        return;
    }
    QCOMPARE(result, AppendResult::WriteFailed);
    // Comparing the sizes first makes a failure show two numbers, telling at once how many bytes
    // of the name were left behind.
    QCOMPARE(readBytes(path).size(), before.size());
    QCOMPARE(readBytes(path), before);
    // The next start reads the same names, in UTF-8, and the next append
    // once there is room again goes in whole.
    QCOMPARE(names::loadNames(path), names::parseNames(before));
    // The same state is used again on purpose: a failed append must leave it fit for the next one.
    QCOMPARE(names::appendNames(path, {fatima}, loaded.state), AppendResult::Saved);
    QCOMPARE(names::loadNames(path), names::parseNames(before) << fatima);
}

void TestNamesFileFaults::aWriteOrFlushThatFailsPartWayIsCutOffAgain_data()
{
    QTest::addColumn<int>("writtenBeforeFault");
    QTest::addColumn<bool>("flushFails");
    QTest::newRow("nothing written") << 0 << false;
    QTest::newRow("half a letter written") << 7 << false;
    QTest::newRow("four letters written") << 8 << false;
    // A negative count means no limit, so all the bytes reach the file and the fault comes from
    // the flush alone. The append must then take back a name that was written completely.
    QTest::newRow("all written, flush fails") << -1 << true;
}

void TestNamesFileFaults::aWriteOrFlushThatFailsPartWayIsCutOffAgain()
{
    QFETCH(int, writtenBeforeFault);
    QFETCH(bool, flushFails);
    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    const QByteArray before = utf8Lines(arabicNames);
    writeBytes(path, before);
    names::NamesFileState state = names::loadNamesFile(path).state;

    // A disk that takes some bytes and then is full, as write(2) reports it.
    qint64 room = writtenBeforeFault;
    names::AppendCalls calls;
    // Stands in for write(2) with a budget of bytes. With 7 left and 12 asked for, it writes 7 and
    // returns that short count; room is then 0, and a further call fails with ENOSPC. With 0 from
    // the start the first call fails and nothing reaches the file.
    calls.write = [&room](int fd, const char *bytes, qint64 size) -> qint64 {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const qint64 now = room < 0 ? size : std::min(room, size);
        // A limited budget shrinks by what was let through; an unlimited one stays negative, so it
        // never turns into the 0 that means full.
        room -= room < 0 ? 0 : now;
        return qint64(::write(fd, bytes, size_t(now)));
    };
    // When the fault is wanted, this reports failure without syncing at all; otherwise the result
    // is that of the real fdatasync.
    calls.flush = [flushFails](int fd) { return !flushFails && ::fdatasync(fd) == 0; };

    QCOMPARE(names::appendNames(path, {fatima}, state, calls), AppendResult::WriteFailed);
    QCOMPARE(readBytes(path), before);
    // Without the calls argument the real system calls are used, so this shows that both the file
    // and the state recovered from the fault.
    QCOMPARE(names::appendNames(path, {fatima}, state), AppendResult::Saved);
    QCOMPARE(readBytes(path), before + fatima.toUtf8() + "\r\n");
}

void TestNamesFileFaults::namesOfATextAreWrittenInOneWrite()
{
    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    writeBytes(path, "Ali"); // its last line has no line end yet
    names::NamesFileState state = names::loadNamesFile(path).state;
    int writes = 0;
    names::AppendCalls calls;
    calls.write = [&writes](int fd, const char *bytes, qint64 size) {
        ++writes;
        return qint64(::write(fd, bytes, size_t(size)));
    };
    // Four names come out: the two Arabic ones, the two blanks and the last one. The empty line
    // between the CR LF pairs is dropped, while the line of blanks counts as a name.
    const QStringList names = names::namesInText(u"سارة\nفاطمة\r\n\r\n  \rعلي"_qs);

    QCOMPARE(names::appendNames(path, names, state, calls), AppendResult::Saved);

    // The line end that "Ali" lacks must travel in the same write as the names. Were it written
    // apart, a fault between the two could leave part of the append in the file.
    QCOMPARE(writes, 1);
    // The file held nothing but ASCII, which is judged to be Windows-1256, so the Arabic names are
    // expected in that encoding.
    QCOMPARE(readBytes(path), "Ali\r\n" + encodedLines(names, "windows-1256"));
    QCOMPARE(names::loadNames(path), QStringList{"Ali"} + names);
}

void TestNamesFileFaults::anAppendWaitsForAnotherWritersLock()
{
    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    writeBytes(path, "Ali\r\n");
    names::NamesFileState state = names::loadNamesFile(path).state;
    // flock belongs to the open file description and not to the process, so this descriptor can
    // shut out an append made by another thread of the same program.
    const int other = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND);
    QVERIFY(other >= 0);
    QCOMPARE(::flock(other, LOCK_EX), 0);
    // Another copy appends while this one would: it waits for the lock.
    auto appending = std::async(std::launch::async,
                                [&] { return names::appendNames(path, {u"سارة"_qs}, state); });
    // The timeout is the expected outcome: after 300 ms the append must still be waiting. If it
    // ended sooner, it did not respect the lock.
    QCOMPARE(appending.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Written after state was read and before the lock is let go, so the waiting append meets a
    // file that has grown. Its name must land after this line and not over it.
    QCOMPARE(::write(other, "Omar\r\n", 6), ssize_t(6));
    ::close(other);
    QCOMPARE(appending.get(), AppendResult::Saved);
    QCOMPARE(names::loadNames(path), (QStringList{"Ali", "Omar", u"سارة"_qs}));
}

void TestNamesFileFaults::namesInText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("one name") << u"سارة"_qs << QStringList{sara};
    // Only a line with no characters at all is dropped, and blanks are never trimmed, so the text
    // of a name survives exactly as given.
    QTest::newRow("blanks alone are a name") << u"  "_qs << QStringList{"  "};
    QTest::newRow("a column from a spreadsheet, LF")
        << u"سارة\nفاطمة\n"_qs << QStringList{sara, fatima};
    // CR LF counts as one line end. The two in a row enclose an empty line, which gives no name.
    QTest::newRow("CR LF, with an empty line") << u"a\r\n\r\nb\r\n"_qs << QStringList{"a", "b"};
    QTest::newRow("lone CR") << u"a\rb"_qs << QStringList{"a", "b"};
    QTest::newRow("blanks kept at either end") << u" a \n\tb"_qs << QStringList{" a ", "\tb"};
    QTest::newRow("line ends alone") << u"\r\n\n"_qs << QStringList{};
}

void TestNamesFileFaults::namesInText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(names::namesInText(text), names);
}

void TestNamesFileFaults::theEncodingReadAtStartIsKeptUntilTheFileChanges()
{
    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    // Plain ASCII in its first and last 64 KiB, UTF-8 Arabic only in between.
    const QByteArray ascii = QByteArray("Ali\r\n").repeated(20000);
    // Each ASCII run is 5 * 20000 = 100000 bytes, more than 64 KiB, and the one Arabic line takes
    // 10 bytes between them. A look at just the two ends would find pure ASCII and choose
    // Windows-1256.
    const QByteArray before = ascii + utf8Lines({sara}) + ascii;
    writeBytes(path, before);
    names::NamesFileState state = names::loadNamesFile(path).state;
    QCOMPARE(state.encoding, TextEncoding::Utf8);

    QCOMPARE(names::appendNames(path, {fatima}, state), AppendResult::Saved);
    QCOMPARE(readBytes(path), before + utf8Lines({fatima}));

    // Someone else rewrites the file in Windows-1256 meanwhile: the next
    // append reads it afresh and follows it.
    const QByteArray rewritten = encodedLines({sara}, "windows-1256");
    writeBytes(path, rewritten);
    // The state was learnt from the UTF-8 text. Had the append trusted it still, UTF-8 bytes would
    // follow a Windows-1256 line and the file would hold two encodings.
    QCOMPARE(names::appendNames(path, {fatima}, state), AppendResult::Saved);
    QCOMPARE(readBytes(path), rewritten + encodedLines({fatima}, "windows-1256"));
    QCOMPARE(names::loadNames(path), (QStringList{sara, fatima}));
}

void TestNamesFileFaults::aPipeNeverBlocks()
{
    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);

    // Opening a pipe normally waits for someone at the other end, and nobody is there. Both calls
    // therefore run on threads of their own, where a deadline can catch them.
    auto loaded = std::async(std::launch::async, names::loadNamesFile, path);
    auto appended = std::async(std::launch::async, [path] {
        names::NamesFileState state;
        return names::appendNames(path, {sara}, state);
    });
    const bool ended = endsWithin(loaded, std::chrono::seconds(10)) &&
                       endsWithin(appended, std::chrono::seconds(10));
    if (!ended) {
        // Lets a blocked open go, so that the test itself can end.
        const int other = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        // The open for reading and writing above serves as both ends of the pipe and releases a
        // waiting open. Both results are awaited before leaving, because the destructor of a
        // std::async future waits for its thread and would hang the test.
        loaded.wait();
        appended.wait();
        ::close(other);
        QFAIL("the names file as a pipe blocked the program");
    }
    QVERIFY(loaded.get().unreadable);
    QCOMPARE(appended.get(), AppendResult::WriteFailed);
}

void TestNamesFileFaults::onlyAPlainFileIsOpenedForAppending_data()
{
    QTest::addColumn<QString>("kind");
    // /dev/null accepts every write, so an append that went by the result of write alone would
    // report a name as saved that is gone.
    QTest::newRow("link to /dev/null") << "/dev/null";
    QTest::newRow("link to /dev/full") << "/dev/full";
    QTest::newRow("folder") << "folder";
    QTest::newRow("pipe with a reader") << "pipe";
}

void TestNamesFileFaults::onlyAPlainFileIsOpenedForAppending()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    int reader = -1;
    if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("names.txt"));
    } else if (kind == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        // A pipe without a reader refuses a non-blocking open for writing by itself. With this
        // reader present such an open would succeed, so the append has to turn the pipe down for
        // what it is. O_NONBLOCK lets this end open without a writer.
        reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
    } else {
        QVERIFY(QFile::link(kind, path));
    }
    names::NamesFileState state;

    QCOMPARE(names::appendNames(path, {sara}, state), AppendResult::WriteFailed);

    if (reader >= 0) {
        char byte = 0;
        // With no writer left the read returns 0, and with one still open it returns -1; a
        // positive count would mean that a byte got through.
        QVERIFY(::read(reader, &byte, 1) <= 0); // nothing was written into it
        ::close(reader);
    }
}

void TestNamesFileFaults::aFileThatCannotBeReadIsToldApart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("unreadable");
    // A missing file and an empty one both give no entries, yet neither is an error. The
    // unreadable flag is what tells them from a file whose names exist but can't be reached.
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("empty") << "empty" << false;
    QTest::newRow("folder") << "folder" << true;
    QTest::newRow("device") << "device" << true;
    QTest::newRow("pipe") << "pipe" << true;
    QTest::newRow("no read permission") << "no-permission" << true;
}

void TestNamesFileFaults::aFileThatCannotBeReadIsToldApart()
{
    QFETCH(QString, kind);
    QFETCH(bool, unreadable);
    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    if (kind == "empty" || kind == "no-permission") {
        writeBytes(path, kind == "empty" ? QByteArray() : utf8Lines({sara}));
    }
    if (kind == "folder" || kind == "device" || kind == "pipe") {
        QVERIFY(testsupport::makeOddFile(path, kind));
    } else if (kind == "no-permission") {
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }

    if (kind == "no-permission" && ::geteuid() == 0) {
        // Root reads whatever the permissions say: the read is tried by a
        // child that has given up root.
        const pid_t child = ::fork();
        if (child == 0) {
            // The group has to be given up first, since after setuid the process may no longer
            // change it.
            const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
            const names::LoadedNames loaded = names::loadNamesFile(path);
            ::_exit(!dropped ? 2 : loaded.unreadable && loaded.entries.isEmpty() ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // The child reports through its exit code: 0 when the load was refused as expected, 1 when
        // it was not, 2 when root could not be given up and the result therefore says nothing.
        if (WEXITSTATUS(status) == 2) {
            QSKIP("cannot give up root here");
        }
        QCOMPARE(WEXITSTATUS(status), 0);
        // The checks below would run as root, for whom the file is readable, so they must not be
        // reached.
        return;
    }

    const names::LoadedNames loaded = names::loadNamesFile(path);
    QCOMPARE(loaded.unreadable, unreadable);
    QVERIFY(loaded.entries.isEmpty());
    // Loading must neither create a missing file nor remove an odd one. The link test also counts
    // a link whose target does not exist.
    QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), kind != "missing");
}

void TestNamesFileFaults::unicodeFilesReadAndAppend_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("appended");

    const QStringList three = {sara, fatima, u"Ali"_qs};
    QTest::newRow("UTF-16LE with byte order mark, as an editor's Unicode save")
        << QByteArray("\xFF\xFE") + encodedLines(three, "UTF-16LE") << three
        << TextEncoding::Utf16LE << encodedLines({sara}, "UTF-16LE");
    QTest::newRow("UTF-16BE with byte order mark")
        << QByteArray("\xFE\xFF") + encodedLines(three, "UTF-16BE") << three
        << TextEncoding::Utf16BE << encodedLines({sara}, "UTF-16BE");
    QByteArray unended = QByteArray("\xFF\xFE") + encodedLines(three, "UTF-16LE");
    // CR and LF take two bytes each in UTF-16, so 4 bytes are exactly the last line end. The
    // append must first supply it, which is what the empty name in the expected bytes stands for.
    unended.chop(4);
    QTest::newRow("UTF-16LE, last line not ended")
        << unended << three << TextEncoding::Utf16LE << encodedLines({"", sara}, "UTF-16LE");
    QTest::newRow("UTF-16LE byte order mark alone")
        << QByteArray("\xFF\xFE") << QStringList{} << TextEncoding::Utf16LE
        << encodedLines({sara}, "UTF-16LE");

    // Three hundred and twenty names in UTF-8, with one stray byte in one of
    // them, or a letter cut in half at the very end.
    const QStringList many = repeated(arabicNames, 40);
    QByteArray stray = utf8Lines(many);
    // The offset of 2 is the length of the first letter, so the stray byte falls between two whole
    // letters. It must become a single U+FFFD, with the letters around it intact.
    stray.insert(stray.indexOf(utf8Lines({u"عمر فاروق"_qs})) + 2, '\xE9');
    QStringList strayEntries = many;
    strayEntries[6] = u"ع\uFFFDمر فاروق"_qs;
    QTest::newRow("UTF-8 with a stray byte")
        << stray << strayEntries << TextEncoding::Utf8 << utf8Lines({sara});
    // Seven bytes are three whole letters and the first byte of the fourth. That lone byte reads
    // as one U+FFFD, and as the line has no end, the append starts with CR LF.
    QByteArray cut = utf8Lines(many) + fatima.toUtf8().first(7);
    QTest::newRow("UTF-8 ending in half a letter")
        << cut << many + QStringList{u"فاط\uFFFD"_qs} << TextEncoding::Utf8
        << "\r\n" + utf8Lines({sara});
    // The mark settles the encoding here, although one damaged byte stands against just four
    // letters. It must not show up as part of the first name.
    QByteArray damagedBom = "\xEF\xBB\xBF" + utf8Lines({sara}) + "\xFF\r\n";
    QTest::newRow("UTF-8 byte order mark, then damage")
        << damagedBom << QStringList{sara, u"\uFFFD"_qs} << TextEncoding::Utf8 << utf8Lines({sara});
    QTest::newRow("Persian names in Windows-1256")
        << encodedLines(repeated(persianNames, 5), "windows-1256") << repeated(persianNames, 5)
        << TextEncoding::Windows1256 << encodedLines({sara}, "windows-1256");
}

void TestNamesFileFaults::unicodeFilesReadAndAppend()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, appended);

    QTemporaryDir dir;
    const QString path = names::namesFilePath(dir.path());
    writeBytes(path, file);
    names::LoadedNames loaded = names::loadNamesFile(path);
    QCOMPARE(loaded.entries.toStringList(), entries);
    QCOMPARE(loaded.state.encoding, encoding);
    QCOMPARE(names::parsePackedNames(file, 7).toStringList(), entries);

    QCOMPARE(names::appendNames(path, {sara}, loaded.state), AppendResult::Saved);
    // Compared as hex so that a failure shows the bytes themselves; UTF-16 and damaged text would
    // be hard to read otherwise.
    QCOMPARE(readBytes(path).toHex(' '), (file + appended).toHex(' '));
    // Judged afresh, without what the start learnt, the same bytes go in.
    writeBytes(path, file);
    // appendName takes no state, so it has to work out the encoding and the missing line end from
    // the file alone.
    QCOMPARE(names::appendName(path, sara), AppendResult::Saved);
    QCOMPARE(readBytes(path).toHex(' '), (file + appended).toHex(' '));
    QCOMPARE(names::loadNames(path), entries << sara);
}

void TestNamesFileFaults::encodingRule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");

    const QByteArray elevenLetters = u"أحمد سارة نور"_qs.toUtf8(); // 11 letters beyond ASCII
    QTest::newRow("one damaged byte among eleven letters")
        << elevenLetters + "\xE9" << TextEncoding::Utf8;
    QTest::newRow("two damaged bytes among eleven letters")
        << elevenLetters + "\xE9\xE9" << TextEncoding::Windows1256;
    // A leading byte with nothing after it counts as one fault, like the single stray byte in the
    // first row.
    QTest::newRow("a cut letter among eleven") << elevenLetters + "\xD8" << TextEncoding::Utf8;
    QTest::newRow("ASCII with one byte beyond")
        << QByteArray("Caf\xE9") << TextEncoding::Windows1256;
    // The word's bytes are 98 E6 8D 98. The last three happen to form one valid UTF-8 character
    // and the first is stray, so one good character against one fault is not enough for UTF-8.
    QTest::newRow("a Persian word that is mostly UTF-8 by chance")
        << encodedLines({u"کوچک"_qs}, "windows-1256") << TextEncoding::Windows1256;
    QTest::newRow("Arabic names in Windows-1256")
        << encodedLines(repeated(arabicNames, 50), "windows-1256") << TextEncoding::Windows1256;
    QTest::newRow("Persian names in Windows-1256")
        << encodedLines(repeated(persianNames, 50), "windows-1256") << TextEncoding::Windows1256;
    // Here the mark after each word joins its last letter into a valid two-byte pair: CF A1, C9 BF
    // and D1 BA. The other eight letters remain faults, which outweigh those three pairs.
    QTest::newRow("Windows-1256 punctuation after letters")
        << encodedLines({u"أحمد، سارة؟ نور؛"_qs}, "windows-1256") << TextEncoding::Windows1256;
    // Nothing in ASCII or in an empty file tells the encodings apart, so Windows-1256 is the
    // default that later Arabic names are written in.
    QTest::newRow("ASCII only") << QByteArray("Ali\r\n") << TextEncoding::Windows1256;
    QTest::newRow("empty") << QByteArray() << TextEncoding::Windows1256;
}

void TestNamesFileFaults::encodingRule()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QCOMPARE(names::fileTextEncoding(bytes), encoding);
}

// Starts the tests with a QCoreApplication and no GUI, so no display is needed. The moc file
// included after it is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestNamesFileFaults)
#include "tst_names_file_faults.moc"
