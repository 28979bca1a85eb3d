// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The least text a window can show: a bare maximized window with one label of
// Arabic text in the toolkit's own font, no program logic. Any window that
// shows Arabic text starts at least this late.
#include "bench/support/startup.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    auto *label = new QLabel(QStringLiteral("مبروك للفائز"), &window);
    label->setGeometry(100, 100, 600, 100);
    benchsupport::exitAtFirstPaint(&window);
    window.showMaximized();
    return app.exec();
}
