// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The names program's start as the user gets it, with its names file read from
// the folder given as the only argument; exits at the main window's first
// paint, which must already show the list's first name.
#include "bench/support/startup.h"
#include "names/main_window.h"
#include "names/program_start.h"
#include "toolkit/list/rows_view.h"

int main(int argc, char *argv[])
{
    if (argc != 2) {
        return 2;
    }
    names::StartOptions options;
    options.folder = QString::fromLocal8Bit(argv[1]);
    options.beforeLoad = [](names::MainWindow &form) {
        benchsupport::exitAtFirstPaint(&form, [&form] {
            const toolkit::RowsView *list = form.namesList.view();
            return form.namesList.count() == 0 || (list->isVisible() && list->rowAt(0) == 0);
        });
    };
    // The folder is the probe's own argument, not one of the program's.
    names::runProgram(1, argv, options);
}
