// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The Debian package as a school's technician gets it: built from the tree
// with dpkg-buildpackage, checked by lintian, unpacked into a scratch root
// and both programs started from their menu entries for a user whose home
// holds nothing yet; they lay out the user's folder and draw there.
#include "record/draw_record.h"
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/main_window_spots.h"
#include "tests/end_to_end/menu_entry.h"
#include "tests/end_to_end/shown_results.h"
#include "tests/support/record_file.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using namespace end_to_end;
using testsupport::fileBytes;
using testsupport::recordRows;

namespace {

// Builds the package once, in initTestCase, and leaves its file listing, its unpacked root and an
// empty home in the members that the tests share. The first tests read the listing and the
// unpacked files; the later ones run the programs with that home. Qt Test runs the slots in the
// order they are declared, and the last three need it: names makes the first row of the record,
// number adds the second, and both programs then verify the two. A new test that draws or writes
// in the home must be placed with that chain in mind.
const QStringList Commands = {QStringLiteral("prize-draw-names"),
                              QStringLiteral("prize-draw-number")};
// Typed in the entry box: plain letters that any keyboard types, of widths
// far enough apart for the winner to be told from the screen.
const QStringList Names = {QStringLiteral("Ali"), QStringLiteral("Fatima Zahra Haddad")};

// Fifteen minutes, 900000 ms, for the package build alone; the other commands get between 20
// seconds and five minutes.
constexpr int BuildTimeoutMs = 15 * 60 * 1000;

// What a command left behind: its exit status and all it printed.
struct Outcome
{
    // No exit code is negative, so -1 marks a command that did not start, ran out of time or
    // crashed, and a test for status 0 fails on it.
    int status = -1;
    QString out;
};

// Runs a command to its end, standard error with standard output.
Outcome runMerged(const QString &program, const QStringList &arguments, int timeoutMs,
                  const QString &folder = {},
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // An empty folder leaves the command in the test's own working directory.
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // The wait also fails when the program could not be started, so a missing tool takes this
    // branch too. The kill does nothing to a process that has already ended; the second wait
    // collects one that was still running.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        // What was printed before the end is kept, so that a failed check can show how far the
        // command came.
        return {-1, QString::fromUtf8(process.readAll())};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// Lines of a checker's report that are an error or a warning.
QStringList complaints(const QString &report)
{
    // The split comes first, so ^ stands for the start of each line: "W: prize-draw: some-tag" is
    // kept, while "I: prize-draw: some-tag" or a "W: " in the middle of a line is not.
    return report.split('\n').filter(QRegularExpression(QStringLiteral("^\\s*[EW]: ")));
}

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lintianFindsNothingWrong();
    void theFilesGoWhereTheyBelong();
    void theMenuEntriesAndMetainfoAreValid();
    void theCommandLineEndsWithoutAWindow_data();
    void theCommandLineEndsWithoutAWindow();
    void namesLaysOutTheUsersFolderAndDraws();
    void numberDrawsIntoTheSameRecord();
    void theUsersRecordVerifies();

private:
    // Takes a path without a leading slash: "usr/bin/x" becomes the scratch root's own usr/bin/x.
    QString rootPath(const QString &path) const { return m_root + '/' + path; }
    // The tests never create this folder; it has to come from the first program started from its
    // menu entry.
    QString userFolder() const { return m_home + QStringLiteral("/prize-draw"); }
    // The user's session: the scratch home and the package's commands first
    // on the path, as after an install.
    QProcessEnvironment userEnvironment() const;
    // The command of a program's menu entry, started for the user.
    bool startFromMenu(ProgramRun &run, const QString &command) const;

    // Holds the copied tree, the built package, the unpacked root and the home, and removes them
    // all when the test object goes.
    QTemporaryDir m_scratch;
    QString m_deb;
    QString m_changes;
    QString m_root;
    QString m_home;
    // Paths as the package lists them, without "./"; a folder keeps its closing slash, and the
    // package's top folder is an empty string.
    QStringList m_contents;
};

QProcessEnvironment TestPackage::userEnvironment() const
{
    // The rest of the session, the display included, is passed on unchanged.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home);
    // The colon is part of the argument, so the result reads "<root>/usr/bin:" followed by the old
    // path, and the package's commands are found before installed ones of the same name.
    environment.insert(QStringLiteral("PATH"),
                       rootPath(QStringLiteral("usr/bin:")) + environment.value("PATH"));
    // A value set for the test run must not reach the package's programs, which have to manage
    // without it.
    environment.remove(QStringLiteral("DRAW_PROGRAM_FOLDER"));
    return environment;
}

bool TestPackage::startFromMenu(ProgramRun &run, const QString &command) const
{
    const QString entry =
        rootPath(QStringLiteral("usr/share/applications/%1.desktop").arg(command));
    // The command is read from the entry and not assumed, so a wrong Exec line fails here. The
    // check for an empty list must come before exec.first(), which needs an element.
    const QStringList exec = execArguments(entryValue(entry, QStringLiteral("Exec")));
    if (exec.isEmpty()) {
        qWarning("%s has no command", qPrintable(entry));
        return false;
    }
    const QProcessEnvironment environment = userEnvironment();
    // The search is given the user's path because the test's own path does not hold the scratch
    // root.
    const QString program = QStandardPaths::findExecutable(
        exec.first(), environment.value(QStringLiteral("PATH")).split(':'));
    // A copy installed on this machine could be found further along the path; it is refused here,
    // as is the empty string of a search that found nothing.
    if (!program.startsWith(m_root)) {
        qWarning("%s is not the package's command", qPrintable(exec.first()));
        return false;
    }
    // The environment has to be in place before the start, since a running process no longer takes
    // it up.
    run.process().setProcessEnvironment(environment);
    // The first word of Exec gives way to the full path found above; the words after it are passed
    // on as arguments.
    return run.start(program, exec.mid(1), m_home);
}

void TestPackage::initTestCase()
{
    // A failure anywhere in this function keeps Qt Test from running the other tests, so they can
    // rely on the members being filled.
    QVERIFY(m_scratch.isValid());
    // Asked before the long build, so that a missing tool is told at once.
    for (const char *tool : {"dpkg-buildpackage", "lintian", "appstreamcli"}) {
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing: ./scripts/setup.sh installs it")
                                .arg(QString::fromLatin1(tool))));
    }
    // The tree as it stands, without its builds, in a folder of its own: the
    // package is written beside it.
    const QString source = m_scratch.filePath(QStringLiteral("prize-draw"));
    QVERIFY(QDir().mkpath(source));
    // After the script, sh takes its own name as $0, the source tree as $1 and the copy as $2. The
    // paths are passed as arguments and quoted in the script, so spaces in them do no harm.
    const Outcome copy = runMerged(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("tar -C \"$1\" --exclude-vcs --exclude='./build*' --exclude='./obj-*' "
                        "--exclude=./.cache -cf - . | tar -C \"$2\" -xf -"),
         QStringLiteral("sh"), QStringLiteral(DRAW_SOURCE_DIR), source},
        120000);
    QVERIFY2(copy.status == 0, qPrintable(copy.out));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With eight threads this reads "parallel=8".
    environment.insert(QStringLiteral("DEB_BUILD_OPTIONS"),
                       QStringLiteral("parallel=%1").arg(QThread::idealThreadCount()));
    // -us and -uc leave the results unsigned, so no key is needed; -b builds the binary package
    // only.
    const Outcome build =
        runMerged(QStringLiteral("dpkg-buildpackage"),
                  {QStringLiteral("-us"), QStringLiteral("-uc"), QStringLiteral("-b")},
                  BuildTimeoutMs, source, environment);
    // Only the last 6000 characters are shown, since a build that fails says why near its end.
    QVERIFY2(build.status == 0, qPrintable(build.out.right(6000)));

    // Trimmed because the line break dpkg prints would otherwise end up in the file names below.
    const QString architecture =
        runMerged(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}, 20000)
            .out.trimmed();
    // DRAW_VERSION is a string literal joined in by the compiler: with version 1.2 on amd64 the
    // name is prize-draw_1.2_amd64.
    const QString name = QStringLiteral("prize-draw_" DRAW_VERSION "_%1").arg(architecture);
    m_deb = m_scratch.filePath(name + QStringLiteral(".deb"));
    m_changes = m_scratch.filePath(name + QStringLiteral(".changes"));
    QVERIFY2(QFileInfo::exists(m_deb), qPrintable(m_deb + " was not built"));

    const Outcome contents =
        runMerged(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_deb}, 60000);
    QCOMPARE(contents.status, 0);
    // "-rwxr-xr-x root/root 1234 2027-01-02 19:56 ./usr/bin/x", or "... ./a -> b" for a link.
    for (const QString &line : contents.out.split('\n', Qt::SkipEmptyParts)) {
        // Fields 0 to 4 are mode, owner, size, date and time. Skipping empty fields makes a run of
        // padding spaces count as one, and reading on to the last field keeps spaces within a
        // path.
        QString path = line.section(' ', 5, -1, QString::SectionSkipEmpty);
        // Without an arrow indexOf gives -1, and left(-1) returns the whole string; "./a -> b" is
        // cut to "./a".
        path = path.left(path.indexOf(QStringLiteral(" -> ")));
        m_contents.append(path.mid(path.startsWith(QStringLiteral("./")) ? 2 : 0));
    }

    m_root = m_scratch.filePath(QStringLiteral("root"));
    m_home = m_scratch.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(m_home));
    // This only unpacks: nothing is installed on the machine and no maintainer script runs.
    const Outcome unpack =
        runMerged(QStringLiteral("dpkg"), {QStringLiteral("-x"), m_deb, m_root}, 60000);
    QVERIFY2(unpack.status == 0, qPrintable(unpack.out));
}

