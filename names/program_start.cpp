// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/program_start.h"

#include "app/application.h"
#include "app/command_line.h"
#include "app/one_copy.h"
#include "app/program_end.h"
#include "app/run_record.h"
#include "app/start_checks.h"
#include "names/codec_check.h"
#include "names/evening_load.h"
#include "names/main_window.h"
#include "names/names_file/names_beside.h"
#include "names/names_file/names_file.h"
#include "names/names_file/names_load.h"
#include "names/program_launcher.h"
#include "names/sound/sound_engine.h"
#include "names/sound/sound_thread.h"
#include "platform/display.h"
#include "toolkit/message_box.h"
#include "values/random_source.h"

#include <QApplication>
#include <QThread>

#ifdef DRAW_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <cstdio>
#include <future>
#include <optional>

namespace names {
namespace {

// How long the end waits for the sound thread to let its sounds go.
constexpr int SoundStopLimitMs = 200;

} // namespace

void runProgram(int argc, char **argv, const StartOptions &options)
{
    const app::DrawCommandLine commandLine = app::parseDrawCommandLine(argc, argv);
    if (const std::optional<int> status =
            app::runCommandLineMode(commandLine, QStringLiteral("names"), namesBeside)) {
        app::endProcess({}, *status);
    }

    if (!platform::hasGraphicalDesktop(argc, argv)) {
        app::endProcess({}, platform::reportNoGraphicalDesktop());
    }
    // The toolkit takes the first thread that reaches it for the main thread:
    // that must be this one, not the names file's reader.
    QThread::currentThread();

    // The toolkit's own start takes a good share of the time to the first
    // paint without touching the fonts, so the loading of the font
    // configuration, which the first text would otherwise wait for, begins
    // on a thread of its own first.
#ifdef DRAW_HAS_FONTCONFIG
    auto fontConfiguration = std::async(std::launch::async, [] { FcInit(); });
#endif
    QApplication application(argc, argv);
    // The read of the names file begins once the toolkit is up, and runs on
    // a thread of its own while the windows are made: a large file's read
    // beside the toolkit's own start would slow both.
    const QString folder = options.folder.isNull() ? app::programFolder() : options.folder;
    const QString installFolder = options.folder.isNull() ? app::installFolder() : options.folder;
    app::layOutProgramFolder(QStringLiteral("names"), folder);
    NamesLoad names(namesFilePath(folder));
    app::setUpApplication(application, QStringLiteral("names"),
                          commandLine.witnessed ? app::FirstHash::AtStart
                                                : app::FirstHash::AtFirstDraw);
#ifdef DRAW_HAS_FONTCONFIG
    // Loaded once: the toolkit would load it a second time rather than wait.
    fontConfiguration.wait();
#endif
    if (const std::optional<MissingCodec> missing = missingCodec(NamesFileCodec)) {
        // Read without it, every Arabic name would come out garbled.
        app::refuseToStart(QStringLiteral("names"), missing->shown, missing->logged);
    }
    if (const std::optional<QString> missing = app::missingArabicFont()) {
        app::refuseToStart(QStringLiteral("names"), *missing, *missing);
    }

    app::OneCopy oneCopy(QStringLiteral("names"), folder);
    if (oneCopy.anotherRuns()) {
        std::fputs("names: already running for this folder; its window is brought to the front\n",
                   stderr);
        app::endProcess({}, 0);
    }
    app::RunRecord record(commandLine, folder);
    // Read beside the names file, for an evening of prizes that goes on.
    std::optional<EveningLoad> evening;
    if (commandLine.evening) {
        evening.emplace(record.recorder().path());
    }
    values::StdRandomSource random;
    DesktopLauncher launcher;
    toolkit::ModalMessageBox messages;
    SoundEngine sound;
    // The main window's font is the toolkit's default too: a line editor
    // lays its empty text out in the default font before it takes its
    // window's, and in any other font that layout loads a face and sorts its
    // fallbacks for nothing.
    QApplication::setFont(MainWindow::windowFont());
    MainWindow window({folder, installFolder, random, launcher, messages, sound, names,
                       record.seeds(), record.recorder(), record.witnessed(),
                       evening ? &*evening : nullptr});

    const app::EndSteps end{[&] {
                                window.finishAppends();
                                window.finishWitnessedDraw();
                                record.finish(messages, &window);
                            },
                            [&sound] {
                                // A sound under way ends at once, then its thread.
                                sound.stopSounds();
                                sound_thread::finish(SoundStopLimitMs);
                            },
                            [&oneCopy] { oneCopy.close(); }};
    app::endThrough(end);
    if (options.beforeLoad) {
        options.beforeLoad(window);
    }
    window.load();
    // The event loop returns only when the desktop asks the program to quit;
    // every other way out ends through the toolkit's endProgram.
    app::endProcess(end, QApplication::exec());
}

} // namespace names
