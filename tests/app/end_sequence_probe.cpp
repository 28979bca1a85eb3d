// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// A program that ends from a tick deep inside a loop that pumps events, through
// the one end sequence, and prints each step as it runs, so that a test can
// see their order, the status, and that nothing ran after the end.
#include "app/program_end.h"
#include "toolkit/form.h"
#include "toolkit/program_end.h"
#include "toolkit/timer.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const app::EndSteps end{[] { std::printf("rows written\n"); },
                            [] { std::printf("sound stopped\n"); }};
    app::endThrough(end);
    toolkit::Form form;
    form.showForm();
    toolkit::Timer ender(&form, 20, true);
    ender.onTimer([] {
        std::printf("ending\n");
        toolkit::endProgram(3);
        std::printf("after the end\n");
    });
    for (;;) {
        toolkit::doEvents();
        if (toolkit::isProgramEnding()) {
            std::printf("the loop went on after the end\n");
        }
    }
}
