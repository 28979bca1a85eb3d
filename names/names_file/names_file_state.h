// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_NAMES_FILE_NAMES_FILE_STATE_H
#define NAMES_NAMES_FILE_NAMES_FILE_STATE_H

#include "names/names_file/names_file.h"

#include <limits>

#include <sys/stat.h>

namespace names {

inline qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + qint64(time.tv_nsec);
}

inline NamesFileState stateOf(const struct stat &info, TextEncoding encoding, bool needsLineEnd)
{
    // The time of the last change of any kind, which no one can set back.
    return {true,
            quint64(info.st_dev),
            quint64(info.st_ino),
            qint64(info.st_size),
            nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim),
            encoding,
            needsLineEnd};
}

// Whether the file is still the one the state was taken from, as it was then.
inline bool isUnchanged(const struct stat &info, const NamesFileState &state)
{
    return state.known && quint64(info.st_dev) == state.device &&
           quint64(info.st_ino) == state.inode && qint64(info.st_size) == state.size &&
           nanoseconds(info.st_mtim) == state.modifiedNs &&
           nanoseconds(info.st_ctim) == state.changedNs;
}

// The list keeps 32-bit offsets into a file's bytes, the end of its last line
// among them: a file of up to this size, 4 GiB less one byte, is read, and a
// larger one not at all.
inline constexpr qint64 MostNamesFileBytes = std::numeric_limits<quint32>::max();
constexpr bool isTooLargeToRead(qint64 size)
{
    return size > MostNamesFileBytes;
}

// Reads an open file from its start into the bytes, as many as they have room
// for, in pieces at once: the copy from the system's cache is most of a large
// file's read, and it is done by as many threads as are worth it. Returns how
// many bytes were read from the start before the end of the file or a fault.
qsizetype readInPieces(int fd, QByteArray &bytes);

// The encoding of the whole file by the rule of fileTextEncoding(), judged in
// pieces at once.
TextEncoding judgeEncoding(QByteArrayView bytes);

} // namespace names

#endif
