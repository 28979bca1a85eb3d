/*
 * Starts the number form and runs the event loop, giving back the exit status. A command-line mode
 * or a missing desktop returns early, before any QApplication exists.
 */
#include "number_draw/program_start.h"

#include "common/desktop_check.h"
#include "common/draw_command_line.h"
#include "common/program.h"
#include "number_draw/form1.h"

#include <QApplication>

#include <optional>

namespace number_draw {

int runProgram(int argc, char **argv, const std::function<void(Form1 &)> &afterShow)
{
    const common::DrawCommandLine commandLine =
        common::parseDrawCommandLine(common::commandLineArguments(argc, argv));
    if (const std::optional<int> status =
            common::runCommandLineMode(commandLine, QStringLiteral("number"))) {
        return *status;
    }

    if (!common::hasGraphicalDesktop(argc, argv)) {
        return common::reportNoGraphicalDesktop();
    }
    QApplication app(argc, argv);
    common::setUpApplication(app, QStringLiteral("number"));
    common::RunRecord record(commandLine, common::programFolder());
    // Declared after record and app, so it is destroyed before them and the services it was given
    // outlive it.
    Form1 form(record.services());
    record.tellAtProgramEnd(&form);
    form.load();
    form.showForm();
    if (afterShow) {
        afterShow(form);
    }
    return app.exec();
}

} // namespace number_draw
