// Starts a draw in the number window and, in the middle of its pixel noise,
// ends the program by "خروج" (argument "exit") or by closing the window
// (argument "close"). Prints what it saw, so that a test can tell that the
// end came during the noise and that nothing ran after it.
#include "app/application.h"
#include "number/number_window.h"
#include "tests/support/timer_inspector.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app::setUpApplication(app, QStringLiteral("number"));
    const bool closeWindow = argc > 1 && QByteArray(argv[1]) == "close";
    number::Form1 form;
    form.load();
    form.showForm();
    form.Text1.setText(QStringLiteral("7"));
    QTimer::singleShot(0, &form, [&form] { form.Command1.click(); });
    QTimer::singleShot(600, &form, [&form, closeWindow] {
        std::printf("ending %s the noise\n",
                    common::TimerInspector::isRunningHandler(form.Timer2) ? "during" : "outside");
        std::fflush(stdout);
        if (closeWindow) {
            form.close();
        } else {
            form.Command3.click();
        }
        std::printf("went on after the end\n");
    });
    return app.exec();
}
