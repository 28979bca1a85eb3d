// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The number program through one whole draw: starts, draws with the noise, and
// when the draw has ended prints the moment in the form the start-up
// measurement reads ("first-paint"), then exits, so that its peak memory
// covers a whole draw.
#include "bench/support/startup.h"
#include "number/number_window.h"
#include "number/program_start.h"

#include <QTimer>

int main(int argc, char *argv[])
{
    number::runProgram(argc, argv, [](number::NumberWindow &form) {
        form.maximumBox.setText(QStringLiteral("100000000"));
        QTimer::singleShot(0, &form, [&form] { form.chooseButton.click(); });
        auto *watch = new QTimer(&form);
        QObject::connect(watch, &QTimer::timeout, &form, [&form] {
            if (form.resultLabel.caption().isEmpty() || form.tickTimer.isEnabled() ||
                form.noiseTimer.isRunningHandler()) {
                return;
            }
            benchsupport::reportMomentAndExit();
        });
        watch->start(20);
    });
}
