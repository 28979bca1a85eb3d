#include "name_draw/program_start.h"

#include "common/desktop_check.h"
#include "common/draw_command_line.h"
#include "common/program.h"
#include "name_draw/codec_check.h"
#include "name_draw/form1.h"
#include "name_draw/names_file.h"
#include "name_draw/names_load.h"
#include "name_draw/sound_thread.h"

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

namespace name_draw {
namespace {

std::optional<common::PackedTexts> namesBeside(const QString &folder)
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
    const common::DrawCommandLine commandLine =
        common::parseDrawCommandLine(common::commandLineArguments(argc, argv));
    if (const std::optional<int> status =
            common::runCommandLineMode(commandLine, QStringLiteral("names"), namesBeside)) {
        return *status;
    }

    if (!common::hasGraphicalDesktop(argc, argv)) {
        return common::reportNoGraphicalDesktop();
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
        options.folder.isNull() ? common::runningProgramFolder() : options.folder;
    std::optional<NamesLoad> names;
    if (!folder.isEmpty()) {
        names.emplace(namesFilePath(folder));
    }

    QApplication app(argc, argv);
    common::setUpApplication(app, QStringLiteral("names"));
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

    common::RunRecord record(commandLine,
                             options.folder.isNull() ? common::programFolder() : options.folder);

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

} // namespace name_draw
