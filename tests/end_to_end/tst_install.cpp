// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The install as a user runs it: `cmake --install` into a folder of their
// choosing, then both programs started from their menu entries.
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/main_window_spots.h"
#include "tests/end_to_end/menu_entry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

using namespace end_to_end;

namespace {

// Installs the built programs once into a scratch folder, then judges the result from outside: the
// files on disk, the text of the menu entries, and the programs those entries start on a real
// screen. initTestCase sets the two folders and runs that install, and the tests up to the evening
// one share it, so a file left there by one test is seen by the next. Qt Test runs the slots in
// the order they are declared, and the first check, which wants no names file, depends on that.
// The data-driven tests at the end install into folders of their own, one for each row.
const QStringList Programs = {QStringLiteral("names"), QStringLiteral("number")};
// The menu entries: one for each program, and names holding an evening of
// prizes, with the program each starts and its arguments.
struct Entry
{
    // Also the last part of the entry's file name: "evening" gives prize-draw-evening.desktop.
    QString name;
    // The program file and the picture go by this, not by name: the evening entry starts names and
    // shows icons/names.png.
    QString program;
    QStringList arguments;
};
// Three entries for two programs, so checks of menu entries go over this list and checks of
// installed files over Programs.
const QList<Entry> Entries = {
    {QStringLiteral("names"), QStringLiteral("names"), {}},
    {QStringLiteral("number"), QStringLiteral("number"), {}},
    {QStringLiteral("evening"), QStringLiteral("names"), {QStringLiteral("--evening")}}};

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// with bytes they expect or wait until the content appears.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The processes that run the program file at path, by what the system says
// each one runs.
QList<qint64> processesRunning(const QString &path)
{
    QList<qint64> found;
    // The exe links under /proc name the real file, so symbolic links in path are resolved first.
    // The program file has to exist for that.
    const QString program = QFileInfo(path).canonicalFilePath();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isProcess = false;
        // /proc also holds folders such as "sys", and the list has "." and ".." too. The flag
        // turns false for a name that is no whole number, so only process folders go on to the
        // comparison.
        const qint64 pid = entry.toLongLong(&isProcess);
        // A process that ends after the listing has no link left to read; its empty target does
        // not match and it is passed over.
        if (isProcess &&
            QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(entry)) == program) {
            found.append(pid);
        }
    }
    return found;
}

// Installs into prefix, with the menu entries in desktopDir; false, with what
// the install said (in said, or as a warning), when it fails.
bool installInto(const QString &prefix, const QString &desktopDir, QString *said = nullptr)
{
    QProcess cmake;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Everything else in the environment stays as it is; this variable alone sends the menu
    // entries to the test's folder.
    environment.insert(QStringLiteral("DRAW_DESKTOP_DIR"), desktopDir);
    cmake.setProcessEnvironment(environment);
    // One stream for both channels, so a refusal is found by the readAll below whichever channel
    // it was written to.
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    // The arguments go to cmake as a list, with no shell between, so a prefix with blanks, quotes
    // or line ends arrives as one unchanged argument.
    cmake.start(QStringLiteral(DRAW_CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(DRAW_BUILD_DIR),
                 QStringLiteral("--prefix"), prefix});
    // False when a minute passes and also when cmake never started. It is tested first below,
    // because the exit code means nothing in either case.
    const bool finished = cmake.waitForFinished(60000);
    const QString output = QString::fromUtf8(cmake.readAll());
    // Handed over on success as well; the warning below is for callers that gave no place for the
    // text.
    if (said) {
        *said = output;
    }
    if (!finished || cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0) {
        if (!said) {
            qWarning("cmake --install failed:\n%s", qPrintable(output));
        }
        return false;
    }
    return true;
}

} // namespace

// If initTestCase fails, Qt Test runs none of the other slots, so they can take the shared install
// as done. A failed check in another slot ends that slot only.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void laysOutTheProgramFolder();
    void keepsTheNamesFileAcrossAReinstall();
    void writesValidMenuEntries();
    void startsNamesFromItsMenuEntry();
    void startsNumberFromItsMenuEntry();
    void startsAnEveningFromItsMenuEntry();
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that one once
    // for each row.
    void writesEntriesThatStartForAnyFolder_data();
    void writesEntriesThatStartForAnyFolder();
    void refusesAFolderThatNoEntryCanName_data();
    void refusesAFolderThatNoEntryCanName();

