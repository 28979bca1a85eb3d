// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_PROGRAM_START_H
#define NAMES_PROGRAM_START_H

#include <QString>

#include <functional>

namespace names {

class MainWindow;

// What the start-up benchmark changes in the program's start; left empty, the
// program starts as it does for the user.
struct StartOptions
{
    QString folder; // where names.txt and choose.wav are; null: the program's own folders
    std::function<void(MainWindow &)> beforeLoad;
};

// The program from main() on: the toolkit, the main window and its Load, then
// the event loop until the program ends; it never returns.
[[noreturn]] void runProgram(int argc, char **argv, const StartOptions &options = {});

} // namespace names

#endif
