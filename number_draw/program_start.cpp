#include "number_draw/program_start.h"

#include "common/desktop_check.h"
#include "common/program.h"
#include "number_draw/form1.h"

#include <QApplication>

namespace number_draw {

int runProgram(int argc, char **argv, const std::function<void(Form1 &)> &afterShow)
{
    if (!common::hasGraphicalDesktop(argc, argv)) {
        return common::reportNoGraphicalDesktop();
    }
    QApplication app(argc, argv);
    common::setUpApplication(app, QStringLiteral("number"));
    Form1 form;
    form.load();
    form.showForm();
    if (afterShow) {
        afterShow(form);
    }
    return app.exec();
}

} // namespace number_draw
