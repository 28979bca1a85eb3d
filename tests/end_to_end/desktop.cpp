// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/end_to_end/desktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace end_to_end {

// Drives real programs on an X desktop from outside: it starts them, sends them input, finds their
// windows and reads the screen's pixels. Input and window queries go through command-line tools
// run by runCommand, which blocks until the tool ends, while waits go through waitFor, which polls
// and lets Qt events run. ProgramRun owns a started program and its scratch folder; its pid leads
// to windowsOf, and the geometry found there is in the desktop coordinates that grabScreen and
// clickAt take. Failures come back as empty values, often with a warning, so callers must test the
// results.
QString runCommand(const QString &program, const QStringList &arguments, int timeoutMs,
                   int *exitCode)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        qWarning("could not start %s", qPrintable(program));
        if (exitCode) {
            *exitCode = -1;
        }
        return {};
    }
    if (!process.waitForFinished(timeoutMs)) {
        qWarning("%s %s took longer than %d ms", qPrintable(program),
                 qPrintable(arguments.join(' ')), timeoutMs);
        // The kill only asks for the end; the wait after it lets the process be gone before its
        // QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        if (exitCode) {
            *exitCode = -1;
        }
        return {};
    }
    // A crashed process has no meaningful exit code, so it gets -1, as do a failed start and a
    // time-out.
    if (exitCode) {
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            // One last look, since the condition may have come true during the final pause. It is
            // also why the condition is tried even with a timeout of 0.
            return condition();
        }
        // qWait runs the event loop, through which QProcess learns that its program has ended; a
        // plain sleep would leave waitForExit blind.
        QTest::qWait(40);
    }
    return true;
}

// Each change restarts the count. With stillMs 500 and a last change seen at 300 ms, the picture
// is given at about 800 ms; a timeoutMs shorter than stillMs gives a null image even for a still
// area.
QImage waitUntilStill(const QRect &area, int stillMs, int timeoutMs)
{
    QImage last = grabScreen(area);
    QElapsedTimer unchanged;
    unchanged.start();
    const bool still = waitFor(
        [&] {
            const QImage now = grabScreen(area);
            if (now != last) {
                last = now;
                unchanged.restart();
            }
            return unchanged.elapsed() >= stillMs;
        },
        timeoutMs);
    return still ? last : QImage();
}

void clickAt(QPoint point)
{
    // No --sync: it waits for the pointer to move, forever when it is
    // there already. The server takes the move before the click anyway.
    runCommand(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                QStringLiteral("click"), QStringLiteral("1")});
}

// The delay is 40 ms a character, so a text of about 500 characters (500 x 40 ms = 20 s) reaches
// runCommand's default timeout and is cut off.
void typeText(const QString &text)
{
    runCommand(QStringLiteral("xdotool"),
               {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

void pressKey(const QString &keyName)
{
    runCommand(QStringLiteral("xdotool"), {QStringLiteral("key"), keyName});
}

bool copyToClipboard(const QString &text)
{
    // xclip reads the text, then offers it from a process of its own, which
    // ends once a program has pasted it.
    QProcess process;
    // The process that xclip leaves behind inherits these channels; on the null device it holds no
    // pipe of this QProcess open.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("xclip"),
                  {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                   QStringLiteral("-loops"), QStringLiteral("1")});
    if (!process.waitForStarted(5000)) {
        qWarning("could not start xclip");
        return false;
    }
    process.write(text.toUtf8());
    // xclip reads its input to the end, so without this it would go on waiting for more text.
    process.closeWriteChannel();
    // Success means that the text is on offer, not that a program has pasted it.
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

ArabicKeyboard::ArabicKeyboard()
{
    const QString query = runCommand(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
    const QRegularExpressionMatch layout = QRegularExpression(QStringLiteral("^layout:\\s*(\\S+)"),
                                                              QRegularExpression::MultilineOption)
                                               .match(query);
    // The whole comma-separated list is kept, such as "us,ara", so that the destructor can put
    // back every layout.
    m_layouts = layout.hasMatch() ? layout.captured(1) : QStringLiteral("us");
    runCommand(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us,ara")});
}

// The Arabic group is gone after this, so the object must outlive the typing that needs it.
ArabicKeyboard::~ArabicKeyboard()
{
    runCommand(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), m_layouts});
}

QRect windowGeometry(const QString &id)
{
    // xwininfo gives the inner area where the window manager has put it;
    // xdotool's geometry is off by the title bar under a reparenting one.
    const QString info = runCommand(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    // A line that is not found gives 0, so a window that has vanished comes out as a null
    // rectangle.
    auto value = [&info](const char *key) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^\\s*%1:\\s*(-?\\d+)").arg(QLatin1String(key)),
                               QRegularExpression::MultilineOption)
                .match(info);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
            value("Height")};
}

QRect frameGeometry(const QString &id)
{
    const QString extents = runCommand(
        QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"))
            .match(extents);
    const QRect inner = windowGeometry(id);
    if (!m.hasMatch()) {
        return inner;
    }
    // The property lists left, right, top, bottom, while adjusted() takes left, top, right,
    // bottom. Extents of 1, 2, 24, 4 move the edges by -1, -24, +2, +4.
    return inner.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(),
                          m.captured(4).toInt());
}

QRect waitForCentredWindow(const QString &id)
{
    const QPoint screenCentre = QRect(QPoint(), screenSize()).center();
    const bool centred = waitFor(
        [&] { return (frameGeometry(id).center() - screenCentre).manhattanLength() <= 4; }, 10000);
    // Read only after the wait for the centre, because the window may have moved until then.
    const QRect inner = windowGeometry(id);
    const bool drawn = waitFor(
        [&] {
            const QImage shot = grabScreen(inner);
            // A window counts as drawn once less than a tenth of it is nearly black, so this suits
            // only windows that are not mostly black themselves.
            return shareOfColour(shot, shot.rect(), Qt::black, 10) < 0.1;
        },
        20000);
    return centred && drawn ? inner : QRect();
}

QList<WindowInfo> windowsOf(qint64 pid)
{
    int exitCode = 0;
    const QString ids = runCommand(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(pid)},
                                   20000, &exitCode);
    QList<WindowInfo> windows;
    // The output ends with a line break, which would otherwise add a window with an empty id.
    for (const QString &id : ids.split('\n', Qt::SkipEmptyParts)) {
        windows.append({id.trimmed(), windowGeometry(id.trimmed())});
    }
    return windows;
}

QImage grabScreen(const QRect &area)
{
    // The toolkit grabs the desktop from its screen's corner: where the
    // primary monitor does not stand at the desktop's left edge, the area is
    // counted from there.
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect wanted = area.isNull() ? screen->geometry() : area;
    // With the primary monitor starting at x = 1920, an area at x = 2000 is grabbed from x = 80.
    const QPoint corner = screen->geometry().topLeft();
    const QPixmap shot = screen->grabWindow(0, wanted.x() - corner.x(), wanted.y() - corner.y(),
                                            wanted.width(), wanted.height());
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

QSize screenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

double twipsPerPixel()
{
    // An inch has 1440 twips, so a screen of 96 dots per inch gives 15 twips per pixel.
    return 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInch();
}

QByteArray encodeWithIconv(const QString &text, const QString &encoding)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"),
                {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), encoding});
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    // A failed start, a time-out and an error from iconv all end here. An empty text also gives an
    // empty result, but without the warning.
    if (!iconv.waitForFinished(20000) || iconv.exitCode() != 0) {
        qWarning("iconv could not convert the text to %s", qPrintable(encoding));
        return {};
    }
    return iconv.readAllStandardOutput();
}

