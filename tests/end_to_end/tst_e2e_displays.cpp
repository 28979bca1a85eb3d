// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The programs on a desktop extended over two monitors, a projector beside
// the laptop, where the primary monitor does not stand at the desktop's left
// edge: on an X display of the test's own, with its window manager, the
// monitors set out as a hall's machine has them, and moved while the
// program runs.
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/main_window_spots.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

using namespace end_to_end;

namespace {

const QColor DrawGreen(0xC0, 0xFF, 0xC0);

struct Monitor
{
    QString name;
    QRect area;
};

// The primary monitor first; both on one desktop of 2944 by 1080 pixels.
struct Arrangement
{
    Monitor primary;
    Monitor other;
};

const QSize Desktop(2944, 1080);
// The projector to the right of the laptop, and the one the desktop opens
// windows on.
const Arrangement ProjectorRight{{QStringLiteral("PROJECTOR"), {1920, 0, 1024, 768}},
                                 {QStringLiteral("LAPTOP"), {0, 0, 1920, 1080}}};
// The laptop to the right of the projector, and the primary one.
const Arrangement LaptopRight{{QStringLiteral("LAPTOP"), {1024, 0, 1920, 1080}},
                              {QStringLiteral("PROJECTOR"), {0, 0, 1024, 768}}};

QString describe(const QRect &r)
{
    return QStringLiteral("%1x%2%3%4%5%6")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x() < 0 ? "" : "+")
        .arg(r.x())
        .arg(r.y() < 0 ? "" : "+")
        .arg(r.y());
}

// xrandr's form of a monitor: its size in pixels and, at 96 dots per inch, in
// millimetres, and its place.
QString monitorGeometry(const QRect &area)
{
    const auto mm = [](int pixels) { return qRound(pixels * 25.4 / 96); };
    return QStringLiteral("%1/%2x%3/%4+%5+%6")
        .arg(area.width())
        .arg(mm(area.width()))
        .arg(area.height())
        .arg(mm(area.height()))
        .arg(area.x())
        .arg(area.y());
}

// An X server of its own, with a window manager, whose one output the test
// sets out as monitors. The display's number is the first free one, chosen
// by the server; DISPLAY names it for the test and for every program it
// starts.
class ExtendedDesktop
{
public:
    ExtendedDesktop()
    {
        for (const char *tool : {"Xvfb", "openbox", "xrandr", "xdotool", "xwininfo", "xprop"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
                m_missing = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
                return;
            }
        }
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("%1x%2x24").arg(Desktop.width()).arg(Desktop.height()),
                        QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        QByteArray number;
        while (!number.endsWith('\n') && m_server.waitForReadyRead(10000)) {
            number += m_server.readAllStandardOutput();
        }
        if (number.trimmed().isEmpty()) {
            m_missing = QStringLiteral("Xvfb did not start");
            return;
        }
        qputenv("DISPLAY", ":" + number.trimmed());
        // The window manager first: a server left without a client resets,
        // and its monitors with it.
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        const bool managed = waitFor(
            [] {
                return runCommand(
                           QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id"));
            },
            10000);
        if (!managed) {
            m_missing = QStringLiteral("the window manager did not start");
        }
    }

    ~ExtendedDesktop()
    {
        for (QProcess *process : {&m_windowManager, &m_server}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                process->waitForFinished(5000);
            }
        }
    }

    ExtendedDesktop(const ExtendedDesktop &) = delete;
    ExtendedDesktop &operator=(const ExtendedDesktop &) = delete;

    QString missing() const { return m_missing; }

