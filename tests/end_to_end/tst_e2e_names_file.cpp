// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The name draw started on names files that an operator may bring along: one
// that cannot be read (a folder, a pipe, a device), one an editor saved as
// UTF-16, one with a damaged byte, and one line of 50 MB; a draw from one
// line of 400 MB; and the names file that the program makes, opened in the
// desktop's editor. The real program in a folder of its own, on the real
// display.
#include "names/names_file/names_file.h"
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/main_window_spots.h"
#include "tests/support/encoded_lines.h"
#include "tests/support/odd_files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace end_to_end;

namespace {

const QString Typed = QStringLiteral("سارة");
const QString TypedInTheEditor = QStringLiteral("علي");
const QByteArray Utf8ByteOrderMark("\xEF\xBB\xBF");
const QStringList Names = {QStringLiteral("علي"), QStringLiteral("فاطمة"),
                           QStringLiteral("عبد الرحمن")};
const QColor LightGreen(0xC0, 0xFF, 0xC0);
const QColor White(0xFF, 0xFF, 0xFF);

using testsupport::encodedLines;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes names.txt as the row says; gives the bytes a typed name must add to
// it, or nothing when the program is to say at start that it cannot read it.
std::optional<QByteArray> makeNamesFile(const QString &path, const QString &kind)
{
    QFile file(path);
    const auto write = [&file](const QByteArray &bytes) {
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    if (testsupport::makeOddFile(path, kind)) {
        return std::nullopt;
    }
    if (kind == "utf-16") {
        write("\xFF\xFE" + encodedLines(Names, "UTF-16LE"));
        return encodedLines({Typed}, "UTF-16LE");
    } else if (kind == "damaged utf-8") {
        // Nine names, none twice: a name listed twice is told at start.
        QByteArray bytes =
            encodedLines(Names + QStringList{QStringLiteral("محمد"), QStringLiteral("ليلى"),
                                             QStringLiteral("يوسف"), QStringLiteral("مريم"),
                                             QStringLiteral("خالد"), QStringLiteral("هدى")},
                         "UTF-8");
        bytes.insert(2, '\xE9');
        write(bytes);
        return encodedLines({Typed}, "UTF-8");
    } else if (kind == "50 MB line") {
        write(QByteArray(50 * 1024 * 1024, '\xC7') + "\r\n");
        return encodedLines({Typed}, "windows-1256");
    }
    return std::nullopt;
}

// One line of the unit again and again, a name of about `size` bytes,
// written a piece at a time so that this test stays small.
bool writeOneName(const QString &path, const QByteArray &unit, qint64 size)
{
    QByteArray piece;
    while (piece.size() < (1 << 20)) {
        piece += unit;
    }
    QFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    for (qint64 written = 0; ok && written < size; written += piece.size()) {
        ok = file.write(piece) == piece.size();
    }
    return ok && file.write("\r\n") == 2;
}

// The most memory the process has held so far, in bytes.
qint64 peakMemory(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return -1;
}

// Whether the record holds a row after its header and ends with a line end.
bool rowWritten(const QString &path, qint64 atLeast)
{
    QFile record(path);
    return record.size() > atLeast && record.open(QIODevice::ReadOnly) &&
           record.seek(record.size() - 2) && record.read(2) == "\r\n";
}

// A second window of the program, painted over the main window's blue.
bool messageShown(qint64 pid, const QString &mainWindow)
{
    for (const WindowInfo &w : windowsOf(pid)) {
        if (w.id != mainWindow && w.geometry.isValid() &&
            shareOfColour(grabScreen(), w.geometry, DarkBlue) < 0.1) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestEndToEndNamesFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsOnAnyNamesFile_data();
    void startsOnAnyNamesFile();
    void drawsFromOneNameOf400MB();
    void theNamesFileItMakesOpensInTheEditor();

private:
    std::optional<ArabicKeyboard> m_keyboard;
};

void TestEndToEndNamesFile::initTestCase()
{
    m_keyboard.emplace();
}

void TestEndToEndNamesFile::cleanupTestCase()
{
    m_keyboard.reset();
}

void TestEndToEndNamesFile::startsOnAnyNamesFile_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"folder", "pipe", "device", "utf-16", "damaged utf-8", "50 MB line"}) {
        QTest::newRow(kind) << QString::fromLatin1(kind);
    }
}

