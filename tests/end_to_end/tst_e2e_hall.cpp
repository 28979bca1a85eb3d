// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The programs under what a hall's machine may hold: a desktop without a
// font that has the Arabic letters, nor the crypto library, a second copy
// started in one folder.
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/main_window_spots.h"
#include "tests/end_to_end/shown_results.h"
#include "tests/support/crypto_library.h"
#include "tests/support/numbered_names.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

using namespace end_to_end;

namespace {

// The heights of the lines of the winner's green ink in the picture: bands
// of rows with ink, where a gap of a few rows (between a letter and its dots)
// does not end a line.
QList<int> inkLineHeights(const QImage &shot)
{
    constexpr int GapInALine = 8;
    QList<int> lines;
    int first = -1;
    int last = -1;
    for (int y = 0; y < shot.height(); ++y) {
        // Only the rows of the winner's white label count: the line above it
        // has letters of its own, black on bright green.
        bool ink = false;
        int white = 0;
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            white += c.red() > 230 && c.green() > 230 && c.blue() > 230;
            ink = ink || (c.green() > 120 && c.green() < 230 && c.red() < 90 && c.blue() < 90);
        }
        if (!ink || white < shot.width() / 3) {
            continue;
        }
        if (first >= 0 && y - last > GapInALine) {
            lines.append(last - first + 1);
            first = -1;
        }
        if (first < 0) {
            first = y;
        }
        last = y;
    }
    if (first >= 0) {
        lines.append(last - first + 1);
    }
    return lines;
}

// The display with no active monitor for as long as it lives, as while a
// projector is unplugged and plugged in again: the frame buffer is made
// smaller than the one output, which the X server then turns off.
class NoMonitor
{
public:
    NoMonitor()
    {
        runCommand(QStringLiteral("xrandr"), {QStringLiteral("--fb"), QStringLiteral("1280x720")});
        const QString monitors =
            runCommand(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")});
        m_active = monitors.startsWith(QStringLiteral("Monitors: 0"));
    }
    ~NoMonitor() { plugBackIn(); }
    NoMonitor(const NoMonitor &) = delete;
    NoMonitor &operator=(const NoMonitor &) = delete;

    bool isActive() const { return m_active; }
    void plugBackIn()
    {
        runCommand(QStringLiteral("xrandr"),
                   {QStringLiteral("--fb"), QStringLiteral("1920x1080"), QStringLiteral("--output"),
                    QStringLiteral("screen"), QStringLiteral("--mode"),
                    QStringLiteral("1920x1080")});
    }

private:
    bool m_active = false;
};

const QRect SmallDesktop(0, 0, 1280, 720);

// The frame of the program's message box on the display, or an empty one.
QRect messageBoxOf(qint64 pid)
{
    for (const WindowInfo &w : windowsOf(pid)) {
        if (w.geometry.width() > 100 && w.geometry.width() < 1000 && w.geometry.height() > 50) {
            return frameGeometry(w.id);
        }
    }
    return {};
}

// Whether the frame stands whole in the area, in its middle.
bool inTheMiddle(const QRect &frame, const QRect &area)
{
    return !frame.isEmpty() && area.contains(frame) &&
           (frame.center() - area.center()).manhattanLength() < 40;
}

QString placeOf(const QRect &frame);

// names started with a names.txt that cannot be read: its start-up message
// comes while the window is still taking its maximized size, and must stand
// in the middle of the area, and go with Enter.
void messageInTheMiddleOf(const QRect &area, const QString &screenshot)
{
    ProgramRun names(QStringLiteral("names"));
    QVERIFY(QDir(names.folder()).mkdir(QStringLiteral("names.txt")));
    QVERIFY(names.start(names.filePath(QStringLiteral("names"))));
    QRect box;
    waitFor(
        [&] {
            box = messageBoxOf(names.pid());
            return inTheMiddle(box, area);
        },
        30000);
    saveScreenshot(grabScreen(area), screenshot);
    QVERIFY2(!box.isEmpty(), "no message box was put on the display");
    QVERIFY2(inTheMiddle(box, area), qPrintable(placeOf(box)));
    // The keyboard reaches it: Enter closes it.
    pressKey(QStringLiteral("Return"));
    QVERIFY(waitFor([&] { return messageBoxOf(names.pid()).isEmpty(); }, 10000));
    names.process().kill();
    names.waitForExit(10000);
}

QString placeOf(const QRect &frame)
{
    return QStringLiteral("it stands at %1,%2 %3x%4")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

} // namespace

class TestEndToEndHall : public QObject
{
    Q_OBJECT

private slots:
    void withoutAnArabicFontTheProgramSaysSoAndEnds_data();
    void withoutAnArabicFontTheProgramSaysSoAndEnds();
    void withoutTheCryptoLibraryTheProgramSaysSoAndEnds_data();
    void withoutTheCryptoLibraryTheProgramSaysSoAndEnds();
    void withoutTheCryptoLibraryAWitnessedStartSaysSoFirst_data();
    void withoutTheCryptoLibraryAWitnessedStartSaysSoFirst();
    void aSecondCopyInOneFolderEndsAndTheFirstRunsOn_data();
    void aSecondCopyInOneFolderEndsAndTheFirstRunsOn();
    void aLongWinnerIsReadOnLinesOfLargeType_data();
    void aLongWinnerIsReadOnLinesOfLargeType();
    void withoutAMonitorTheNumberWindowOpensInSight();
    void withoutAMonitorAMessageIsInSightAndTakesTheKeyboard();
    void theStartUpMessageStandsInTheMiddleOfTheScreen();
};

void TestEndToEndHall::withoutAnArabicFontTheProgramSaysSoAndEnds_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("names") << QStringLiteral("names");
    QTest::newRow("number") << QStringLiteral("number");
}