    // Sets the monitors out, as a desktop's display settings do: the
    // monitors that were there go (the display takes no monitor on an output
    // that another one holds), the new ones come, a moment apart. The
    // toolkit here, shown only the arrangements before and after, would
    // keep a monitor that moved under the same name at its old place.
    // Waits until the toolkit sees them so.
    static bool arrange(const Arrangement &a)
    {
        const auto xrandr = [](const QStringList &arguments) {
            runCommand(QStringLiteral("xrandr"), arguments);
            QTest::qWait(200);
        };
        const QString listed =
            runCommand(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")});
        for (const QString &name : {a.primary.name, a.other.name}) {
            if (listed.contains(QStringLiteral(" %1 ").arg(name))) {
                xrandr({QStringLiteral("--delmonitor"), name});
            }
        }
        xrandr({QStringLiteral("--setmonitor"), a.primary.name, monitorGeometry(a.primary.area),
                QStringLiteral("screen")});
        xrandr({QStringLiteral("--setmonitor"), a.other.name, monitorGeometry(a.other.area),
                QStringLiteral("none")});
        const bool seen = waitFor(
            [&a] {
                const QScreen *primary = QGuiApplication::primaryScreen();
                return QGuiApplication::screens().size() == 2 && primary &&
                       primary->geometry() == a.primary.area;
            },
            10000);
        for (QScreen *s : QGuiApplication::screens()) {
            qInfo("%s %s%s", qPrintable(s->name()), qPrintable(describe(s->geometry())),
                  s == QGuiApplication::primaryScreen() ? " primary" : "");
        }
        qInfo("%s",
              qPrintable(runCommand(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")})));
        return seen;
    }

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_missing;
};

// The program's window that fills one of the monitors, or an empty one.
QRect maximizedWindow(qint64 pid, const Arrangement &a)
{
    for (const WindowInfo &w : windowsOf(pid)) {
        if (w.geometry == a.primary.area || w.geometry == a.other.area) {
            return w.geometry;
        }
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Arrangement)

class TestEndToEndDisplays : public QObject
{
    Q_OBJECT

private slots:
    void everyWindowStandsOnItsScreen_data();
    void everyWindowStandsOnItsScreen();
};

void TestEndToEndDisplays::everyWindowStandsOnItsScreen_data()
{
    QTest::addColumn<Arrangement>("atStart");
    QTest::addColumn<Arrangement>("whileRunning");
    QTest::newRow("primary at +1920") << ProjectorRight << ProjectorRight;
    QTest::newRow("primary at +1024") << LaptopRight << LaptopRight;
    QTest::newRow("monitors moved while names runs") << ProjectorRight << LaptopRight;
}

void TestEndToEndDisplays::everyWindowStandsOnItsScreen()
{
    QFETCH(Arrangement, atStart);
    QFETCH(Arrangement, whileRunning);
    QVERIFY(ExtendedDesktop::arrange(atStart));
    const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');

    ProgramRun names(QStringLiteral("names"));
    QFile file(names.filePath(QStringLiteral("names.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("علي\nفاطمة\nJohn Smith محمد\n").toUtf8());
    file.close();
    QVERIFY(names.start(names.filePath(QStringLiteral("names"))));
    QRect window;
    QVERIFY2(
        waitFor([&] { return !(window = maximizedWindow(names.pid(), atStart)).isEmpty(); }, 30000),
        "the main window did not fill a monitor");
    if (whileRunning.primary.area != atStart.primary.area) {
        QVERIFY(ExtendedDesktop::arrange(whileRunning));
        QVERIFY2(
            waitFor(
                [&] { return !(window = maximizedWindow(names.pid(), whileRunning)).isEmpty(); },
                30000),
            "the main window did not fill a monitor after the move");
    }
    const Arrangement &now = whileRunning;
    const QRect desktop(QPoint(0, 0), Desktop);
    const MainWindowSpots spots(window);
    const QImage shot = waitUntilStill(desktop, 500, 20000);
    QVERIFY(!shot.isNull());
    saveScreenshot(shot, QStringLiteral("displays_main_") + row);

    // Every control inside the window: the exit picture and the editor
    // button at its lower left, the buttons at its lower right.
    for (const QRect &control : {spots.exitPictureBox(), spots.editNamesButton(),
                                 QRect(spots.drawButton(), QSize(8, 8))}) {
        QVERIFY2(window.contains(control), qPrintable(describe(control)));
        QVERIFY2(shareOfColour(shot, control, DarkBlue) < 0.2,
                 qPrintable(QStringLiteral("only the window's back at %1 in the window %2")
                                .arg(describe(control), describe(window))));
    }

    // number in the middle of the primary monitor.
    {
        ProgramRun number(QStringLiteral("number"));
        QVERIFY(number.start(number.filePath(QStringLiteral("number"))));
        const WindowInfo numberWindow = number.waitForWindow(30000);
        QVERIFY2(!numberWindow.id.isEmpty(), "the number window did not come up");
        QRect frame;
        const bool centred = waitFor(
            [&] {
                frame = frameGeometry(numberWindow.id);
                return (frame.center() - now.primary.area.center()).manhattanLength() <= 4;
            },
            10000);
        saveScreenshot(grabScreen(desktop), QStringLiteral("displays_number_") + row);
        QVERIFY2(centred, qPrintable(QStringLiteral("the number window stands at %1, the primary "
                                                    "monitor at %2")
                                         .arg(describe(frame), describe(now.primary.area))));
    }

    // The draw window over the main window's screen, filling it, and nothing
    // of it anywhere else.
    const QRect otherMonitor = window == now.primary.area ? now.other.area : now.primary.area;
    clickAt(spots.drawButton());
    QRect drawWindow;
    waitFor(
        [&] {
            const QList<WindowInfo> shown = windowsOf(names.pid());
            drawWindow = shown.size() == 1 ? shown.first().geometry : QRect();
            return drawWindow == window &&
                   shareOfColour(grabScreen(drawWindow), QRect(QPoint(), drawWindow.size()),
                                 DrawGreen) > 0.9;
        },
        10000);
    const QImage drawing = grabScreen(desktop);
    saveScreenshot(drawing, QStringLiteral("displays_draw_") + row);
    QVERIFY2(drawWindow == window,
             qPrintable(QStringLiteral("the draw window stands at %1, the main window at %2")
                            .arg(describe(drawWindow), describe(window))));
    QVERIFY(shareOfColour(drawing, window, DrawGreen) > 0.9);
    QCOMPARE(shareOfColour(drawing, otherMonitor, DrawGreen), 0.0);
    QVERIFY(waitFor(
        [&] {
            return shareOfColour(grabScreen(spots.openPatch()),
                                 QRect(QPoint(), spots.openPatch().size()), DarkBlue) > 0.99;
        },
        15000));
}

int main(int argc, char **argv)
{
    qRegisterMetaType<Arrangement>();
    ExtendedDesktop desktop;
    if (!desktop.missing().isEmpty()) {
        std::printf("SKIP: this test needs a display of its own with two monitors: %s\n",
                    qPrintable(desktop.missing()));
        return SkipExitCode;
    }
    QApplication app(argc, argv);
    TestEndToEndDisplays test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_displays.moc"
