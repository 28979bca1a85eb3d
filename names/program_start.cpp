#include "names/program_start.h"

#include "platform/display.h"
#include "app/command_line.h"
#include "app/application.h"
#include "names/codec_check.h"
#include "names/main_window.h"
#include "names/names_file/names_file.h"
#include "names/names_file/names_load.h"
#include "names/sound/sound_thread.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

#ifdef DRAW_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>

namespace names {
namespace {

std::optional<values::PackedTexts> namesBeside(const QString &folder)
{
    const QString path = namesFilePath(folder);
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    return loadPackedNames(path);
}

} // namespace

int runProgram(int argc, char **argv, const StartOptions &options)
{
    const app::DrawCommandLine commandLine =
        app::parseDrawCommandLine(app::commandLineArguments(argc, argv));
    if (const std::optional<int> status =
            app::runCommandLineMode(commandLine, QStringLiteral("names"), namesBeside)) {
        return *status;
    }

    if (!platform::hasGraphicalDesktop(argc, argv)) {
        return platform::reportNoGraphicalDesktop();
    }
    // The toolkit takes the first thread that reaches it for the main thread:
    // that must be this one, not the names file's reader.
    QThread::currentThread();

    // The toolkit's own start takes a good share of the time to the first
    // paint without touching the names file or the fonts, so both begin on
    // threads of their own first: the read of the names file, and the loading
    // of the font configuration, which the first text would otherwise wait for.
#ifdef DRAW_HAS_FONTCONFIG
    auto fontConfiguration = std::async(std::launch::async, [] { FcInit(); });
#endif
    const QString folder =
        options.folder.isNull() ? app::runningProgramFolder() : options.folder;
    std::optional<NamesLoad> names;
    if (!folder.isEmpty()) {
        names.emplace(namesFilePath(folder));
    }

    QApplication app(argc, argv);
    app::setUpApplication(app, QStringLiteral("names"));
#ifdef DRAW_HAS_FONTCONFIG
    // Loaded once: the toolkit would load it a second time rather than wait.
    fontConfiguration.wait();
#endif
    if (const std::optional<MissingCodec> missing = missingCodec(NamesFileCodec)) {
        // Read without it, every Arabic name would come out garbled.
        std::fprintf(stderr, "names: %s\n", qPrintable(missing->logged));
        QMessageBox::critical(nullptr, QString(), missing->shown);
        return 1;
    }

    app::RunRecord record(commandLine,
                             options.folder.isNull() ? app::programFolder() : options.folder);

    int status = 0;
    {
        Form1Services services;
        services.folder = options.folder;
        services.namesLoad = names ? &*names : nullptr;
        services.draws = record.services();
        Form1 form(services);
        record.tellAtProgramEnd(&form);
        if (options.beforeLoad) {
            options.beforeLoad(form);
        }
        form.load();
        status = app.exec();
    }
    // A sound thread still waiting for a stuck sound server would keep the
    // toolkit's sound objects busy while the process tears them down.
    if (!sound_thread::finish(1000)) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace names
