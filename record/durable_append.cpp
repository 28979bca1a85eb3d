// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/durable_append.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace record {

namespace {

bool writeAll(int fd, QByteArrayView bytes, const DiskCalls &calls)
{
    // A write may take only part of the bytes: with 100 to send and 60 taken, next moves on by 60
    // and the loop asks for the other 40.
    const char *next = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written =
            calls.write ? calls.write(fd, next, left) : qint64(::write(fd, next, size_t(left)));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too, since a write that takes nothing would keep this loop going
        // forever.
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
    DurableAppend append(fd, oldLength, calls);
    append.add(bytes);
    return append.finish();
}

DurableAppend::DurableAppend(int fd, qint64 oldLength, DiskCalls calls)
    : m_fd(fd), m_oldLength(oldLength), m_calls(std::move(calls))
{
}

void DurableAppend::add(QByteArrayView bytes)
{
    constexpr qsizetype Gathered = 64 * 1024;
    m_added += bytes.size();
    // With 60000 bytes gathered, a piece of 10000 would pass 65536, so the 60000 go out first and
    // the 10000 start the next batch. A piece of 70000 is written directly, after whatever was
    // gathered, which keeps the bytes in order.
    if (m_gathered.size() + bytes.size() <= Gathered) {
        m_gathered += bytes;
        return;
    }
    writeOut(m_gathered);
    m_gathered.clear();
    if (bytes.size() < Gathered) {
        m_gathered += bytes;
    } else {
        writeOut(bytes);
    }
}

void DurableAppend::writeOut(QByteArrayView bytes)
{
    if (!m_failed && !bytes.isEmpty()) {
        m_failed = !writeAll(m_fd, bytes, m_calls);
        // Counted in full even when the write failed, because part of the bytes may have reached
        // the file and abandon() must then cut them off.
        m_sent += bytes.size();
    }
}

bool DurableAppend::finish()
{
    writeOut(m_gathered);
    m_gathered.clear();
    // After a failed write the flush is skipped and the file goes straight to being cut back.
    if (!m_failed && flush(m_fd, m_calls)) {
        return true;
    }
    m_failed = true;
    cutBack();
    return false;
}

void DurableAppend::abandon()
{
    m_gathered.clear();
    // Bytes gathered and never sent leave nothing to cut off.
    if (m_sent > 0) {
        cutBack();
    }
    m_failed = true;
}

void DurableAppend::cutBack()
{
    if (::ftruncate(m_fd, off_t(m_oldLength)) == 0) {
        ::fdatasync(m_fd);
    }
}

bool Descriptor::close()
{
    const bool closed = m_fd < 0 || ::close(m_fd) == 0;
    // Forgetting the number makes a second close, such as the destructor's, do nothing, so a
    // descriptor reused elsewhere is not closed by mistake.
    m_fd = -1;
    return closed;
}

bool lockExclusively(int fd, int timeoutMs)
{
    // In short steps rather than one blocking call, so that a holder that
    // never lets go costs a bounded wait and not the program.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        // Only a lock held elsewhere or an interrupting signal is worth another try.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        // Checked after the attempt, so a timeout of 0 still tries once.
        if (std::chrono::steady_clock::now() >= giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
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
