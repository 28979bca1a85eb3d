// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/odd_files.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace testsupport {

// Makes each kind with its own file system call; a path already taken gives false, as does an
// unknown kind.
bool makeOddFile(const QString &path, const QString &kind)
{
    if (kind == QLatin1String("folder")) {
        return QDir().mkdir(path);
    }
    if (kind == QLatin1String("pipe")) {
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    }
    if (kind == QLatin1String("device")) {
        // A symbolic link will do, since making a real device node takes special rights.
        return QFile::link(QStringLiteral("/dev/zero"), path);
    }
    return false;
}

} // namespace testsupport
