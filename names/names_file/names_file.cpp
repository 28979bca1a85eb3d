// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/names_file/names_file.h"

#include "names/names_file/names_file_state.h"
#include "names/names_file/text_encoding.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace names {
namespace {

// The line ends of a text that starts at the start of a line, squeezed out in
// place so that the entries lie end to end: no second buffer and no string
// per entry.
struct Squeezed
{
    qsizetype kept = 0;    // the characters left at the front
    QList<qsizetype> ends; // where each entry ends among them
};

Squeezed squeezeEntries(char16_t *chars, qsizetype size)
{
    Squeezed squeezed;
    qsizetype &kept = squeezed.kept;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        if (c == u'\r' || c == u'\n') {
            squeezed.ends.append(kept);
            if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n') {
                ++i;
            }
        } else {
            chars[kept++] = c;
        }
    }
    // The last line without a line end.
    if (kept > (squeezed.ends.isEmpty() ? 0 : squeezed.ends.last())) {
        squeezed.ends.append(kept);
    }
    return squeezed;
}

} // namespace

QString namesFilePath(const QString &folder)
{
    return folder + QStringLiteral("/names.txt");
}

values::PackedTexts packEntries(QString text)
{
    if (text.isEmpty()) {
        return {};
    }
    const Squeezed squeezed =
        squeezeEntries(reinterpret_cast<char16_t *>(text.data()), text.size());
    text.truncate(squeezed.kept);
    return {std::move(text), squeezed.ends};
}

values::PackedTexts parsePackedNames(QByteArrayView bytes, qsizetype pieceCount)
{
    return parseNamesFile(bytes, pieceCount).entries;
}

QStringList parseNames(QByteArrayView bytes)
{
    return parsePackedNames(bytes).toStringList();
}

LoadedNames loadNamesFile(const QString &path)
{
    LoadedNames loaded;
    // Not blocking, so that a pipe without a writer cannot hold the start.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        loaded.unreadable = errno != ENOENT;
        return loaded;
    }
    const record::Descriptor file(fd);
    // Only a plain file is read: a device such as /dev/zero never ends, a pipe
    // may never deliver, and a folder holds no names. A file too large for
    // the list is not read at all.
    struct stat before = {};
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode) || isTooLargeToRead(before.st_size)) {
        loaded.unreadable = true;
        return loaded;
    }
    // Whatever could be read before a fault still counts.
    QByteArray bytes(qsizetype(before.st_size), Qt::Uninitialized);
    // Before the window is up: nothing waits on the pages meanwhile.
    takeLargePages(bytes);
    PiecesLooked looked;
    const qsizetype got = readInPieces(fd, bytes, looked);
    bytes.truncate(got);
    const bool whole = got == before.st_size;
    loaded.unreadable = bytes.isEmpty() && !whole;

    ParsedNames parsed =
        whole ? parseNamesFile(std::move(bytes), looked) : parseNamesFile(std::move(bytes));
    loaded.entries = std::move(parsed.entries);
    if (whole) {
        loaded.state = stateOf(before, parsed.encoding, parsed.needsLineEnd);
    }
    return loaded;
}

values::PackedTexts loadPackedNames(const QString &path)
{
    return loadNamesFile(path).entries;
}

QStringList loadNames(const QString &path)
{
    return loadPackedNames(path).toStringList();
}

QStringList namesInText(const QString &text)
{
    QStringList names = packEntries(text).toStringList();
    names.removeAll(QString());
    return names;
}

} // namespace names