void TestEndToEndHall::withoutAnArabicFontTheProgramSaysSoAndEnds()
{
    QFETCH(QString, program);
    ProgramRun run(program);
    // A font configuration that knows no font at all.
    const QString config = run.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    run.process().setProcessEnvironment(environment);

    QVERIFY(run.start(run.filePath(program)));
    const WindowInfo box = run.waitForWindow(30000);
    QVERIFY2(!box.id.isEmpty(), "no message came up");
    saveScreenshot(grabScreen(), QStringLiteral("hall_no_arabic_font_") + program);
    // Only the message is up: no window of the program's own.
    QCOMPARE(run.process().state(), QProcess::Running);
    pressKey(QStringLiteral("Return"));
    QVERIFY(run.waitForExit(10000));
    QCOMPARE(run.process().exitCode(), 1);
    const QString said = QString::fromUtf8(run.process().readAll());
    QVERIFY2(said.contains(program + QStringLiteral(": ")) &&
                 said.contains(QStringLiteral("No font with Arabic letters")),
             qPrintable(said));
}

void TestEndToEndHall::withoutTheCryptoLibraryTheProgramSaysSoAndEnds_data()
{
    withoutAnArabicFontTheProgramSaysSoAndEnds_data();
}

void TestEndToEndHall::withoutTheCryptoLibraryTheProgramSaysSoAndEnds()
{
    QFETCH(QString, program);
    // Where the program looks first for the crypto library, another library
    // under its name (one this process has loaded: the compression library).
    QString other;
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (line.contains("/libz.so")) {
            other = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
            break;
        }
    }
    QVERIFY2(!other.isEmpty(), "the compression library is not loaded");
    ProgramRun run(program);
    const QString fake = run.filePath(QStringLiteral("fake-libraries"));
    QVERIFY(QDir().mkpath(fake));
    QVERIFY(QFile::link(other, fake + QStringLiteral("/libcrypto.so.3")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), fake);
    run.process().setProcessEnvironment(environment);

    QVERIFY(run.start(run.filePath(program)));
    QVERIFY2(!run.waitForWindow(30000).id.isEmpty(), "the program showed no window");
    // Told a second after the start, over the window.
    QString said;
    QTRY_VERIFY2_WITH_TIMEOUT(
        (said += QString::fromUtf8(run.process().readAll())).contains(QStringLiteral("SHA-256")),
        qPrintable(said), 15000);
    QVERIFY(said.contains(program + QStringLiteral(": ")));
    QTRY_COMPARE_WITH_TIMEOUT(windowsOf(run.pid()).size(), 2, 10000);
    saveScreenshot(grabScreen(), QStringLiteral("hall_no_crypto_library_") + program);
    // Once read, the program ends, as it does without a font.
    pressKey(QStringLiteral("Return"));
    QVERIFY(run.waitForExit(10000));
    QCOMPARE(run.process().exitCode(), 1);
}