QString saveScreenshot(const QImage &image, const QString &name)
{
    QDir().mkpath(QStringLiteral(DRAW_SCREENSHOT_DIR));
    const QString path = QStringLiteral(DRAW_SCREENSHOT_DIR "/e2e_%1.png").arg(name);
    if (!image.save(path)) {
        qWarning("could not save %s", qPrintable(path));
    }
    // The path is returned even when saving failed; only the warning tells.
    return path;
}

double shareOfColour(const QImage &image, const QRect &box, QColor colour, int tolerance)
{
    // The share is taken of the part of the box inside the image, and a box wholly outside gives 0
    // rather than a division by zero.
    const QRect area = box.intersected(image.rect());
    if (area.isEmpty()) {
        return 0;
    }
    qint64 close = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel must be within the tolerance by itself: against (0, 0, 192) with 24,
            // (10, 20, 210) counts and (0, 30, 192) does not.
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance) {
                ++close;
            }
        }
    }
    return double(close) / double(qint64(area.width()) * area.height());
}

QString buildProgramFolder()
{
    return QStringLiteral(DRAW_PROGRAM_DIR);
}

ProgramRun::ProgramRun(const QString &program)
{
    const QDir build(buildProgramFolder());
    const QStringList files =
        program.isEmpty() ? QStringList() : QStringList{program, QStringLiteral("choose.wav")};
    for (const QString &name : files) {
        const QString from = build.filePath(name);
        // A missing file is passed over, as the sound is optional; a missing program shows later,
        // when it is started.
        if (QFileInfo::exists(from)) {
            QFile::copy(from, m_dir.filePath(name));
            QFile::setPermissions(m_dir.filePath(name), QFile::permissions(from));
        }
    }
    // Both output channels are joined so that endedWithStatusZero can print errors along with the
    // rest.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

ProgramRun::~ProgramRun()
{
    // The program must be gone before the members are destroyed, since the scratch folder it runs
    // in is removed with them.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool ProgramRun::start(const QString &program, const QStringList &arguments,
                       const QString &workingFolder)
{
    m_process.setWorkingDirectory(workingFolder.isEmpty() ? folder() : workingFolder);
    m_process.start(program, arguments);
    return m_process.waitForStarted(20000);
}

WindowInfo ProgramRun::waitForWindow(int timeoutMs, QSize size)
{
    WindowInfo found;
    waitFor(
        [&] {
            for (const WindowInfo &w : windowsOf(pid())) {
                // The default size is invalid and accepts the first window listed. On time-out the
                // result keeps an empty id, which callers test.
                if (!size.isValid() || w.geometry.size() == size) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool ProgramRun::waitForExit(int timeoutMs)
{
    return waitFor([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
}

bool ProgramRun::endedWithStatusZero()
{
    if (m_process.state() == QProcess::NotRunning &&
        m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0) {
        return true;
    }
    // Reading the output here uses it up, so a second call would print only what came since.
    qWarning("the program %s with %d; it printed:\n%s",
             m_process.exitStatus() == QProcess::NormalExit ? "exited" : "crashed",
             m_process.exitCode(), m_process.readAll().constData());
    return false;
}

} // namespace end_to_end
