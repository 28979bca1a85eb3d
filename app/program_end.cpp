// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "app/program_end.h"

#include "toolkit/program_end.h"

#include <cstdio>
#include <cstdlib>

namespace app {

// Runs whichever end steps are set, in order, then leaves the process; endThrough hands the
// toolkit a closure over a reference to the caller's steps.
void endProcess(const EndSteps &steps, int status)
{
    if (steps.finishRecord) {
        steps.finishRecord();
    }
    if (steps.stopSound) {
        steps.stopSound();
    }
    if (steps.closeDoor) {
        steps.closeDoor();
    }
    // _Exit runs no atexit handlers and need not write out buffered output, so all streams are
    // flushed first.
    std::fflush(nullptr);
    std::_Exit(status);
}

void endThrough(const EndSteps &steps)
{
    toolkit::setEndSequence([&steps](int status) { endProcess(steps, status); });
}

} // namespace app
