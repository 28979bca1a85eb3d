#include "common/program.h"
#include "name_draw/form1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    common::setUpApplication(app, QStringLiteral("names"));
    name_draw::Form1 form;
    form.load();
    return app.exec();
}
