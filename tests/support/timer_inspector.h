#ifndef TESTS_SUPPORT_TIMER_INSPECTOR_H
#define TESTS_SUPPORT_TIMER_INSPECTOR_H

#include "toolkit/timer.h"

namespace common {

// What the program itself never asks of a timer.
struct TimerInspector
{
    // True while the timer's handler runs (inside an event pump, say).
    static bool isRunningHandler(const Timer &timer) { return timer.m_inHandler; }
};

} // namespace common

#endif
