#include "record/durable_append.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace record {

namespace {

bool writeAll(int fd, QByteArrayView bytes, const DiskCalls &calls)
{
    const char *next = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written =
            calls.write ? calls.write(fd, next, left) : qint64(::write(fd, next, size_t(left)));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

bool flush(int fd, const DiskCalls &calls)
{
    return calls.flush ? calls.flush(fd) : ::fdatasync(fd) == 0;
}

} // namespace

bool appendDurably(int fd, QByteArrayView bytes, qint64 oldLength, const DiskCalls &calls)
{
    if (writeAll(fd, bytes, calls) && flush(fd, calls)) {
        return true;
    }
    if (::ftruncate(fd, off_t(oldLength)) == 0) {
        ::fdatasync(fd);
    }
    return false;
}

void flushFolderOf(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace record
