// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/names_file/names_file.h"
#include "names/names_file/names_file_state.h"
#include "names/names_file/text_encoding.h"
#include "record/durable_append.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace names {
namespace {

struct FileEnd
{
    TextEncoding encoding = TextEncoding::Windows1256;
    bool needsLineEnd = false;
    bool byteOrderMarkFirst = false;
};

// A file with nothing in it yet, made now or left empty, has no encoding to
// keep: it is begun as UTF-8 with a byte order mark, which the desktop's
// editors take for UTF-8 at once, and which holds any name.
constexpr FileEnd NewFile{TextEncoding::Utf8, false, true};

// Reads the whole file again, as the start does, when what was known of it no
// longer holds. Nothing when it cannot be read, or is no longer the file that
// is being appended to.
std::optional<FileEnd> judgeAfresh(const QByteArray &path, const struct stat &appending)
{
    if (appending.st_size == 0) {
        return NewFile;
    }
    const record::Descriptor file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat reading = {};
    // A file that changes size while it is judged, or one too large to be
    // read at all, is not appended to: its end is not known.
    if (file.fd() < 0 || ::fstat(file.fd(), &reading) != 0 || reading.st_dev != appending.st_dev ||
        reading.st_ino != appending.st_ino || reading.st_size != appending.st_size ||
        isTooLargeToRead(reading.st_size)) {
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(reading.st_size), Qt::Uninitialized);
    PiecesLooked looked;
    if (readInPieces(file.fd(), bytes, looked) != bytes.size()) {
        return std::nullopt;
    }
    const TextEncoding encoding = judgeEncoding(bytes, looked);
    return FileEnd{encoding, needsLineEnd(bytes, encoding), false};
}

} // namespace

std::optional<QByteArray> bytesToAppend(const QStringList &names, TextEncoding encoding,
                                        bool lineEndFirst)
{
    const QString lineEnd = QStringLiteral("\r\n");
    // Otherwise the first name would join the last line and the two would be
    // read as one entry at the next start.
    QString text = lineEndFirst ? lineEnd : QString();
    for (const QString &name : names) {
        text += name;
        text += lineEnd;
    }
    return encodeText(text, encoding);
}

namespace {

constexpr int NamesLockWaitMs = 2000;

} // namespace

AppendResult appendNames(const QString &path, const QStringList &names, NamesFileState &state,
                         const AppendCalls &calls)
{
    if (names.isEmpty()) {
        return AppendResult::Saved;
    }
    const QByteArray nativePath = QFile::encodeName(path);

    // Anything but a plain file is refused before it is opened: opening a pipe
    // or a device may wait for ever or do something of its own.
    struct stat before = {};
    const bool exists = ::stat(nativePath.constData(), &before) == 0;
    if (exists ? !S_ISREG(before.st_mode) : errno != ENOENT) {
        return AppendResult::WriteFailed;
    }
    // A name that a new file cannot hold must not leave an empty file behind.
    if (!exists && !bytesToAppend(names, NewFile.encoding, false)) {
        return AppendResult::CannotEncode;
    }

    // Not blocking, should the plain file have become a pipe in the meantime.
    const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | (exists ? 0 : O_CREAT);
    record::Descriptor file(::open(nativePath.constData(), flags, 0666));
    struct stat opened = {};
    if (file.fd() < 0 || ::fstat(file.fd(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        return AppendResult::WriteFailed;
    }
    // The lock that every writer of the file takes: its end is judged, the
    // names written and a failed write cut back while no one else appends.
    // Others hold it for one append only; a holder that never lets go costs
    // the window a bounded wait and a "not saved".
    if (!record::lockExclusively(file.fd(), NamesLockWaitMs) || ::fstat(file.fd(), &opened) != 0) {
        return AppendResult::WriteFailed;
    }

    // Judged under the lock: of two programs that find no file, only the
    // first begins it with a byte order mark.
    std::optional<FileEnd> end;
    if (opened.st_size == 0) {
        end = NewFile;
    } else if (isUnchanged(opened, state)) {
        end = FileEnd{state.encoding, state.needsLineEnd, false};
    } else {
        end = judgeAfresh(nativePath, opened);
    }
    const bool utf16 =
        end && (end->encoding == TextEncoding::Utf16LE || end->encoding == TextEncoding::Utf16BE);
    if (!end || (utf16 && opened.st_size % 2 != 0)) {
        // A UTF-16 file of an odd length has lost a byte: whatever is written
        // after it would read as other characters.
        return AppendResult::WriteFailed;
    }
    std::optional<QByteArray> bytes = bytesToAppend(names, end->encoding, end->needsLineEnd);
    if (!bytes) {
        return AppendResult::CannotEncode;
    }
    if (end->byteOrderMarkFirst) {
        bytes->prepend(Utf8ByteOrderMark);
    }

    // No piece of a name (nor a character cut in half, which would make a
    // UTF-8 file read as another encoding) may stay in the file.
    if (!record::appendDurably(file.fd(), *bytes, opened.st_size, calls)) {
        state.known = false;
        return AppendResult::WriteFailed;
    }
    if (!exists) {
        record::flushFolderOf(path);
    }
    struct stat after = {};
    const bool stated = ::fstat(file.fd(), &after) == 0;
    if (!file.close()) {
        state.known = false;
        return AppendResult::WriteFailed;
    }
    state = stated ? stateOf(after, end->encoding, false) : NamesFileState{};
    return AppendResult::Saved;
}

AppendResult appendName(const QString &path, const QString &name)
{
    NamesFileState unknown;
    return appendNames(path, {name}, unknown);
}

} // namespace names
