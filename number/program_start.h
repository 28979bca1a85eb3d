// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NUMBER_PROGRAM_START_H
#define NUMBER_PROGRAM_START_H

#include <functional>

namespace number {

class NumberWindow;

// The program from main() on: the toolkit, the number window's Load and show,
// then the event loop until the program ends; it never returns. The
// benchmark's probe hooks in after the show, so that it measures the program
// as the user starts it.
[[noreturn]] void runProgram(int argc, char **argv,
                             const std::function<void(NumberWindow &)> &afterShow = {});

} // namespace number

#endif
