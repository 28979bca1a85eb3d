// The number program through one whole draw: starts, draws with the noise, and
// when the draw has ended prints the moment in the form the start-up
// measurement reads ("first-paint"), then exits, so that its peak memory
// covers a whole draw.
#include "bench/support/startup.h"
#include "number/number_window.h"
#include "number/program_start.h"
#include "tests/support/timer_inspector.h"

#include <QTimer>

int main(int argc, char *argv[])
{
    return number::runProgram(argc, argv, [](number::Form1 &form) {
        form.Text1.setText(QStringLiteral("100000000"));
        QTimer::singleShot(0, &form, [&form] { form.Command1.click(); });
        auto *watch = new QTimer(&form);
        QObject::connect(watch, &QTimer::timeout, &form, [&form] {
            if (form.Label2.caption().isEmpty() || form.Timer1.isEnabled() ||
                common::TimerInspector::isRunningHandler(form.Timer2)) {
                return;
            }
            benchsupport::reportMomentAndExit();
        });
        watch->start(20);
    });
}
