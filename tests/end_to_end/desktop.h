// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_END_TO_END_DESKTOP_H
#define TESTS_END_TO_END_DESKTOP_H

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

namespace end_to_end {

// The exit code by which a test tells CTest that it did not run: these tests
// need the X display (with its window manager) that ./test starts.
constexpr int SkipExitCode = 77;

// Runs a command to its end and gives its standard output; an empty result
// and a warning when it fails or outlasts the timeout.
QString runCommand(const QString &program, const QStringList &arguments, int timeoutMs = 20000,
                   int *exitCode = nullptr);

// Polls the condition until it holds or the time is up, letting events run.
bool waitFor(const std::function<bool()> &condition, int timeoutMs);

// Waits until the area of the screen has stayed the same for stillMs; gives
// what it shows then, or a null image when it kept changing until the time
// was up.
QImage waitUntilStill(const QRect &area, int stillMs, int timeoutMs);

// What a person does with the mouse and the keyboard, sent through the X
// server as real input.
void clickAt(QPoint point);
void typeText(const QString &text);
void pressKey(const QString &keyName);
// Offers the text on the desktop's clipboard from a program of its own
// (xclip), as a spreadsheet does a copied cell, for the next paste alone.
bool copyToClipboard(const QString &text);

// Arabic letters are typed through an Arabic keyboard group: without one in
// the keymap, each letter is bound to a spare key just before it is pressed,
// and a program that reads the keymap late gets the next letter or none.
class ArabicKeyboard
{
public:
    ArabicKeyboard();
    ~ArabicKeyboard();
    ArabicKeyboard(const ArabicKeyboard &) = delete;
    ArabicKeyboard &operator=(const ArabicKeyboard &) = delete;

private:
    QString m_layouts;
};

struct WindowInfo
{
    QString id;
    QRect geometry;
};

// The visible top-level windows of a process, by their _NET_WM_PID.
QList<WindowInfo> windowsOf(qint64 pid);
QRect windowGeometry(const QString &id);
// The inner area with the window manager's frame around it.
QRect frameGeometry(const QString &id);
// Waits until the window's frame stands centred on the screen (the window
// moves once when the window manager has put its frame round it) and the
// window is drawn; its inner area then, or an empty rectangle on time-out.
QRect waitForCentredWindow(const QString &id);

// The area in the desktop's coordinates; the primary monitor without one.
QImage grabScreen(const QRect &area = {});
// Leaves the picture under the build's screenshot folder as e2e_<name>.png.
QString saveScreenshot(const QImage &image, const QString &name);

// The share of the pixels in the box that are close to the colour.
double shareOfColour(const QImage &image, const QRect &box, QColor colour, int tolerance = 24);

// The build's program folder, where the programs and the sound are built.
QString buildProgramFolder();

// A program copied from the build's program folder into a scratch folder of
// its own, with the sound beside it when the build has one, and started from
// there as the desktop would start it. Without a name, only the scratch
// folder, for a program that is started from elsewhere.
class ProgramRun
{
public:
    explicit ProgramRun(const QString &program = {});
    ~ProgramRun();
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    QString folder() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    bool start(const QString &program, const QStringList &arguments = {},
               const QString &workingFolder = {});
    qint64 pid() const { return m_process.processId(); }
    QProcess &process() { return m_process; }

    // Waits for a visible window of the program; with a size, for the
    // window to have taken it (a maximized window is resized after mapping).
    WindowInfo waitForWindow(int timeoutMs, QSize size = {});
    bool waitForExit(int timeoutMs);
    // Whether the program ended of itself with status 0; if not, says how it
    // ended and what it printed.
    bool endedWithStatusZero();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

QSize screenSize();
// Twips per pixel on the screen, as the programs place their controls.
double twipsPerPixel();

// The text in another encoding, converted by glibc's iconv rather than by
// the ICU converters that the programs use.
QByteArray encodeWithIconv(const QString &text, const QString &encoding);

} // namespace end_to_end

namespace end_to_end {

// Runs the test on the display, or, with `missing` set, says why it cannot and
// tells CTest that it was skipped.
template <class TestClass> int runEndToEnd(int argc, char **argv, const char *missing)
{
    if (missing) {
        std::fputs(missing, stdout);
        return SkipExitCode;
    }
    QApplication app(argc, argv);
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace end_to_end

// A Qt Test main that skips, with a plain message, when there is no display.
#define END_TO_END_MAIN(TestClass)                                                                 \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return end_to_end::runEndToEnd<TestClass>(                                                 \
            argc, argv,                                                                            \
            qEnvironmentVariableIsEmpty("DISPLAY")                                                 \
                ? "SKIP: this test drives the real programs on an X display; DISPLAY is unset. "   \
                  "Run it through ./test, which starts one.\n"                                     \
                : nullptr);                                                                        \
    }

#endif
