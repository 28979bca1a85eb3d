// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef RECORD_DURABLE_APPEND_H
#define RECORD_DURABLE_APPEND_H

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace record {

// The two calls of an append that reach the disk, for a test to make the disk
// fail part-way and for a benchmark to time the flush. Each left empty is the
// system's own: write(2) and fdatasync(2).
struct DiskCalls
{
    std::function<qint64(int fd, const char *bytes, qint64 size)> write;
    std::function<bool(int fd)> flush;
};

// Writes the bytes at the end of the file open for appending on fd, which was
// oldLength long, and flushes them to the disk. A disk that fills up part-way,
// or a flush that fails, would leave the bytes written so far at the end: they
// are cut off again, so that the file is exactly as it was. True when all of
// the bytes are written and flushed.
bool appendDurably(int fd, QByteArrayView bytes, qint64 oldLength, const DiskCalls &calls = {});

// The same append for bytes that come in pieces, so that a row of hundreds of
// megabytes is never made whole: they are gathered into large writes as they
// come, and flushed, or cut off again, at the end.
class DurableAppend
{
public:
    DurableAppend(int fd, qint64 oldLength, DiskCalls calls = {});
    DurableAppend(const DurableAppend &) = delete;
    DurableAppend &operator=(const DurableAppend &) = delete;

    // After a write has failed, what comes is let go.
    void add(QByteArrayView bytes);
    // True when every byte added is written and flushed; otherwise the file
    // is cut back to its old length.
    bool finish();
    // Lets the bytes go instead: what was written of them is cut off again.
    void abandon();
    qint64 added() const { return m_added; }

private:
    void writeOut(QByteArrayView bytes);
    void cutBack();

    int m_fd;
    qint64 m_oldLength;
    DiskCalls m_calls;
    QByteArray m_gathered;
    qint64 m_added = 0;
    // Sent to the file so far, whether written or not.
    qint64 m_sent = 0;
    bool m_failed = false;
};

// An open file's descriptor, closed when it goes (and with it any lock on
// it), unless it was closed already.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int fd() const { return m_fd; }
    // True when nothing was open or the close went well.
    bool close();

private:
    int m_fd;
};

// Takes the exclusive lock of the open file (flock), which every writer of
// the file takes around its append, waiting at most timeoutMs for another
// holder; false when it could not be had. Closing the file lets it go.
bool lockExclusively(int fd, int timeoutMs);

// A file just made is only on the disk for good once its folder is: flushes
// the folder that holds the file at path. Nothing is told when it fails.
void flushFolderOf(const QString &path);

} // namespace record

#endif
