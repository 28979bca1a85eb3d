// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The names program through one whole draw over the names file in the folder
// given as the only argument: starts as the user gets it, draws through its
// button, and once the row is in the record prints the moment in the form the
// start-up measurement reads ("first-paint") and exits, so that its peak
// memory covers the start, the draw and the row's write. Each run starts
// without a record.
#include "bench/support/startup.h"
#include "names/draw_window.h"
#include "names/main_window.h"
#include "names/program_start.h"
#include "toolkit/form_ref.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        return 2;
    }
    names::StartOptions options;
    options.folder = QString::fromLocal8Bit(argv[1]);
    const QString record = options.folder + QStringLiteral("/draws.csv");
    const qint64 namesSize = QFileInfo(options.folder + QStringLiteral("/names.txt")).size();
    QFile::remove(record);
    options.beforeLoad = [record, namesSize](names::MainWindow &form) {
        QTimer::singleShot(0, &form, [&form] { form.drawButton.click(); });
        auto *watch = new QTimer(&form);
        QObject::connect(watch, &QTimer::timeout, &form, [&form, record, namesSize] {
            if (toolkit::loadedForm<names::DrawWindow>() || !form.winnerLabel.isVisible()) {
                return;
            }
            // The row holds the whole name, and ends with its line end.
            QFile written(record);
            if (written.size() <= namesSize || !written.open(QIODevice::ReadOnly) ||
                !written.seek(written.size() - 2) || written.read(2) != "\r\n") {
                return;
            }
            benchsupport::reportMomentAndExit();
        });
        watch->start(50);
    };
    // The folder is the probe's own argument, not the program's.
    names::runProgram(1, argv, options);
}
