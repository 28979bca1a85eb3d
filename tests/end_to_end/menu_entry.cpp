// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/end_to_end/menu_entry.h"

#include <QFile>

namespace end_to_end {

namespace {

// Looks up one key in a desktop entry file and, separately, cuts a command line into its words. A
// file that cannot be opened reads as no bytes, so entryValue gives the same empty string for it
// as for an absent key. execArguments takes text, not a path: an Exec value goes through
// entryValue first, because the escapes of the file are a layer outside the quoting of the
// command.
QByteArray entryFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString entryValue(const QString &desktopFile, const QString &key)
{
    const QStringList lines = QString::fromUtf8(entryFileBytes(desktopFile)).split('\n');
    bool inEntry = false;
    QString written;
    for (const QString &line : lines) {
        // Each group header sets the flag anew, so the same key in a later group is not taken.
        if (line.startsWith('[')) {
            inEntry = line.trimmed() == QLatin1String("[Desktop Entry]");
        } else if (inEntry && line.startsWith(key + '=')) {
            written = line.mid(key.size() + 1);
            break;
        }
    }
    QString value;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written.at(i);
        // A backslash that ends the value has nothing to escape and stays as it is.
        if (c != '\\' || i + 1 == written.size()) {
            value += c;
            continue;
        }
        const QChar escaped = written.at(++i);
        value += escaped == 's'   ? QChar(' ')
                 : escaped == 'n' ? QChar('\n')
                 : escaped == 't' ? QChar('\t')
                 : escaped == 'r' ? QChar('\r')
                                  : escaped;
    }
    return value;
}

QStringList execArguments(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted && c == '\\' && i + 1 < exec.size()) {
            current += exec.at(++i);
        } else if (c == '"') {
            quoted = !quoted;
            // Remembers that quotes were seen, so that "" gives an empty argument instead of none.
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any || !current.isEmpty()) {
                arguments.append(current);
            }
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty()) {
        arguments.append(current);
    }
    // Field codes go before %% is folded: %%f is three characters long, stays, and becomes a
    // literal %f. Folded first, it would be dropped as a code.
    arguments.removeIf([](const QString &a) {
        return a.size() == 2 && a.startsWith('%') && a != QLatin1String("%%");
    });
    for (QString &argument : arguments) {
        argument.replace(QLatin1String("%%"), QLatin1String("%"));
    }
    return arguments;
}

} // namespace end_to_end
