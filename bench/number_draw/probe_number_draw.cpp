// The number program through one whole draw: starts, draws with the noise, and
// when the draw has ended prints the moment in the form the start-up
// measurement reads ("first-paint"), then exits, so that its peak memory
// covers a whole draw.
#include "common/program.h"
#include "number_draw/form1.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    common::setUpApplication(app, QStringLiteral("number"));
    number_draw::Form1 form;
    form.load();
    form.showForm();
    form.Text1.setText(QStringLiteral("100000000"));
    QTimer::singleShot(0, &form, [&form] { form.Command1.click(); });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &form, [&form] {
        if (form.Label2.caption().isEmpty() || form.Timer1.isEnabled() ||
            form.Timer2.isRunningHandler()) {
            return;
        }
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        std::printf("first-paint %lld\n", qint64(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec);
        std::fflush(stdout);
        std::_Exit(0);
    });
    watch.start(20);
    return app.exec();
}