private:
    // Can be called again at any time after initTestCase: the same two folders are installed over.
    // The output of a failure goes to the warnings.
    bool install() { return installInto(m_prefix, m_desktopDir); }
    QString desktopFile(const QString &entry) const
    {
        return m_desktopDir + QStringLiteral("/prize-draw-%1.desktop").arg(entry);
    }

    // Owns every folder the tests install into; they are deleted with the test object.
    QTemporaryDir m_scratch;
    // The program folder itself: programs, icons and names.txt lie directly in it or its icons
    // folder, with no bin folder between.
    QString m_prefix;
    QString m_desktopDir;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    // A folder name with a blank, as users give them: the menu entries must
    // quote it.
    m_prefix = m_scratch.filePath(QStringLiteral("prize draw"));
    m_desktopDir = m_scratch.filePath(QStringLiteral("applications"));
    // Looked at before the install, so that a missing build is reported as "names is not built"
    // and not as a failure of cmake.
    for (const QString &program : Programs) {
        QVERIFY2(QFileInfo::exists(buildProgramFolder() + '/' + program),
                 qPrintable(program + " is not built"));
    }
    QVERIFY(install());
}

void TestInstall::laysOutTheProgramFolder()
{
    const QDir folder(m_prefix);
    for (const QString &program : Programs) {
        const QFileInfo file(folder.filePath(program));
        // A folder can count as executable too, so isFile is asked as well.
        QVERIFY2(file.isFile() && file.isExecutable(), qPrintable(program));
        // The image is null both when the file is missing and when it cannot be decoded, so one
        // check covers the two.
        const QImage icon(folder.filePath(QStringLiteral("icons/%1.png").arg(program)));
        QVERIFY2(!icon.isNull(), qPrintable(program + " has no icon"));
    }
    // The sound goes with the programs whenever the build has one.
    QCOMPARE(folder.exists(QStringLiteral("choose.wav")),
             QFileInfo::exists(buildProgramFolder() + QStringLiteral("/choose.wav")));
    // Holds only before a names file is put here, which the next test does.
    QVERIFY2(!folder.exists(QStringLiteral("names.txt")), "the install made a names file");
}

void TestInstall::keepsTheNamesFileAcrossAReinstall()
{
    const QString path = QDir(m_prefix).filePath(QStringLiteral("names.txt"));
    // One byte a letter and no line end after the last name: an install that read the file and
    // wrote it again as UTF-8, or added a line end, would change the bytes.
    const QByteArray names =
        encodeWithIconv(QStringLiteral("علي\r\nفاطمة\r\nليلى"), QStringLiteral("WINDOWS-1256"));
    {
        // The block closes the file, so its bytes are written out before the install runs.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(names);
    }
    QVERIFY(install());
    // A names file that was removed reads as empty and fails here too.
    QCOMPARE(fileBytes(path), names);
}

void TestInstall::writesValidMenuEntries()
{
    for (const Entry &entry : Entries) {
        const QString file = desktopFile(entry.name);
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        // Starts at a value that fails the check, so a 0 has to come from running the validator.
        int exitCode = -1;
        const QString complaints =
            runCommand(QStringLiteral("desktop-file-validate"), {file}, 20000, &exitCode);
        // The validator can print a remark and still end with 0; asking for no output makes such
        // remarks fail as well.
        QVERIFY2(exitCode == 0 && complaints.trimmed().isEmpty(), qPrintable(complaints));
        QVERIFY(!entryValue(file, QStringLiteral("Name[ar]")).isEmpty());
        QVERIFY(QImage(entryValue(file, QStringLiteral("Icon"))).width() > 0);
        // Canonical on both sides, so a temporary folder reached through a symbolic link does not
        // matter. A folder that does not exist gives an empty path and fails.
        QCOMPARE(QDir(entryValue(file, QStringLiteral("Path"))).canonicalPath(),
                 QDir(m_prefix).canonicalPath());
    }
}