void TestPackage::lintianFindsNothingWrong()
{
    // The .changes file is checked, so lintian follows it to the files the build lists there.
    const Outcome lintian = runMerged(
        QStringLiteral("lintian"),
        {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), m_changes}, 5 * 60 * 1000);
    // The report is logged on success too, so that remarks below a warning can still be read.
    qInfo("lintian:\n%s", qPrintable(lintian.out));
    QVERIFY2(lintian.status == 0 && complaints(lintian.out).isEmpty(), qPrintable(lintian.out));
}

void TestPackage::theFilesGoWhereTheyBelong()
{
    // These must all be there, spelled exactly so. Other files may be added as long as they pass
    // the loop below.
    const QStringList expected = {
        "usr/bin/prize-draw-names",
        "usr/bin/prize-draw-number",
        "usr/libexec/prize-draw/names",
        "usr/libexec/prize-draw/number",
        "usr/libexec/prize-draw/choose.wav",
        "usr/share/prize-draw/choose.wav",
        "usr/share/applications/prize-draw-names.desktop",
        "usr/share/applications/prize-draw-number.desktop",
        "usr/share/applications/prize-draw-evening.desktop",
        "usr/share/metainfo/example.c_seed_e25171b3.prize_draw.names.metainfo.xml",
        "usr/share/metainfo/example.c_seed_e25171b3.prize_draw.number.metainfo.xml",
        "usr/share/icons/hicolor/64x64/apps/prize-draw-names.png",
        "usr/share/icons/hicolor/64x64/apps/prize-draw-number.png",
        "usr/share/man/man1/prize-draw-names.1.gz",
        "usr/share/man/man1/prize-draw-number.1.gz",
        "usr/share/doc/prize-draw/copyright",
    };
    for (const QString &path : expected) {
        QVERIFY2(m_contents.contains(path),
                 qPrintable(path + " is not in the package:\n" + m_contents.join('\n')));
    }
    for (const QString &path : std::as_const(m_contents)) {
        // Nothing with a generic name on the path, and nothing of a user's.
        if (path.startsWith(QStringLiteral("usr/bin/")) && path != QLatin1String("usr/bin/")) {
            // The eight characters of "usr/bin/" are cut off, leaving the bare command name to
            // compare.
            QVERIFY2(Commands.contains(path.mid(8)), qPrintable(path));
        }
        // The empty path is the package's top folder.
        QVERIFY2(path.isEmpty() || path.startsWith(QStringLiteral("usr/")), qPrintable(path));
        // The programs write these two in the user's folder, so the package may not carry them at
        // any depth.
        QVERIFY2(!path.endsWith(QStringLiteral("names.txt")) &&
                     !path.endsWith(QStringLiteral("draws.csv")),
                 qPrintable(path));
    }
    // The sound beside the programs, where they read it.
    QVERIFY(QFileInfo(rootPath(QStringLiteral("usr/libexec/prize-draw/choose.wav"))).isFile());
}

