#include "number/program_start.h"

#include "platform/display.h"
#include "app/command_line.h"
#include "app/application.h"
#include "number/number_window.h"

#include <QApplication>

#include <optional>

namespace number {

int runProgram(int argc, char **argv, const std::function<void(Form1 &)> &afterShow)
{
    const app::DrawCommandLine commandLine =
        app::parseDrawCommandLine(app::commandLineArguments(argc, argv));
    if (const std::optional<int> status =
            app::runCommandLineMode(commandLine, QStringLiteral("number"))) {
        return *status;
    }

    if (!platform::hasGraphicalDesktop(argc, argv)) {
        return platform::reportNoGraphicalDesktop();
    }
    QApplication app(argc, argv);
    app::setUpApplication(app, QStringLiteral("number"));
    app::RunRecord record(commandLine, app::programFolder());
    Form1 form(record.services());
    record.tellAtProgramEnd(&form);
    form.load();
    form.showForm();
    if (afterShow) {
        afterShow(form);
    }
    return app.exec();
}

} // namespace number
