// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "app/command_line.h"

#include "app/application.h"
#include "app/start_checks.h"
#include "record/draw_record.h"
#include "record/draw_verify.h"

#include <QCommandLineParser>
#include <QStringDecoder>

#include <cstdio>

namespace app {

namespace {

constexpr int MistakeStatus = 2;

// The toolkit reads its own options from the same command line once the
// program has read its own, with one dash or two: they are known here and
// left to it.
struct ToolkitOption
{
    const char *name;
    bool takesValue;
};
constexpr ToolkitOption ToolkitOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true},         {"geometry", true},
    {"style", true},           {"stylesheet", true},
    {"qmljsdebugger", true},   {"reverse", false},
    {"widgetcount", false},
};

// The options' names and what they do, in Arabic and in English, as the
// usage shows them; --evening only where it is the program's (names), or
// where the program is not known yet.
void addOptions(QCommandLineParser &parser, bool evening = true)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")},
                      QStringLiteral("يعرض هذه المساعدة ثم ينتهي\nShows this help and ends.")});
    parser.addOption({QStringLiteral("version"),
                      QStringLiteral("يعرض رقم الإصدار ثم ينتهي\nShows the version and ends.")});
    parser.addOption(
        {QStringLiteral("verify"),
         QStringLiteral("يفحص سجل السحوبات (FILE، أو draws.csv في مجلد البرنامج) دون نافذة\n"
                        "Checks the record of the draws (FILE, or draws.csv in the program "
                        "folder), without a window.")});
    parser.addOption(
        {QStringLiteral("public-seed"),
         QStringLiteral("يأخذ بذرة كل سحب من نص أُعلن قبل الحفل\n"
                        "Takes each draw's seed from a text announced before the event."),
         QStringLiteral("TEXT")});
    parser.addOption({QStringLiteral("witnessed"),
                      QStringLiteral("سحب بشهادة القاعة: التزام بسر على الشاشة، ثم قيمة من القاعة\n"
                                     "Witnessed draws: a secret committed to on the screen, then "
                                     "a value from the hall.")});
    if (evening) {
        parser.addOption(
            {QStringLiteral("evening"),
             QStringLiteral("أمسية جوائز: يخرج كل فائز من سحوبات الأمسية التالية، وتستمر "
                            "الأمسية بعد إعادة التشغيل\n"
                            "An evening of prizes: each winner leaves the evening's later "
                            "draws, and the evening goes on after a restart.")});
    }
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("السجل الذي يفحصه --verify\n"
                                                "The record that --verify checks."),
                                 QStringLiteral("[FILE]"));
    for (const ToolkitOption &toolkit : ToolkitOptions) {
        QCommandLineOption option(QString::fromLatin1(toolkit.name), QString(),
                                  toolkit.takesValue ? QStringLiteral("value") : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// An argument's option name, without its dashes and any "=value".
QStringView optionName(QStringView argument)
{
    if (argument.startsWith(u"--")) {
        argument = argument.mid(2);
    } else if (argument.startsWith(u'-')) {
        argument = argument.mid(1);
    }
    return argument.left(argument.indexOf(u'='));
}

bool takesValue(QStringView name)
{
    if (name == u"public-seed") {
        return true;
    }
    for (const ToolkitOption &toolkit : ToolkitOptions) {
        if (toolkit.takesValue && name == QLatin1StringView(toolkit.name)) {
            return true;
        }
    }
    return false;
}

// What the parser refused, said in Arabic and English.
QString parseMistake(const QCommandLineParser &parser, const QStringList &arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString names = QStringLiteral("--") + unknown.join(QStringLiteral(", --"));
        return QStringLiteral("خيار غير معروف: %1\nunknown option: %1").arg(names);
    }
    // The parser takes whatever follows an option that takes a value as its
    // value, so only the last argument can lack one.
    const QString &last = arguments.last();
    if (optionName(last) == u"public-seed") {
        return QStringLiteral("الخيار --public-seed يحتاج إلى نص بعده\n"
                              "--public-seed needs a text after it");
    }
    if (takesValue(optionName(last)) && !last.contains(u'=')) {
        return QStringLiteral("الخيار %1 يحتاج إلى قيمة بعده\n%1 needs a value after it").arg(last);
    }
    for (const QString &argument : arguments) {
        if (argument.startsWith(u'-') && argument.contains(u'=') &&
            !takesValue(optionName(argument))) {
            return QStringLiteral("الخيار --%1 لا يأخذ قيمة\n--%1 takes no value")
                .arg(optionName(argument));
        }
    }
    return QStringLiteral("لم يُفهم سطر الأوامر\n") + parser.errorText();
}

// Whether the public seed came in UTF-8: an argument that was not is
// decoded otherwise, so the seed is not UTF-8 when it is such an argument's
// text, or what follows "public-seed=" in it.
bool seedIsUtf8(const QString &seed, const QStringList &arguments, const QList<bool> &utf8)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!utf8.value(i, true) && (argument == seed || (optionName(argument) == u"public-seed" &&
                                                          argument.endsWith(u'=' + seed)))) {
            return false;
        }
    }
    return true;
}

