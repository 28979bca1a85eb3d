// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Ends the program from a timer tick deep inside a loop that pumps events,
// and prints what ran, so that a test can see nothing ran after the end.
#include "toolkit/form.h"
#include "toolkit/program_end.h"
#include "toolkit/timer.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    toolkit::Form form;
    form.showForm();
    toolkit::Timer ender(&form, 20, true);
    ender.onTimer([] {
        std::printf("ending\n");
        toolkit::endProgram();
        std::printf("after end\n");
    });
    for (;;) {
        form.setPixel(0, 0, 0);
        toolkit::doEvents();
        if (toolkit::isProgramEnding()) {
            std::printf("loop went on after the end\n");
        }
    }
}
