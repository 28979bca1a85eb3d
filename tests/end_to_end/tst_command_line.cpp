// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The command line of both built programs as a user types it: --help and
// --version print and end, a mistake is told with the usage and ends with
// status 2. All of it before any window: here there is no display at all,
// where a program that went on to its window would end with status 1.
#include <QProcess>
#include <QTest>

namespace {

// Starts a program as a child process for each row of test data and checks its exit status and
// what it wrote to each of its two output streams. The _data functions fill the rows, Qt Test
// hands them one at a time to the function of the same name, and run turns the row's arguments
// into an Outcome. An Outcome left at its defaults has status -1, which is neither of the expected
// 0 and 2, so a program that does not start, hangs or crashes fails at the first comparison.
struct Outcome
{
    int status = -1;
    QString out;
    QString errors;
};

Outcome run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    // This variable could name a platform that needs no display, and a program that went on to its
    // window would then not fail.
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(DRAW_PROGRAM_DIR "/") + program, arguments);
    // The wait also fails when the program could not be started, and an exit code means something
    // only after a normal exit. A program still running after 20 seconds is killed when process
    // goes out of scope.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The first letter decides; spaces, digits and punctuation before it are passed over. A text
// without a letter is not Arabic.
bool startsInArabic(const QString &text)
{
    for (const QChar c : text) {
        if (c.isLetter()) {
            return c.script() == QChar::Script_Arabic;
        }
    }
    return false;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the rows by the _data ending, so a test and its data function must be renamed
    // together.
    void helpAndVersionPrintAndEnd_data();
    void helpAndVersionPrintAndEnd();
    void aMistakeIsToldWithTheUsage_data();
    void aMistakeIsToldWithTheUsage();
};

void TestCommandLine::helpAndVersionPrintAndEnd_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("printed");
    // Shared by --help and -h; the --help row asks for the line with the program's name as well.
    const QStringList usage = {"--verify", "--public-seed <TEXT>", "--witnessed", "--version",
                               "The program folder"};
    for (const QString program : {"names", "number"}) {
        QTest::newRow(qPrintable(program + " --help"))
            << program << QStringList{"--help"} << (QStringList{"Usage: " + program} + usage);
        QTest::newRow(qPrintable(program + " -h")) << program << QStringList{"-h"} << usage;
        // The line break after the version makes it match to its end, so a longer version that
        // begins alike does not pass.
        QTest::newRow(qPrintable(program + " --version"))
            << program << QStringList{"--version"}
            << QStringList{program + " " DRAW_VERSION "\n", "GPL-3.0-or-later"};
        // An evening of prizes is names' alone.
        QTest::newRow(qPrintable(program + " --help, the evening"))
            << program << QStringList{"--help"}
            << QStringList{program == u"names" ? "--evening" : "Usage: number"};
        // The toolkit's own options stay the toolkit's.
        QTest::newRow(qPrintable(program + " -platform offscreen --version"))
            << program << QStringList{"-platform", "offscreen", "--version"}
            << QStringList{program + " " DRAW_VERSION "\n"};
    }
}

void TestCommandLine::helpAndVersionPrintAndEnd()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, printed);
    const Outcome outcome = run(program, arguments);
    // Compared first, because the texts of a program that did not finish are empty and would tell
    // less.
    QCOMPARE(outcome.status, 0);
    for (const QString &text : printed) {
        // Each text may stand anywhere in the output, in any order; a failure shows the whole
        // output.
        QVERIFY2(outcome.out.contains(text), qPrintable(outcome.out));
    }
    // The rows can only ask for texts that are there, so the absence of the option is checked
    // here.
    if (program == u"number") {
        QVERIFY2(!outcome.out.contains(QStringLiteral("--evening")), qPrintable(outcome.out));
    }
    // A warning from the toolkit fails the row too, not only a message of the program.
    QVERIFY2(outcome.errors.isEmpty(), qPrintable(outcome.errors));
}

void TestCommandLine::aMistakeIsToldWithTheUsage_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    for (const QString program : {"names", "number"}) {
        // Puts the program's name before the tag, so that the rows of the two programs can be told
        // apart.
        auto row = [&program](const char *tag, const QStringList &arguments, const char *said) {
            QTest::newRow(qPrintable(program + " " + tag)) << program << arguments << said;
        };
        row("misspelt option", {"--verfy"}, "unknown option: --verfy");
        // A misspelt public seed would otherwise draw with the system's seeds.
        row("misspelt option with its value", {"--public-sed", "X"},
            "unknown option: --public-sed");
        // An option typed with one dash is expected back with two.
        row("one dash", {"-witnesed"}, "unknown option: --witnesed");
        row("missing value", {"--public-seed"}, "--public-seed needs a text after it");
        // The option has to come last here, or the next argument would be taken for its value.
        row("toolkit's option without its value", {"--witnessed", "-platform"},
            "-platform needs a value after it");
        row("value to an option that takes none", {"--witnessed=yes"},
            "--witnessed takes no value");
        row("stray argument", {"draws.csv"}, "unexpected argument: draws.csv");
        row("two records", {"--verify", "a.csv", "b.csv"}, "unexpected argument: b.csv");
        row("both seeds", {"--witnessed", "--public-seed", "X"}, "cannot be combined");
        // A mistake counts before --help.
        row("help and a mistake", {"--help", "--bogus"}, "unknown option: --bogus");
        row("a value to the evening", {"--evening=yes"}, "--evening takes no value");
    }
    // Outside the loop, since names knows this option and only number must refuse it.
    QTest::newRow("number --evening")
        << QStringLiteral("number") << QStringList{"--evening"} << "unknown option: --evening";
    // A valid option in front must not hide the unknown one.
    QTest::newRow("number --evening --witnessed")
        << QStringLiteral("number") << QStringList{"--witnessed", "--evening"}
        << "unknown option: --evening";
}

void TestCommandLine::aMistakeIsToldWithTheUsage()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const Outcome outcome = run(program, arguments);
    QCOMPARE(outcome.status, 2);
    QVERIFY2(outcome.errors.contains(said), qPrintable(outcome.errors));
    QVERIFY2(outcome.errors.contains("Usage: " + program + " [options]"),
             qPrintable(outcome.errors));
    // Arabic first, then English, as every message of the programs.
    const QString told = outcome.errors.mid(outcome.errors.indexOf(u':') + 1);
    // What stands before the first colon is cut off, as Latin letters there would be found first.
    // Without a colon, indexOf gives -1 and the whole text is looked at.
    QVERIFY2(startsInArabic(told), qPrintable(outcome.errors));
    // The mistake and the usage belong on the error stream alone, so that a caller reading the
    // output gets nothing of them.
    QVERIFY2(outcome.out.isEmpty(), qPrintable(outcome.out));
}

// Runs the test on a QCoreApplication, so the test needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)

#include "tst_command_line.moc"
