// The names program's main window as the program starts it, with its names
// file read from the folder given as the only argument; exits at its first
// paint.
#include "bench/support/startup.h"
#include "common/program.h"
#include "name_draw/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    common::setUpApplication(app, QStringLiteral("names"));
    name_draw::Form1Services services;
    services.folder = QString::fromLocal8Bit(argv[1]);
    name_draw::Form1 form(services);
    benchsupport::exitAtFirstPaint(&form);
    form.load();
    return app.exec();
}