void TestInstall::startsNamesFromItsMenuEntry()
{
    const QString file = desktopFile(QStringLiteral("names"));
    // execArguments undoes the quoting of the Exec line, so the blank in "prize draw" stays inside
    // the first argument.
    const QStringList command = execArguments(entryValue(file, QStringLiteral("Exec")));
    // Needed before command.first(), which must not be called on an empty list.
    QVERIFY(!command.isEmpty());
    ProgramRun run;
    QVERIFY(run.start(command.first(), command.mid(1), entryValue(file, QStringLiteral("Path"))));
    const WindowInfo window = run.waitForWindow(30000, screenSize());
    QVERIFY2(!window.id.isEmpty(), "no main window");

    const MainWindowSpots spots(window.geometry);
    // A window is known to the system before its content is painted, so the screen is grabbed
    // again and again until the patch has its colour. The click on the exit picture waits for
    // that.
    QVERIFY(waitFor([&] { return shareOfColour(grabScreen(), spots.openPatch(), DarkBlue) > 0.95; },
                    20000));
    saveScreenshot(grabScreen(), QStringLiteral("install_names"));
    clickAt(spots.exitPicture());
    QVERIFY2(run.waitForExit(10000), "the exit picture did not end the program");
    QVERIFY(run.endedWithStatusZero());
    QVERIFY(QFileInfo::exists(QDir(m_prefix).filePath(QStringLiteral("names.txt"))));
}

void TestInstall::startsNumberFromItsMenuEntry()
{
    const QString file = desktopFile(QStringLiteral("number"));
    const QStringList command = execArguments(entryValue(file, QStringLiteral("Exec")));
    QVERIFY(!command.isEmpty());
    ProgramRun run;
    QVERIFY(run.start(command.first(), command.mid(1), entryValue(file, QStringLiteral("Path"))));
    const WindowInfo window = run.waitForWindow(30000);
    QVERIFY2(!window.id.isEmpty(), "no number window");
    // Drawn once its light peach back is on the screen.
    QVERIFY(waitFor(
        [&] {
            // A fifth is enough here, where names asks for 95 percent: this measures the whole
            // window and not one patch of it.
            return shareOfColour(grabScreen(), window.geometry, QColor(0xFF, 0xE0, 0xC0), 40) > 0.2;
        },
        20000));
    saveScreenshot(grabScreen(frameGeometry(window.id)), QStringLiteral("install_number"));

    // alt+F4 closes whichever window is active. --sync makes xdotool wait until this one is, so
    // the key cannot come too early.
    runCommand(QStringLiteral("xdotool"),
               {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.id});
    pressKey(QStringLiteral("alt+F4"));
    QVERIFY2(run.waitForExit(10000), "closing the window did not end the program");
    QVERIFY(run.endedWithStatusZero());
}

// The third entry starts names in its folder for an evening: the first draw
// opens the evening in the record.
void TestInstall::startsAnEveningFromItsMenuEntry()
{
    const QString file = desktopFile(QStringLiteral("evening"));
    QCOMPARE(entryValue(file, QStringLiteral("Name[ar]")), QStringLiteral("أمسية الجوائز"));
    const QStringList command = execArguments(entryValue(file, QStringLiteral("Exec")));
    // The whole command is compared, so nothing may stand before the program or after the option.
    QCOMPARE(command, (QStringList{QDir(m_prefix).filePath(QStringLiteral("names")),
                                   QStringLiteral("--evening")}));
    const QString record = QDir(m_prefix).filePath(QStringLiteral("draws.csv"));
    // Rows already in the record would upset the count of line ends below. No record to remove is
    // fine, so the result is not looked at.
    QFile::remove(record);
    ProgramRun run;
    QVERIFY(run.start(command.first(), command.mid(1), entryValue(file, QStringLiteral("Path"))));
    const WindowInfo window = run.waitForWindow(30000, screenSize());
    QVERIFY2(!window.id.isEmpty(), "no main window");
    const MainWindowSpots spots(window.geometry);
    QVERIFY(waitFor(
        [&] { return shareOfColour(grabScreen(), spots.openPatchInAnEvening(), DarkBlue) > 0.95; },
        20000));
    clickAt(spots.drawButton());
    // The draw's rows are written once its winner is on show, after the draw window.
    QVERIFY(waitFor([&] { return fileBytes(record).count("\r\n") == 3; }, 20000));
    saveScreenshot(grabScreen(), QStringLiteral("install_evening"));
    // Splitting at '\n' leaves the '\r' on each line, which is why the header is expected to end
    // with one.
    const QList<QByteArray> lines = fileBytes(record).split('\n');
    QVERIFY2(lines[0].endsWith(",kind,evening,out,prize,place\r"), lines[0].constData());
    // The commas on both sides make this a whole field, not a part of some other text.
    QVERIFY2(lines[1].contains(",evening,"), lines[1].constData());
    clickAt(spots.exitPicture());
    QVERIFY2(run.waitForExit(10000), "the exit picture did not end the program");
    QVERIFY(run.endedWithStatusZero());
}

