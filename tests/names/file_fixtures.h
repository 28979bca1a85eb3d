// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_NAMES_FILE_FIXTURES_H
#define TESTS_NAMES_FILE_FIXTURES_H

#include <QByteArray>
#include <QString>

namespace fixtures {

void writeBytes(const QString &path, const QByteArray &bytes);
QByteArray readBytes(const QString &path);

// Makes a file unwritable for as long as it lives, also for root (which
// ignores permission bits): through the immutable flag where the file system
// has one. isReadOnly() tells whether that worked.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool isReadOnly() const { return m_readOnly; }

private:
    QString m_path;
    bool m_immutable = false;
    bool m_readOnly = false;
};

} // namespace fixtures

#endif