void TestPackage::theMenuEntriesAndMetainfoAreValid()
{
    for (const QString &command : Commands) {
        const QString entry =
            rootPath(QStringLiteral("usr/share/applications/%1.desktop").arg(command));
        const Outcome desktop = runMerged(QStringLiteral("desktop-file-validate"), {entry}, 20000);
        // Silence is asked for as well, so a hint that leaves the status at 0 still fails.
        QVERIFY2(desktop.status == 0 && desktop.out.trimmed().isEmpty(), qPrintable(desktop.out));
        // The file is looked up by the entry's own Icon value. An image that is missing or cannot
        // be read has size 0x0 and fails the same comparison.
        const QImage icon(rootPath(QStringLiteral("usr/share/icons/hicolor/64x64/apps/%1.png")
                                       .arg(entryValue(entry, QStringLiteral("Icon")))));
        QCOMPARE(icon.size(), QSize(64, 64));

        // Cuts the eleven characters of "prize-draw-": "prize-draw-names" gives "names".
        const QString program = command.mid(QStringLiteral("prize-draw-").size());
        const QString metainfo = rootPath(
            QStringLiteral("usr/share/metainfo/example.c_seed_e25171b3.prize_draw.%1.metainfo.xml")
                .arg(program));
        // Without the network the outcome does not hang on whether the links in the metainfo can
        // be reached.
        const Outcome appstream =
            runMerged(QStringLiteral("appstreamcli"),
                      {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo}, 60000);
        QVERIFY2(appstream.status == 0 && complaints(appstream.out).isEmpty(),
                 qPrintable(appstream.out));
        // The metainfo names the entry that starts the program.
        QVERIFY(fileBytes(metainfo).contains("<launchable type=\"desktop-id\">" + command.toUtf8() +
                                             ".desktop</launchable>"));
    }
    // An evening of prizes: names' command with --evening, from an entry of its own.
    const QString evening =
        rootPath(QStringLiteral("usr/share/applications/prize-draw-evening.desktop"));
    const Outcome desktop = runMerged(QStringLiteral("desktop-file-validate"), {evening}, 20000);
    QVERIFY2(desktop.status == 0 && desktop.out.trimmed().isEmpty(), qPrintable(desktop.out));
    QCOMPARE(execArguments(entryValue(evening, QStringLiteral("Exec"))),
             (QStringList{QStringLiteral("prize-draw-names"), QStringLiteral("--evening")}));
    QCOMPARE(entryValue(evening, QStringLiteral("Icon")), QStringLiteral("prize-draw-names"));
}

void TestPackage::theCommandLineEndsWithoutAWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    for (const QString &command : Commands) {
        const QString program = command.mid(QStringLiteral("prize-draw-").size());
        // The command is part of the tag, so the rows of the two programs keep different names.
        auto row = [&](const char *tag, const QStringList &arguments, int status,
                       const QString &said) {
            QTest::newRow(qPrintable(command + " " + tag))
                << command << arguments << status << said;
        };
        row("--help", {"--help"}, 0, "Usage: " + program);
        row("--version", {"--version"}, 0, program + " " DRAW_VERSION);
        // A misspelt option has to be refused by name with status 2, and must not be passed over
        // so that a window opens.
        row("--verfy", {"--verfy"}, 2, "unknown option: --verfy");
        row("--public-sed X", {"--public-sed", "X"}, 2, "unknown option: --public-sed");
    }
}

void TestPackage::theCommandLineEndsWithoutAWindow()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    // On the display: a program that opened its window would not end here.
    const Outcome outcome =
        runMerged(rootPath("usr/bin/" + command), arguments, 20000, m_home, userEnvironment());
    // A program that stayed open would be killed after 20 seconds and give -1, which is neither 0
    // nor 2.
    QCOMPARE(outcome.status, status);
    QVERIFY2(outcome.out.contains(said), qPrintable(outcome.out));
}