void TestInstall::writesEntriesThatStartForAnyFolder_data()
{
    QTest::addColumn<QString>("name");
    // A percent sign opens a field code in an Exec line, so it has to be written in another way
    // there than in Path and Icon.
    QTest::newRow("a percent sign") << QStringLiteral("50% off");
    QTest::newRow("a dollar sign") << QStringLiteral("$HOME draw");
    QTest::newRow("double quotes") << QStringLiteral("the \"big\" draw");
    // One backslash in the folder name. It is the escape sign both of the entry's values and of
    // quoted arguments, so Exec needs more of them than Path does.
    QTest::newRow("a backslash") << QStringLiteral("draw\\2024");
    QTest::newRow("Arabic letters") << QStringLiteral("سحب الجوائز");
    QTest::newRow("all of them and more")
        << QStringLiteral("it's 100%% `a` \\\\ \"$x\" ~;&|<>*?#()[]{}= سحب");
}

// Each entry names the folder exactly, and the desktop's own launcher (GLib's,
// as GNOME's and Xfce's menus use it) starts the program from it.
void TestInstall::writesEntriesThatStartForAnyFolder()
{
    QFETCH(QString, name);
    // The row's tag names its folder, so rows do not meet each other's files. A tag must therefore
    // be a valid folder name, without a slash.
    const QString row = m_scratch.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(row));
    const QString prefix = row + '/' + name;
    const QString desktopDir = row + QStringLiteral("/applications");
    QVERIFY(installInto(prefix, desktopDir));

    for (const Entry &entry : Entries) {
        const QString &program = entry.program;
        const QString file = desktopDir + QStringLiteral("/prize-draw-%1.desktop").arg(entry.name);
        int exitCode = -1;
        const QString complaints =
            runCommand(QStringLiteral("desktop-file-validate"), {file}, 20000, &exitCode);
        QVERIFY2(exitCode == 0 && complaints.trimmed().isEmpty(), qPrintable(complaints));
        // Compared letter by letter, not through canonicalPath as for the shared install: once the
        // escapes are undone the value has to be the prefix itself.
        QCOMPARE(entryValue(file, QStringLiteral("Path")), prefix);
        QCOMPARE(entryValue(file, QStringLiteral("Icon")),
                 prefix + QStringLiteral("/icons/%1.png").arg(program));
        QVERIFY(QImage(entryValue(file, QStringLiteral("Icon"))).width() > 0);
        const QStringList command = execArguments(entryValue(file, QStringLiteral("Exec")));
        // Leaves at least one item for the program, so the start position given to mid() below
        // cannot be negative.
        QVERIFY(command.size() > entry.arguments.size());
        // Only the end of the command is compared, so something may stand before the program. For
        // the evening, with one argument, the last two items must be the program and --evening.
        QCOMPARE(command.mid(command.size() - entry.arguments.size() - 1),
                 QStringList{prefix + '/' + program} + entry.arguments);
    }

    // The evening's entry hands its option to the program, whatever starts it.
    const QString names = prefix + QStringLiteral("/names");
    int launched = -1;
    // gio ends once it has started the program, so its status tells nothing about the program
    // itself. That is looked up in /proc by its file instead.
    runCommand(
        QStringLiteral("gio"),
        {QStringLiteral("launch"), desktopDir + QStringLiteral("/prize-draw-evening.desktop")},
        20000, &launched);
    QCOMPARE(launched, 0);
    QList<qint64> evening;
    // Each round stores the list it tests, so evening holds the processes found when the wait
    // ends.
    QVERIFY2(waitFor([&] { return !(evening = processesRunning(names)).isEmpty(); }, 20000),
             "the evening's entry started no program");
    QCOMPARE(evening.size(), 1);
    // Each argument in cmdline ends with a zero byte: "names\0--evening\0" splits into the path,
    // "--evening" and an empty item, and mid(1) drops the path. It is read now because the file
    // goes away with the process.
    const QList<QByteArray> arguments =
        fileBytes(QStringLiteral("/proc/%1/cmdline").arg(evening.first())).split('\0').mid(1);
    QList<WindowInfo> eveningWindows;
    QVERIFY2(
        waitFor([&] { return !(eveningWindows = windowsOf(evening.first())).isEmpty(); }, 30000),
        "no names window");
    runCommand(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"),
                                           QStringLiteral("--sync"), eveningWindows.first().id});
    pressKey(QStringLiteral("alt+F4"));
    QVERIFY2(waitFor([&] { return processesRunning(names).isEmpty(); }, 10000),
             "closing the window did not end the program");
    // Compared only after the program has ended, so a wrong argument does not leave it running.
    // The empty item is what follows the last zero byte.
    QCOMPARE(arguments, (QList<QByteArray>{"--evening", ""}));

    const QString number = prefix + QStringLiteral("/number");
    const QString file = desktopDir + QStringLiteral("/prize-draw-number.desktop");
    int exitCode = -1;
    runCommand(QStringLiteral("gio"), {QStringLiteral("launch"), file}, 20000, &exitCode);
    QCOMPARE(exitCode, 0);
    QList<qint64> started;
    QVERIFY2(waitFor([&] { return !(started = processesRunning(number)).isEmpty(); }, 20000),
             "the menu entry started no program");
    QCOMPARE(started.size(), 1);
    const qint64 pid = started.first();
    // Shows that the launcher used the entry's Path. The link names the real folder, so the prefix
    // is made canonical, and it can be read only while the program runs.
    QCOMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(pid)),
             QDir(prefix).canonicalPath());
    QList<WindowInfo> windows;
    QVERIFY2(waitFor([&] { return !(windows = windowsOf(pid)).isEmpty(); }, 30000),
             "no number window");
    runCommand(QStringLiteral("xdotool"),
               {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windows.first().id});
    pressKey(QStringLiteral("alt+F4"));
    QVERIFY2(waitFor([&] { return processesRunning(number).isEmpty(); }, 10000),
             "closing the window did not end the program");
}

