// The install as a user runs it: `cmake --install` into a folder of their
// choosing, then both programs started from their menu entries.
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/main_window_spots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

using namespace end_to_end;

namespace {

const QStringList Programs = {QStringLiteral("names"), QStringLiteral("number")};
// The menu entries: one for each program, and names holding an evening of prizes.
const QStringList Entries = Programs + QStringList{QStringLiteral("evening")};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of a key of the [Desktop Entry] group, as written.
QString entryValue(const QString &desktopFile, const QString &key)
{
    const QStringList lines = QString::fromUtf8(fileBytes(desktopFile)).split('\n');
    bool inEntry = false;
    for (const QString &line : lines) {
        if (line.startsWith('[')) {
            inEntry = line.trimmed() == QLatin1String("[Desktop Entry]");
        } else if (inEntry && line.startsWith(key + '=')) {
            return line.mid(key.size() + 1);
        }
    }
    return {};
}

// An Exec line split into the program and its arguments, as a desktop
// launcher does: double quotes group, a backslash escapes inside them, and
// field codes such as %f stand for files that are not given here.
QStringList execArguments(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted && c == '\\' && i + 1 < exec.size()) {
            current += exec.at(++i);
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any || !current.isEmpty()) {
                arguments.append(current);
            }
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty()) {
        arguments.append(current);
    }
    arguments.removeIf([](const QString &a) { return a.size() == 2 && a.startsWith('%'); });
    return arguments;
}

} // namespace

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

private:
    bool install();
    QString desktopFile(const QString &entry) const
    {
        return m_desktopDir + QStringLiteral("/prize-draw-%1.desktop").arg(entry);
    }

    QTemporaryDir m_scratch;
    QString m_prefix;
    QString m_desktopDir;
};

bool TestInstall::install()
{
    QProcess cmake;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DRAW_DESKTOP_DIR"), m_desktopDir);
    cmake.setProcessEnvironment(environment);
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(DRAW_CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(DRAW_BUILD_DIR),
                 QStringLiteral("--prefix"), m_prefix});
    const bool finished = cmake.waitForFinished(60000);
    const QByteArray output = cmake.readAll();
    if (!finished || cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0) {
        qWarning("cmake --install failed:\n%s", output.constData());
        return false;
    }
    return true;
}

void TestInstall::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    // A folder name with a blank, as users give them: the menu entries must
    // quote it.
    m_prefix = m_scratch.filePath(QStringLiteral("prize draw"));
    m_desktopDir = m_scratch.filePath(QStringLiteral("applications"));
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
        QVERIFY2(file.isFile() && file.isExecutable(), qPrintable(program));
        const QImage icon(folder.filePath(QStringLiteral("icons/%1.png").arg(program)));
        QVERIFY2(!icon.isNull(), qPrintable(program + " has no icon"));
    }
    // The sound goes with the programs whenever the build has one.
    QCOMPARE(folder.exists(QStringLiteral("choose.wav")),
             QFileInfo::exists(buildProgramFolder() + QStringLiteral("/choose.wav")));
    QVERIFY2(!folder.exists(QStringLiteral("names.txt")), "the install made a names file");
}

void TestInstall::keepsTheNamesFileAcrossAReinstall()
{
    const QString path = QDir(m_prefix).filePath(QStringLiteral("names.txt"));
    const QByteArray names =
        encodeWithIconv(QStringLiteral("علي\r\nفاطمة\r\nليلى"), QStringLiteral("WINDOWS-1256"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(names);
    }
    QVERIFY(install());
    QCOMPARE(fileBytes(path), names);
}

void TestInstall::writesValidMenuEntries()
{
    for (const QString &entry : Entries) {
        const QString file = desktopFile(entry);
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        int exitCode = -1;
        const QString complaints =
            runCommand(QStringLiteral("desktop-file-validate"), {file}, 20000, &exitCode);
        QVERIFY2(exitCode == 0 && complaints.trimmed().isEmpty(), qPrintable(complaints));
        QVERIFY(!entryValue(file, QStringLiteral("Name[ar]")).isEmpty());
        QVERIFY(QImage(entryValue(file, QStringLiteral("Icon"))).width() > 0);
        QCOMPARE(QDir(entryValue(file, QStringLiteral("Path"))).canonicalPath(),
                 QDir(m_prefix).canonicalPath());
    }
}

void TestInstall::startsNamesFromItsMenuEntry()
{
    const QString file = desktopFile(QStringLiteral("names"));
    const QStringList command = execArguments(entryValue(file, QStringLiteral("Exec")));
    QVERIFY(!command.isEmpty());
    ProgramRun run;
    QVERIFY(run.start(command.first(), command.mid(1), entryValue(file, QStringLiteral("Path"))));
    const WindowInfo window = run.waitForWindow(30000, screenSize());
    QVERIFY2(!window.id.isEmpty(), "no main window");

    const MainWindowSpots spots(window.geometry);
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
            return shareOfColour(grabScreen(), window.geometry, QColor(0xFF, 0xE0, 0xC0), 40) > 0.2;
        },
        20000));
    saveScreenshot(grabScreen(frameGeometry(window.id)), QStringLiteral("install_number"));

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
    QCOMPARE(command, (QStringList{QDir(m_prefix).filePath(QStringLiteral("names")),
                                   QStringLiteral("--evening")}));
    const QString record = QDir(m_prefix).filePath(QStringLiteral("draws.csv"));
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
    const QList<QByteArray> lines = fileBytes(record).split('\n');
    QVERIFY2(lines[0].endsWith(",kind,evening,out,prize,place\r"), lines[0].constData());
    QVERIFY2(lines[1].contains(",evening,"), lines[1].constData());
    clickAt(spots.exitPicture());
    QVERIFY2(run.waitForExit(10000), "the exit picture did not end the program");
    QVERIFY(run.endedWithStatusZero());
}

END_TO_END_MAIN(TestInstall)

#include "tst_install.moc"
