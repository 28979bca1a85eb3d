// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_NAMES_FILE_NAMES_FILE_STATE_H
#define NAMES_NAMES_FILE_NAMES_FILE_STATE_H

#include "names/names_file/names_file.h"
#include "names/names_file/piece_scan.h"

#include <limits>
#include <vector>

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

// The pieces a file was read in, each apart from the others, and what the
// look at each found.
struct PiecesLooked
{
    std::vector<qsizetype> starts; // where each begins; the last ends at the end
    std::vector<PieceLook> looks;
};

// Reads an open file from its start into the bytes, as many as they have room
// for, in pieces at once: the copy from the system's cache is most of a large
// file's read, and it is done by as many threads as are worth it, each
// looking at what it reads as it goes. Returns how many bytes were read from
// the start before the end of the file or a fault; only when it read them
// all does `looked` tell what the pieces hold. pieceCount 0 takes as many as
// are worth it.
qsizetype readInPieces(int fd, QByteArray &bytes, PiecesLooked &looked, qsizetype pieceCount = 0);

// Asks the system for large pages for the bytes' room, where it has them, for
// the read at the program's start: a page each two mebibytes instead of each
// four kibibytes takes most of a large file's start on two processors.
void takeLargePages(QByteArray &bytes);

// The encoding of the whole file by the rule of fileTextEncoding(), from the
// looks at its pieces.
TextEncoding judgeEncoding(QByteArrayView bytes, const PiecesLooked &looked);

// parseNamesFile() of bytes that readInPieces() read whole.
ParsedNames parseNamesFile(QByteArray bytes, const PiecesLooked &looked);

} // namespace names

#endif