void TestInstall::refusesAFolderThatNoEntryCanName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a line end") << QStringLiteral("prize\ndraw");
    // A line end in last place is easily lost where text is trimmed or read by lines, so it has a
    // row of its own.
    QTest::newRow("a line end at the end") << QStringLiteral("prize draw\n");
    QTest::newRow("a carriage return") << QStringLiteral("prize\rdraw");
    QTest::newRow("a tab") << QStringLiteral("prize\tdraw");
}

// Refused with a message before anything is copied: an entry with the name
// cut at the line end would start whatever the first line names.
void TestInstall::refusesAFolderThatNoEntryCanName()
{
    QFETCH(QString, name);
    const QString row = m_scratch.filePath(QString::fromLatin1(QTest::currentDataTag()));
    // The folder is made here, not by the install, so that the last check lists a folder that does
    // exist.
    QVERIFY(QDir().mkpath(row));
    const QString prefix = row + '/' + name;
    const QString desktopDir = row + QStringLiteral("/applications");
    QString said;
    QVERIFY2(!installInto(prefix, desktopDir, &said), "the install went on");
    // cmake may wrap a long message over several lines; simplified() turns each run of white space
    // into one blank before the search.
    QVERIFY2(said.simplified().contains(QStringLiteral("a menu entry cannot name a folder")),
             qPrintable(said));
    // Nothing at all may be in the row's folder, neither the prefix nor the folder for the
    // entries. Hidden files count too.
    QCOMPARE(QDir(row).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

END_TO_END_MAIN(TestInstall)

#include "tst_install.moc"