// The public seed is recorded as UTF-8 and hashed as UTF-8, and a row is one
// line: a text that could not be written back byte for byte, or that would
// break the row's line, would give a seed that the announced text does not.
QString publicSeedMistake(const QString &text, bool utf8)
{
    if (text.isEmpty()) {
        return QStringLiteral("البذرة العلنية فارغة، فيُعرف كل سحب مسبقًا؛ اكتب بعد "
                              "--public-seed النص المعلن\n"
                              "the public seed is empty, which makes every draw known in "
                              "advance: give the announced text after --public-seed");
    }
    if (!utf8) {
        return QStringLiteral("البذرة العلنية ليست نصًا بترميز UTF-8\n"
                              "the public seed is not UTF-8 text");
    }
    if (text.contains(u'\n') || text.contains(u'\r')) {
        return QStringLiteral("البذرة العلنية سطر واحد، بلا فاصل أسطر\n"
                              "the public seed is one line, without a line break");
    }
    return {};
}

DrawCommandLine parse(const QStringList &arguments, const QList<bool> &utf8)
{
    QCommandLineParser parser;
    addOptions(parser);
    DrawCommandLine line;
    if (!parser.parse(arguments)) {
        line.error = parseMistake(parser, arguments);
        return line;
    }
    line.help = parser.isSet(QStringLiteral("help"));
    line.version = parser.isSet(QStringLiteral("version"));
    line.verify = parser.isSet(QStringLiteral("verify"));
    line.witnessed = parser.isSet(QStringLiteral("witnessed"));
    line.evening = parser.isSet(QStringLiteral("evening"));
    const QStringList files = parser.positionalArguments();
    if (files.size() > (line.verify ? 1 : 0)) {
        line.error = QStringLiteral("وسيط غير متوقع: %1\nunexpected argument: %1")
                         .arg(files.at(line.verify ? 1 : 0));
        return line;
    }
    line.verifyFile = files.value(0);
    if (parser.isSet(QStringLiteral("public-seed"))) {
        line.publicSeed = parser.value(QStringLiteral("public-seed"));
    }
    if (line.witnessed && line.publicSeed) {
        line.error = QStringLiteral("لا يجتمع --witnessed و--public-seed: البذرة إما من نص معلن "
                                    "وإما من سر وقيمة القاعة\n"
                                    "--witnessed and --public-seed cannot be combined: the seed "
                                    "comes either from an announced text or from a secret and "
                                    "the hall's value");
    } else if (line.publicSeed) {
        line.error =
            publicSeedMistake(*line.publicSeed, seedIsUtf8(*line.publicSeed, arguments, utf8));
    }
    return line;
}

// The usage as the parser says it, under the program's own name (the parser
// can tell no name before the toolkit starts), with the folder it works in.
QString usage(const QString &program)
{
    QCommandLineParser parser;
    addOptions(parser, program == u"names");
    parser.setApplicationDescription(
        program == u"names" ? QStringLiteral("يسحب فائزًا واحدًا من الأسماء في names.txt\n"
                                             "Draws one winner from the names in names.txt.")
                            : QStringLiteral("يسحب رقمًا صحيحًا من 1 إلى الحد الأقصى المكتوب\n"
                                             "Draws a whole number from 1 to a typed maximum."));
    const QString files =
        program == u"names" ? QStringLiteral("names.txt, draws.csv") : QStringLiteral("draws.csv");
    return parser.helpText().replace(QStringLiteral("<executable_name>"), program) +
           QStringLiteral("\nمجلد البرنامج (%1): %2\nThe program folder (%1): %2\n")
               .arg(files, runningProgramFolder());
}

QString versionText(const QString &program)
{
    return QStringLiteral("%1 %2\n"
                          "الرخصة: GPL-3.0-or-later، برنامج حر بلا أي ضمان\n"
                          "Licence: GPL-3.0-or-later: free software, with no warranty.\n")
        .arg(program, QStringLiteral(DRAW_VERSION));
}

// Prints the text on standard output; a text that could not be written whole
// (a full disk, a closed output) is told on standard error, with status 1.
int printed(const QString &program, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) !=
            std::size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: could not write to standard output\n", qPrintable(program));
        return 1;
    }
    return 0;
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
        // Stateless makes a sequence cut short at the argument's end an error, instead of being
        // held back for more input.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(QByteArrayView(argv[i]));
        // One flag for each argument, in the same order, since parse looks both up by one index.
        utf8.append(!decoder.hasError());
        arguments.append(decoder.hasError() ? QString::fromLocal8Bit(argv[i]) : text);
    }
    return parse(arguments, utf8);
}

std::optional<int> runCommandLineMode(const DrawCommandLine &line, const QString &program,
                                      const record::NamesLoader &loadNames)
{
    // An evening of prizes is a draw of names: number knows no such option.
    QString error = line.error;
    if (error.isEmpty() && line.evening && program != u"names") {
        error = QStringLiteral("خيار غير معروف: --evening\nunknown option: --evening");
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n\n%s", qPrintable(program), error.toUtf8().constData(),
                     usage(program).toUtf8().constData());
        return MistakeStatus;
    }
    if (line.help) {
        return printed(program, usage(program));
    }
    if (line.version) {
        return printed(program, versionText(program));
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
