// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_PROGRAM_END_H
#define TOOLKIT_PROGRAM_END_H

#include <functional>

namespace toolkit {

// Handles all pending events, then returns. Does nothing once the program is
// ending, so that a loop around it stops at once.
void doEvents();

// Ends the program at once, from any handler and inside any event pump: no
// further handler runs and no loop goes on. Every way out comes here: the
// exit picture, "خروج", the last window closed, the desktop's own quit.
void endProgram(int status = 0);
bool isProgramEnding();

// What ending does, set by the program's start (its one end sequence) and by
// a test that must outlive the end; until one is set, the process just exits
// with the status. Setting one makes the program not ending again.
using EndSequence = std::function<void(int status)>;
void setEndSequence(EndSequence sequence);

} // namespace toolkit

#endif