void TestEndToEndNamesFile::startsOnAnyNamesFile()
{
    QFETCH(QString, kind);
    ProgramRun run(QStringLiteral("names"));
    const QString path = run.filePath(QStringLiteral("names.txt"));
    const std::optional<QByteArray> appended = makeNamesFile(path, kind);
    const QByteArray before = appended ? fileBytes(path) : QByteArray();
    const QString shot = QString(kind).replace(' ', '_').replace('-', '_');

    QVERIFY(run.start(run.filePath(QStringLiteral("names"))));
    const WindowInfo window = run.waitForWindow(30000, screenSize());
    QVERIFY2(!window.id.isEmpty(), "the main window did not come up filling the screen");
    const MainWindowSpots spots(window.geometry);
    if (!appended) {
        // Told at start, in a message over the main window; Enter closes it.
        QVERIFY2(waitFor([&] { return messageShown(run.pid(), window.id); }, 10000),
                 "no message that names.txt cannot be read");
        saveScreenshot(grabScreen(), QStringLiteral("names_file_") + shot);
        pressKey(QStringLiteral("Return"));
        QVERIFY(waitFor([&] { return windowsOf(run.pid()).size() == 1; }, 10000));
    }
    QVERIFY(waitFor([&] { return shareOfColour(grabScreen(), spots.openPatch(), DarkBlue) > 0.9; },
                    20000));

    // A typed name: in the file's own encoding, or, where the file cannot
    // take it, the "not saved" message at once (a pipe never holds it up).
    clickAt(spots.entryButton());
    clickAt(spots.entryBox());
    typeText(Typed);
    pressKey(QStringLiteral("Return"));
    if (appended) {
        QVERIFY2(waitFor([&] { return fileBytes(path).size() >= before.size() + appended->size(); },
                         10000),
                 "the typed name was not appended");
        const QByteArray after = fileBytes(path);
        QVERIFY(after.startsWith(before));
        QCOMPARE(after.sliced(before.size()).toHex(' '), appended->toHex(' '));
        QCOMPARE(windowsOf(run.pid()).size(), 1);
    } else {
        QVERIFY2(waitFor([&] { return messageShown(run.pid(), window.id); }, 10000),
                 "no message that the name was not saved");
        pressKey(QStringLiteral("Return"));
        QVERIFY(waitFor([&] { return windowsOf(run.pid()).size() == 1; }, 10000));
    }

    if (kind == "50 MB line") {
        // The draw over a name of 50 MB takes its four seconds, as any other.
        clickAt(spots.drawButton());
        QVERIFY(waitFor(
            [&] { return shareOfColour(grabScreen(), spots.openPatch(), LightGreen) > 0.9; },
            10000));
        QElapsedTimer drawing;
        drawing.start();
        saveScreenshot(grabScreen(), QStringLiteral("names_file_50mb_draw"));
        QVERIFY(waitFor([&] { return shareOfColour(grabScreen(), spots.winner(), White) > 0.3; },
                        15000));
        QVERIFY2(drawing.elapsed() < 6000, qPrintable(QString::number(drawing.elapsed())));
        saveScreenshot(grabScreen(), QStringLiteral("names_file_50mb_winner"));
    }

    clickAt(spots.exitPicture());
    QVERIFY2(run.waitForExit(10000), "the program did not end");
    QVERIFY(run.endedWithStatusZero());
}

// One name of 400 MB: the list holds the file's bytes, and the draw costs
// little more (the winner shown cut, written to the record in pieces), so
// that the largest file the program reads can be drawn from. The name begins
// as a formula would and holds commas and quotes, so that its row is escaped
// and quoted all along.
void TestEndToEndNamesFile::drawsFromOneNameOf400MB()
{
    ProgramRun run(QStringLiteral("names"));
    const QString path = run.filePath(QStringLiteral("names.txt"));
    // "=محمد, "أبو علي" ": in UTF-8, and a piece of it cut across every write.
    const QByteArray unit("=\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF, \"\xD8\xA3\xD8\xA8\xD9\x88 "
                          "\xD8\xB9\xD9\x84\xD9\x8A\" ");
    QVERIFY(writeOneName(path, unit, 400'000'000));
    const qint64 size = QFileInfo(path).size();

    const std::optional<MainWindowSpots> spots = openMainWindow(run, 0.9, 60000, 30000);
    QVERIFY2(spots.has_value(), "the main window did not open");
    clickAt(spots->drawButton());
    QVERIFY(
        waitFor([&] { return shareOfColour(grabScreen(), spots->winner(), White) > 0.3; }, 30000));
    QVERIFY2(
        waitFor([&] { return rowWritten(run.filePath(QStringLiteral("draws.csv")), size); }, 60000),
        "the draw's row did not reach the record");
    const qint64 peak = peakMemory(run.pid());
    QVERIFY2(peak > 0 && peak < size * 5 / 2,
             qPrintable(QStringLiteral("peak %1 MB for a names file of %2 MB")
                            .arg(peak >> 20)
                            .arg(size >> 20)));
    clickAt(spots->exitPicture());
    QVERIFY2(run.waitForExit(20000), "the program did not end");
    QVERIFY(run.endedWithStatusZero());

    int status = -1;
    const QString report = runCommand(run.filePath(QStringLiteral("names")),
                                      {QStringLiteral("--verify")}, 60000, &status);
    QVERIFY2(status == 0 && report.contains(QStringLiteral("line 2: holds")),
             qPrintable(report.right(1000)));
}

