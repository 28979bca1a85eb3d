// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/names/file_fixtures.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace fixtures {
namespace {

// Writes and reads whole fixture files, and holds a file unwritable for the life of a
// ReadOnlyFile. That class first takes away the write permissions, then probes with isWritable,
// and only if the file still opens for writing turns to setImmutable, which changes one inode flag
// on Linux and returns false elsewhere. A last probe decides what isReadOnly() reports.
bool setImmutable(const QString &path, bool on)
{
#ifndef Q_OS_LINUX
    Q_UNUSED(path);
    Q_UNUSED(on);
    return false;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
#endif
}

bool isWritable(const QString &path)
{
    QFile file(path);
    // Append keeps the probe from truncating the file when the open succeeds.
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

} // namespace

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        // qFatal ends the test program, so no test goes on with a missing or short fixture.
        qFatal("cannot write the fixture %s", qPrintable(path));
    }
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(path));
    }
    return file.readAll();
}

ReadOnlyFile::ReadOnlyFile(const QString &path) : m_path(path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (isWritable(path)) {
        m_immutable = setImmutable(path, true);
    }
    m_readOnly = !isWritable(path);
}

ReadOnlyFile::~ReadOnlyFile()
{
    // The flag has to go first: permissions of an immutable file cannot be changed.
    if (m_immutable) {
        setImmutable(m_path, false);
    }
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace fixtures