void TestEndToEndHall::withoutTheCryptoLibraryAWitnessedStartSaysSoFirst_data()
{
    withoutAnArabicFontTheProgramSaysSoAndEnds_data();
}

void TestEndToEndHall::withoutTheCryptoLibraryAWitnessedStartSaysSoFirst()
{
    QFETCH(QString, program);
    ProgramRun run(program);
    run.process().setProcessEnvironment(
        testsupport::withoutTheCryptoLibrary(QProcessEnvironment::systemEnvironment()));
    // The first window would show the commitment, a hash.
    QVERIFY(run.start(run.filePath(program), {QStringLiteral("--witnessed")}));
    QVERIFY2(!run.waitForWindow(30000).id.isEmpty(), "no message came up");
    QVERIFY2(!messageBoxOf(run.pid()).isEmpty(), "what came up is not the message");
    // Past the second after which a plain start tells it: it is told once,
    // and no window of the program's own comes up behind it.
    QTest::qWait(1500);
    saveScreenshot(grabScreen(), QStringLiteral("hall_witnessed_no_crypto_library_") + program);
    QCOMPARE(windowsOf(run.pid()).size(), 1);
    pressKey(QStringLiteral("Return"));
    QVERIFY(run.waitForExit(10000));
    QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process().exitCode(), 1);
    const QString said = QString::fromUtf8(run.process().readAll());
    QCOMPARE(said.count(program + QStringLiteral(": SHA-256 is not to be had")), 1);
}

void TestEndToEndHall::aSecondCopyInOneFolderEndsAndTheFirstRunsOn_data()
{
    withoutAnArabicFontTheProgramSaysSoAndEnds_data();
}

void TestEndToEndHall::aSecondCopyInOneFolderEndsAndTheFirstRunsOn()
{
    QFETCH(QString, program);
    ProgramRun first(program);
    QVERIFY(first.start(first.filePath(program)));
    QVERIFY2(!first.waitForWindow(30000).id.isEmpty(), "the first copy showed no window");

    ProgramRun second;
    QVERIFY(second.start(first.filePath(program), {}, first.folder()));
    QVERIFY2(second.waitForExit(20000), "the second copy did not end");
    QCOMPARE(second.process().exitCode(), 0);
    const QString said = QString::fromUtf8(second.process().readAll());
    QVERIFY2(said.contains(QStringLiteral("already running")), qPrintable(said));

    // The first runs on, with its one window; the second never showed one.
    QTest::qWait(500);
    QCOMPARE(first.process().state(), QProcess::Running);
    QCOMPARE(windowsOf(first.pid()).size(), 1);
    first.process().kill();
    first.waitForExit(10000);

    // Once the first has gone, a new copy starts as ever, even over the
    // socket that the killed one left behind.
    ProgramRun third;
    QVERIFY(third.start(first.filePath(program), {}, first.folder()));
    QVERIFY2(!third.waitForWindow(30000).id.isEmpty(), "a copy after the first did not start");
    third.process().kill();
    third.waitForExit(10000);
}

