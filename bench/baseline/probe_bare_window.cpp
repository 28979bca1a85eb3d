// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The baseline window: what Qt alone costs to start and paint a maximized,
// frameless window, in the same build as the programs.
#include "bench/support/startup.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    benchsupport::exitAtFirstPaint(&window);
    window.showMaximized();
    return app.exec();
}
