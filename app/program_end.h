// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef APP_PROGRAM_END_H
#define APP_PROGRAM_END_H

#include <functional>

namespace app {

// What either program does before its process ends, in this order: the names
// and rows still pending written (and a failure told), then the sound stopped
// within a time limit, then the door by which a second copy finds this one
// closed (last, so that a copy started while the end is under way is still
// sent to this one). A step left empty has nothing to do in that program.
struct EndSteps
{
    std::function<void()> finishRecord;
    std::function<void()> stopSound;
    // Left out by the ends of tests and benchmarks, which open no door.
    std::function<void()> closeDoor = {};
};

// The one end of both programs, for every way out (the toolkit's endProgram
// comes here once the start has set it up, and so does --verify): the steps,
// then the process exits with the status without unwinding, so that no
// handler further up the stack (a noise loop, an event pump) runs on and no
// window is torn down half-way.
[[noreturn]] void endProcess(const EndSteps &steps, int status);

// Makes endProcess with these steps what the toolkit's endProgram does. The
// steps must outlive the program's run.
void endThrough(const EndSteps &steps);

} // namespace app

#endif