void TestEndToEndHall::aLongWinnerIsReadOnLinesOfLargeType_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("60 characters") << 60;
    QTest::newRow("90 characters") << 90;
}

void TestEndToEndHall::aLongWinnerIsReadOnLinesOfLargeType()
{
    QFETCH(int, length);
    ProgramRun run(QStringLiteral("names"));
    QFile file(run.filePath(QStringLiteral("names.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        encodeWithIconv(testsupport::fullArabicName(length), QStringLiteral("WINDOWS-1256")) +
        "\r\n");
    file.close();
    QVERIFY(run.start(run.filePath(QStringLiteral("names"))));
    const WindowInfo window = run.waitForWindow(30000, screenSize());
    QVERIFY2(!window.id.isEmpty(), "the main window did not come up filling the screen");
    const MainWindowSpots spots(window.geometry);
    QTest::qWait(500);
    clickAt(spots.drawButton());
    const qint64 shown = watchTheDrawWindow(spots, QStringLiteral("hall_long_draw"));
    QVERIFY2(shown > 3500 && shown < 8000, qPrintable(QString::number(shown)));

    // The winner's box, as tall as three lines could make it, below the line
    // above it.
    const QRect box = spots.winner();
    const QRect area(box.left(), box.center().y() - 200, box.width(), 400);
    QImage shot;
    QList<int> bands;
    QVERIFY(waitFor(
        [&] {
            shot = grabScreen(area);
            bands = inkLineHeights(shot);
            return bands.size() >= 2;
        },
        5000));
    saveScreenshot(grabScreen(), QStringLiteral("hall_long_winner_%1").arg(length));
    QVERIFY2(bands.size() <= 3, qPrintable(QString::number(bands.size())));
    // Each line's letters stand at least as tall as the list's type (12
    // points, 16 pixels a line, some 10 of ink).
    for (const int height : bands) {
        QVERIFY2(height >= 10, qPrintable(QString::number(height)));
    }
    run.process().kill();
    run.waitForExit(10000);
}

void TestEndToEndHall::withoutAMonitorTheNumberWindowOpensInSight()
{
    NoMonitor unplugged;
    if (!unplugged.isActive()) {
        QSKIP("this display cannot be left without a monitor (xrandr)");
    }

    // number opens in the middle of what can be seen.
    ProgramRun number(QStringLiteral("number"));
    QVERIFY(number.start(number.filePath(QStringLiteral("number"))));
    const WindowInfo window = number.waitForWindow(30000);
    QVERIFY2(!window.id.isEmpty(), "the number window did not come up");
    QRect frame;
    QVERIFY2(waitFor(
                 [&] {
                     frame = frameGeometry(window.id);
                     return inTheMiddle(frame, SmallDesktop);
                 },
                 10000),
             qPrintable(placeOf(frame)));
    saveScreenshot(grabScreen(SmallDesktop), QStringLiteral("hall_no_monitor_number"));

    // The projector is back: the window is still in sight and the program runs on.
    unplugged.plugBackIn();
    QTest::qWait(1000);
    QVERIFY(QRect(QPoint(0, 0), screenSize()).contains(frameGeometry(window.id)));
    QCOMPARE(number.process().state(), QProcess::Running);
    number.process().kill();
    number.waitForExit(10000);
}

void TestEndToEndHall::withoutAMonitorAMessageIsInSightAndTakesTheKeyboard()
{
    NoMonitor unplugged;
    if (!unplugged.isActive()) {
        QSKIP("this display cannot be left without a monitor (xrandr)");
    }
    messageInTheMiddleOf(SmallDesktop, QStringLiteral("hall_no_monitor_message"));
}

void TestEndToEndHall::theStartUpMessageStandsInTheMiddleOfTheScreen()
{
    messageInTheMiddleOf(QRect(QPoint(0, 0), screenSize()), QStringLiteral("hall_start_message"));
}

END_TO_END_MAIN(TestEndToEndHall)
#include "tst_e2e_hall.moc"