void TestPackage::namesLaysOutTheUsersFolderAndDraws()
{
    // The command line tests ran with this same home, so this also shows that they laid nothing
    // out.
    QVERIFY(!QFileInfo::exists(userFolder()));
    ProgramRun run;
    QVERIFY(startFromMenu(run, QStringLiteral("prize-draw-names")));
    const WindowInfo window = run.waitForWindow(30000, screenSize());
    QVERIFY2(!window.id.isEmpty(), "the main window did not come up filling the screen");
    const MainWindowSpots spots(window.geometry);
    // A window can exist before it is painted, so clicks wait until more than 95 % of the patch is
    // dark blue.
    QVERIFY(waitFor([&] { return shareOfColour(grabScreen(), spots.openPatch(), DarkBlue) > 0.95; },
                    20000));
    QVERIFY2(QFileInfo(userFolder()).isDir(), "the user's folder was not laid out");

    clickAt(spots.entryButton());
    // A box of 80 by 16 pixels around the spot: for (500, 300) it starts at (460, 292). The entry
    // box has appeared once the dark blue behind it is nearly gone.
    const QRect entryBox(spots.entryBox() - QPoint(40, 8), QSize(80, 16));
    QVERIFY2(waitFor([&] { return shareOfColour(grabScreen(), entryBox, DarkBlue) < 0.05; }, 10000),
             "the entry box did not appear");
    clickAt(spots.entryBox());
    const QString namesFile = userFolder() + QStringLiteral("/names.txt");
    // Each name must be in the file, with its line end, before the next is typed, so a failure
    // points to the name that was lost.
    for (const QString &name : Names) {
        typeText(name);
        pressKey(QStringLiteral("Return"));
        QVERIFY2(
            waitFor([&] { return fileBytes(namesFile).contains(name.toUtf8() + "\r\n"); }, 10000),
            qPrintable(name + " was not written to the user's names.txt"));
    }

    clickAt(spots.drawButton());
    const qint64 shown = watchTheDrawWindow(spots, QStringLiteral("package_names_draw"));
    QVERIFY2(shown > 3500 && shown < 8000, qPrintable(QString::number(shown)));
    const QString record = userFolder() + QStringLiteral("/draws.csv");
    // The home started empty, so this draw's row must be the only one.
    QVERIFY(waitFor([&] { return recordRows(record).size() == 1; }, 5000));
    saveScreenshot(grabScreen(), QStringLiteral("package_names_winner"));
    QVERIFY(Names.contains(recordRows(record).first().result));

    clickAt(spots.exitPicture());
    QVERIFY2(run.waitForExit(10000), "the exit picture did not end the program");
    QVERIFY(run.endedWithStatusZero());
}

void TestPackage::numberDrawsIntoTheSameRecord()
{
    ProgramRun run;
    QVERIFY(startFromMenu(run, QStringLiteral("prize-draw-number")));
    // No size is given here: unlike the names window, this one need not fill the screen.
    const WindowInfo window = run.waitForWindow(30000);
    QVERIFY2(!window.id.isEmpty(), "the number window did not come up");
    const int number =
        drawNumberOnScreen(window, QStringLiteral("7"), QStringLiteral("package_number_result"));
    QVERIFY2(number >= 1 && number <= 7, qPrintable(QString::number(number)));

    pressKey(QStringLiteral("alt+F4"));
    QVERIFY2(run.waitForExit(5000), "the program did not end when its window was closed");
    QVERIFY(run.endedWithStatusZero());

    // The program has ended by now, so the record is read once, without waiting.
    const QList<record::DrawRow> rows = recordRows(userFolder() + QStringLiteral("/draws.csv"));
    // One row from the names test and one from this draw; run on its own, this test would find
    // only one. A failed comparison leaves the function, so rows[1] is not touched when it is
    // missing.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].program, QStringLiteral("number"));
    QCOMPARE(rows[1].result, QString::number(number));
}

void TestPackage::theUsersRecordVerifies()
{
    // Each program checks the whole record, including the row the other one wrote. No path is
    // given: the home has to lead them to it.
    for (const QString &command : Commands) {
        const Outcome verify = runMerged(rootPath("usr/bin/" + command), {"--verify"}, 20000,
                                         m_home, userEnvironment());
        QVERIFY2(verify.status == 0, qPrintable(verify.out));
        QVERIFY2(verify.out.contains(QStringLiteral(": holds: the result follows from the seed")),
                 qPrintable(verify.out));
    }
}

END_TO_END_MAIN(TestPackage)

#include "tst_package.moc"
