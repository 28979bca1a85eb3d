// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "number/program_start.h"

#include "app/application.h"
#include "app/command_line.h"
#include "app/one_copy.h"
#include "app/program_end.h"
#include "app/run_record.h"
#include "app/start_checks.h"
#include "names/names_file/names_beside.h"
#include "number/number_window.h"
#include "platform/display.h"
#include "toolkit/message_box.h"
#include "toolkit/program_end.h"
#include "values/random_source.h"

#include <QApplication>

#include <cstdio>
#include <optional>

namespace number {

// Carries one run from the command line to its exit status. The early checks come first, each able
// to end the run before there is a window: a command-line mode, no desktop, a missing font,
// another copy at work. After them come the record, the random source and the message box, which
// the window is built on, and one set of end steps serves the exit from the event loop and the
// other ways out.
void runProgram(int argc, char **argv, const std::function<void(NumberWindow &)> &afterShow)
{
    const app::DrawCommandLine commandLine = app::parseDrawCommandLine(argc, argv);
    // Tried before a QApplication exists, so a run that gets its status here needs no display.
    if (const std::optional<int> status =
            app::runCommandLineMode(commandLine, QStringLiteral("number"), names::namesBeside)) {
        app::endProcess({}, *status);
    }

    if (!platform::hasGraphicalDesktop(argc, argv)) {
        app::endProcess({}, platform::reportNoGraphicalDesktop());
    }
    QApplication application(argc, argv);
    app::setUpApplication(application, QStringLiteral("number"),
                          commandLine.witnessed ? app::FirstHash::AtStart
                                                : app::FirstHash::AtFirstDraw);
    if (const std::optional<QString> missing = app::missingArabicFont()) {
        app::refuseToStart(QStringLiteral("number"), *missing, *missing);
    }
    const QString folder = app::programFolder();
    app::layOutProgramFolder(QStringLiteral("number"), folder);
    app::OneCopy oneCopy(QStringLiteral("number"), folder);
    if (oneCopy.anotherRuns()) {
        std::fputs("number: already running for this folder; its window is brought to the front\n",
                   stderr);
        app::endProcess({}, 0);
    }
    app::RunRecord record(commandLine, folder);
    values::StdRandomSource random;
    toolkit::ModalMessageBox messages;
    NumberWindow window({random, messages, record.seeds(), record.recorder(), toolkit::doEvents,
                         record.witnessed()});

    // The witnessed draw is finished before the record is. The steps hold window, record, messages
    // and oneCopy by reference, so these locals must stay alive until the process ends.
    const app::EndSteps end{[&] {
                                window.finishWitnessedDraw();
                                record.finish(messages, &window);
                            },
                            {},
                            [&oneCopy] { oneCopy.close(); }};
    // Handed over before load() and showForm(), so that the steps are already in place if the
    // program ends during either.
    app::endThrough(end);
    window.load();
    window.showForm();
    if (afterShow) {
        afterShow(window);
    }
    // The event loop returns only when the desktop asks the program to quit;
    // every other way out ends through the toolkit's endProgram.
    app::endProcess(end, QApplication::exec());
}

} // namespace number
