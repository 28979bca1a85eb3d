#include "app/command_line.h"

#include "app/application.h"
#include "record/draw_record.h"
#include "record/draw_verify.h"

#include <cstdio>

namespace app {

DrawCommandLine parseDrawCommandLine(const QStringList &arguments)
{
    DrawCommandLine line;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--verify")) {
            line.verify = true;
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
                                      const record::NamesLoader &loadNames)
{
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", line.error.toUtf8().constData());
        return 1;
    }
    if (!line.verify) {
        return std::nullopt;
    }
    const QString file = line.verifyFile.isEmpty() ? record::drawRecordPath(runningProgramFolder())
                                                   : line.verifyFile;
    return record::runVerify(program, file, loadNames);
}

} // namespace app
