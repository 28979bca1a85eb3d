// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef APP_COMMAND_LINE_H
#define APP_COMMAND_LINE_H

#include "record/draw_verify.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// The options of either program: --verify [FILE] checks a record and opens no
// window; --public-seed TEXT takes every draw's seed from TEXT; --witnessed
// holds witnessed draws; --evening (names alone) holds an evening of prizes;
// --help and --version print and end. The toolkit's
// own options (-platform, -display, -style, ...) are left to the toolkit;
// anything else is a mistake.
struct DrawCommandLine
{
    bool verify = false;
    QString verifyFile; // empty: draws.csv in the program folder
    std::optional<QString> publicSeed;
    // --witnessed: each draw's seed comes from a secret committed to on the
    // screen before the draw and a value that the hall gives.
    bool witnessed = false;
    // --evening: each winner leaves the later draws of the evening, which the
    // record keeps from one run to the next.
    bool evening = false;
    bool help = false;
    bool version = false;
    // A mistake, in Arabic and English, one line each; the program then
    // prints it with the usage and ends with status 2.
    QString error;
};

// The arguments as the system handed them, before any application object
// exists; a public seed that is empty, not UTF-8 or more than one line is
// refused as a mistake.
DrawCommandLine parseDrawCommandLine(int argc, char **argv);
// The same from arguments already decoded.
DrawCommandLine parseDrawCommandLine(const QStringList &arguments);

// Handles --help, --version, --verify and a mistake in the options, for the
// program: gives the exit status when the program is to end without a window.
std::optional<int> runCommandLineMode(const DrawCommandLine &line, const QString &program,
                                      const record::NamesLoader &loadNames = {});

} // namespace app

#endif
