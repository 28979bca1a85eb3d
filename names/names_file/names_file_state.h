#ifndef NAMES_NAMES_FILE_NAMES_FILE_STATE_H
#define NAMES_NAMES_FILE_NAMES_FILE_STATE_H

#include "names/names_file/names_file.h"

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

} // namespace names

#endif
