#include "app/command_line.h"

#include "app/application.h"
#include "app/start_checks.h"
#include "record/draw_record.h"
#include "record/draw_verify.h"

#include <QStringDecoder>

#include <cstdio>

namespace app {

namespace {

// The public seed is recorded as UTF-8 and hashed as UTF-8, and a row is one
// line: a text that could not be written back byte for byte, or that would
// break the row's line, would give a seed that the announced text does not.
void checkPublicSeed(DrawCommandLine &line, bool utf8)
{
    if (!line.publicSeed || !line.error.isEmpty()) {
        return;
    }
    const QString &text = *line.publicSeed;
    if (text.isEmpty()) {
        line.error = QStringLiteral("البذرة العلنية فارغة، فيُعرف كل سحب مسبقًا؛ اكتب بعد "
                                    "--public-seed النص المعلن\n"
                                    "the public seed is empty, which makes every draw known in "
                                    "advance: give the announced text after --public-seed");
    } else if (!utf8) {
        line.error = QStringLiteral("البذرة العلنية ليست نصًا بترميز UTF-8\n"
                                    "the public seed is not UTF-8 text");
    } else if (text.contains(u'\n') || text.contains(u'\r')) {
        line.error = QStringLiteral("البذرة العلنية سطر واحد، بلا فاصل أسطر\n"
                                    "the public seed is one line, without a line break");
    } else {
        return;
    }
    line.errorStatus = 2;
}

DrawCommandLine parse(const QStringList &arguments, const QList<bool> &utf8)
{
    DrawCommandLine line;
    bool seedIsUtf8 = true;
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
            seedIsUtf8 = utf8.value(i, true);
        } else if (argument.startsWith(QLatin1String("--public-seed="))) {
            line.publicSeed = argument.mid(qsizetype(sizeof("--public-seed=") - 1));
            seedIsUtf8 = utf8.value(i, true);
        } else if (argument == QLatin1String("--witnessed")) {
            line.witnessed = true;
        } else if (argument == QLatin1String("--evening")) {
            line.evening = true;
        }
    }
    if (line.witnessed && line.publicSeed) {
        line.error = QStringLiteral("لا يجتمع --witnessed و--public-seed: البذرة إما من نص معلن "
                                    "وإما من سر وقيمة القاعة\n"
                                    "--witnessed and --public-seed cannot be combined: the seed "
                                    "comes either from an announced text or from a secret and "
                                    "the hall's value");
        return line;
    }
    checkPublicSeed(line, seedIsUtf8);
    return line;
}

} // namespace

DrawCommandLine parseDrawCommandLine(const QStringList &arguments)
{
    return parse(arguments, {});
}

DrawCommandLine parseDrawCommandLine(int argc, char **argv)
{
    QStringList arguments;
    QList<bool> utf8;
    for (int i = 0; i < argc; ++i) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(QByteArrayView(argv[i]));
        utf8.append(!decoder.hasError());
        arguments.append(decoder.hasError() ? QString::fromLocal8Bit(argv[i]) : text);
    }
    return parse(arguments, utf8);
}

std::optional<int> runCommandLineMode(const DrawCommandLine &line, const QString &program,
                                      const record::NamesLoader &loadNames)
{
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", line.error.toUtf8().constData());
        return line.errorStatus;
    }
    if (!line.verify) {
        return std::nullopt;
    }
    // Every row is checked by its hashes: without the library the check
    // could tell nothing, and says so before it reads anything. No window
    // opens in this mode, so standard error is all there is.
    if (const std::optional<MissingLibrary> missing = missingCryptoLibrary()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(missing->logged));
        return 1;
    }
    const QString file = line.verifyFile.isEmpty() ? record::drawRecordPath(runningProgramFolder())
                                                   : line.verifyFile;
    return record::runVerify(program, file, loadNames);
}

} // namespace app
