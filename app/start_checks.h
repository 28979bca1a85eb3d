// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef APP_START_CHECKS_H
#define APP_START_CHECKS_H

#include <QString>

#include <optional>

namespace app {

// What the operator is told when no installed font has the Arabic letters:
// every caption, name and digit would be a box. Arabic, then English.
std::optional<QString> missingArabicFont();

// What the operator is told when the system's crypto library cannot be
// loaded: every draw is recorded with hashes of its seed and its list, and
// --verify checks them, so that nothing can be drawn or checked without it.
// One text for the message box, one line for standard error. Loads the
// library when it is there, as the first hash would.
struct MissingLibrary
{
    QString shown;
    QString logged;
};
std::optional<MissingLibrary> missingCryptoLibrary();

// Ends a program that cannot be used here, before any of its windows: the
// reason on standard error after the program's name (`logged`), and in a
// message box for whoever started it from the desktop (`shown`), then the
// end sequence with status 1.
[[noreturn]] void refuseToStart(const QString &program, const QString &shown,
                                const QString &logged);

} // namespace app

#endif
