// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_END_TO_END_SCREEN_READER_CLIENT_H
#define TESTS_END_TO_END_SCREEN_READER_CLIENT_H

#include "tests/end_to_end/desktop.h"

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

namespace end_to_end {

// The accessibility bus that ./test starts beside its own session bus; the
// programs show their controls there, and a test finds them there by role
// and name, as a screen reader does, instead of by place.
bool accessibilityBusAvailable();
// Starts the program on the bus: a program started without it is not read.
void useAccessibilityBus(QProcess &process);

// Where a control of the program's window is on the screen, as the bus tells
// it; an empty box when it is not found. With `byDescription`, `text` is the
// control's description instead of its name.
QRect controlOnScreen(qint64 pid, const QString &role, const QString &text,
                      bool byDescription = false);
// The centre of a control found so, where a person clicks it.
QPoint controlCentre(qint64 pid, const QString &role, const QString &name);

// What a screen reader hears of a control found so: its name, its
// description, whether it is on show and, for a list, its items' names.
struct HeardControl
{
    bool found = false;
    QString name;
    QString description;
    bool showing = false;
    QStringList items;
};
HeardControl controlHeard(qint64 pid, const QString &role, const QString &text,
                          bool byDescription = false);

} // namespace end_to_end

// A Qt Test main for a test that finds the controls through the bus: it skips,
// with a plain message, without the display or without the bus.
#define END_TO_END_MAIN_ON_THE_BUS(TestClass)                                                      \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        const bool ready =                                                                         \
            !qEnvironmentVariableIsEmpty("DISPLAY") && end_to_end::accessibilityBusAvailable();    \
        return end_to_end::runEndToEnd<TestClass>(                                                 \
            argc, argv,                                                                            \
            ready ? nullptr                                                                        \
                  : "SKIP: this test drives the real programs on an X display and finds their "    \
                    "controls through the accessibility bus; DISPLAY or DRAW_ACCESSIBILITY_BUS "   \
                    "is unset. Run it through ./test, which starts both.\n");                      \
    }

#endif
