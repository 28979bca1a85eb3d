#ifndef COMMON_FOLDER_FLUSH_H
#define COMMON_FOLDER_FLUSH_H

#include <QString>

namespace common {

// A file just made is only on the disk for good once its folder is: flushes
// the folder that holds the file at path. Nothing is told when it fails.
void flushFolderOf(const QString &path);

} // namespace common

#endif
