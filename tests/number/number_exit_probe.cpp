// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The number program as it starts, with a draw begun in its window; in the
// middle of the pixel noise it is ended by "خروج" (argument "exit") or by
// closing the window (argument "close"). Prints what it saw, so that a test
// can tell that the end came during the noise and that nothing ran after it.
#include "number/number_window.h"
#include "number/program_start.h"

#include <QByteArray>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    const bool closeWindow = argc > 1 && QByteArray(argv[1]) == "close";
    // The probe's own argument is not one of the program's.
    number::runProgram(1, argv, [closeWindow](number::NumberWindow &form) {
        form.maximumBox.setText(QStringLiteral("7"));
        QTimer::singleShot(0, &form, [&form] { form.chooseButton.click(); });
        QTimer::singleShot(600, &form, [&form, closeWindow] {
            std::printf("ending %s the noise\n",
                        form.noiseTimer.isRunningHandler() ? "during" : "outside");
            std::fflush(stdout);
            if (closeWindow) {
                form.close();
            } else {
                form.exitButton.click();
            }
            std::printf("went on after the end\n");
        });
    });
}
