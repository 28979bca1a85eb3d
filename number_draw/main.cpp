#include "common/program.h"
#include "number_draw/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    common::setUpApplication(app, QStringLiteral("number"));
    number_draw::Form1 form;
    form.load();
    form.showForm();
    return app.exec();
}