// The names file that the program makes, from nothing, with the first typed
// name: the desktop's editor (mousepad, on the Xfce desktop) takes it for
// UTF-8 without asking, and an Arabic name typed and saved there is a name the
// program reads.
void TestEndToEndNamesFile::theNamesFileItMakesOpensInTheEditor()
{
    const QString editor = QStandardPaths::findExecutable(QStringLiteral("mousepad"));
    if (editor.isEmpty()) {
        QSKIP("mousepad is not installed; scripts/setup.sh installs it");
    }
    ProgramRun run(QStringLiteral("names"));
    const QString path = run.filePath(QStringLiteral("names.txt"));
    const std::optional<MainWindowSpots> spots = openMainWindow(run, 0.9);
    QVERIFY2(spots.has_value(), "the main window did not open");
    clickAt(spots->entryButton());
    clickAt(spots->entryBox());
    typeText(Typed);
    pressKey(QStringLiteral("Return"));
    const QByteArray made = Utf8ByteOrderMark + encodedLines({Typed}, "UTF-8");
    QVERIFY2(waitFor([&] { return fileBytes(path).size() >= made.size(); }, 10000),
             "the typed name was not written");
    QCOMPARE(fileBytes(path).toHex(' '), made.toHex(' '));
    clickAt(spots->exitPicture());
    QVERIFY2(run.waitForExit(10000), "the program did not end");
    QVERIFY(run.endedWithStatusZero());

    // The editor with a home of its own, so that no setting or open session
    // of the machine's user comes into it.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        environment.insert(QString::fromLatin1(name), home.path());
    }
    QProcess editing;
    editing.setProcessEnvironment(environment);
    editing.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editing.start(editor, {QStringLiteral("--disable-server"), path});
    QVERIFY(editing.waitForStarted());
    const auto endEditor = qScopeGuard([&editing] {
        editing.terminate();
        if (!editing.waitForFinished(5000)) {
            editing.kill();
            editing.waitForFinished(5000);
        }
    });
    // Its window bears the file's name only once the file is open in it; a
    // file it cannot take for UTF-8 brings up its choice of encodings first.
    QString editorWindow;
    QVERIFY2(waitFor(
                 [&] {
                     editorWindow =
                         runCommand(QStringLiteral("xdotool"),
                                    {QStringLiteral("search"), QStringLiteral("--all"),
                                     QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                     QString::number(editing.processId()), QStringLiteral("--name"),
                                     QStringLiteral("names.txt")})
                             .trimmed();
                     return !editorWindow.isEmpty() && windowsOf(editing.processId()).size() == 1;
                 },
                 20000),
             "the editor did not open the names file as text of its own");
    saveScreenshot(grabScreen(), QStringLiteral("names_file_in_the_editor"));
    // A click into its text, as a person gives it the keyboard.
    clickAt(windowGeometry(editorWindow).center());
    QVERIFY2(waitFor(
                 [&] {
                     return runCommand(QStringLiteral("xdotool"),
                                       {QStringLiteral("getactivewindow")})
                                .trimmed() == editorWindow;
                 },
                 10000),
             "the editor's window did not take the keyboard");
    pressKey(QStringLiteral("ctrl+End"));
    typeText(TypedInTheEditor);
    pressKey(QStringLiteral("Return"));
    pressKey(QStringLiteral("ctrl+s"));

    const QByteArray saved = made + encodedLines({TypedInTheEditor}, "UTF-8");
    QVERIFY2(waitFor([&] { return fileBytes(path).size() >= saved.size(); }, 10000),
             "the editor did not save the name typed there");
    QCOMPARE(fileBytes(path).toHex(' '), saved.toHex(' '));
    QCOMPARE(names::loadNames(path), (QStringList{Typed, TypedInTheEditor}));
}

END_TO_END_MAIN(TestEndToEndNamesFile)

#include "tst_e2e_names_file.moc"
