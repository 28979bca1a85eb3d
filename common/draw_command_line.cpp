/*
 * Reads the program's options, runs the record check when asked, and otherwise keeps the seed
 * source and the recorder for the run. parseDrawCommandLine fills a DrawCommandLine;
 * runCommandLineMode turns it into an exit status or lets the program go on; RunRecord takes the
 * same struct to pick its seeds.
 */
#include "common/draw_command_line.h"

#include "common/draw_record.h"
#include "common/draw_verify.h"
#include "common/program.h"

#include <cstdio>

namespace common {

DrawCommandLine parseDrawCommandLine(const QStringList &arguments)
{
    DrawCommandLine line;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--verify")) {
            line.verify = true;
            // A next argument that starts with a dash is not taken as the file, so --verify
            // --public-seed x sets both options and leaves verifyFile empty.
            if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(u'-')) {
                line.verifyFile = arguments.at(++i);
            }
        } else if (argument == QLatin1String("--public-seed")) {
            if (i + 1 >= arguments.size()) {
                line.error = QStringLiteral("الخيار --public-seed يحتاج إلى نص بعده\n"
                                            "--public-seed needs a text after it");
                return line;
            }
            line.publicSeed = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--public-seed="))) {
            // sizeof counts the closing zero, hence 15 - 1 = 14 characters skipped. Nothing after
            // the equals sign still sets publicSeed, to an empty text.
            line.publicSeed = argument.mid(qsizetype(sizeof("--public-seed=") - 1));
        }
    }
    return line;
}

QStringList commandLineArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

std::optional<int> runCommandLineMode(const DrawCommandLine &line, const QString &program,
                                      const NamesLoader &loadNames)
{
    // Tested before verify, so a mistake ends the program with status 1 even when --verify was
    // given too.
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", line.error.toUtf8().constData());
        return 1;
    }
    if (!line.verify) {
        return std::nullopt;
    }
    const QString file =
        line.verifyFile.isEmpty() ? drawRecordPath(runningProgramFolder()) : line.verifyFile;
    return runVerify(program, file, loadNames);
}

RunRecord::RunRecord(const DrawCommandLine &line, const QString &folder)
    : m_recorder(drawRecordPath(folder))
{
    if (line.publicSeed) {
        m_publicSeeds.emplace(*line.publicSeed);
    }
}

DrawServices RunRecord::services()
{
    DrawSeedSource *seeds = &m_systemSeeds;
    if (m_publicSeeds) {
        seeds = &*m_publicSeeds;
    }
    // Both pointers lead to members, so this object must outlive whoever uses the services.
    return {seeds, &m_recorder};
}

void RunRecord::tellAtProgramEnd(QWidget *window)
{
    setAtProgramEnd([this, window] {
        m_recorder.flush();
        m_recorder.tellFailure(m_messages, window);
    });
}

} // namespace common
