// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The name draw as an operator runs it: the real program in a folder of its
// own, on the real display, driven by mouse clicks and keystrokes. The
// controls are found where the accessibility bus says they are, by their
// roles and names, as a screen reader finds them.
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/main_window_spots.h"
#include "tests/end_to_end/screen_reader_client.h"
#include "tests/end_to_end/shown_results.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <optional>

#include <sys/file.h>

using namespace end_to_end;

namespace {

const QStringList FileNames = {QStringLiteral("علي"), QStringLiteral("فاطمة"),
                               QStringLiteral("عبد الرحمن")};
const QStringList TypedNames = {QStringLiteral("سارة علي"), QStringLiteral("محمد الأمين"),
                                QStringLiteral("نور الهدى عادل")};

const QString DrawButton = QStringLiteral("خلط الأسماء");
const QString EntryButton = QStringLiteral("إدخال الأسماء");
const QString EntryBox = QStringLiteral("اكتب الاسم ثم إنتر:");
const QString ExitPicture = QStringLiteral("خروج");
// The line above the winner as readers are told it: without the dots that
// follow it on the screen.
const QString WinnerLine = QStringLiteral("مبروك للفائز");
const QString PushButton = QStringLiteral("push button");
const QString Label = QStringLiteral("label");
const QString Notification = QStringLiteral("notification");
const QString NotSaved = QStringLiteral("تعذّر حفظ الاسم في الملف، لكنه أضيف إلى قائمة السحب.");

QByteArray windows1256Lines(const QStringList &names)
{
    QByteArray bytes;
    for (const QString &name : names) {
        bytes += encodeWithIconv(name, QStringLiteral("WINDOWS-1256")) + "\r\n";
    }
    return bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Inset by a few pixels, so that borders and rounding stay outside.
QRect inside(const QRect &box)
{
    return box.adjusted(4, 4, -4, -4);
}

// The winner's label, which the bus knows by the line above it, and that
// line; the bus gives a place only to what is on show.
QRect winnerBox(qint64 pid)
{
    QRect box;
    waitFor([&] { return !(box = controlOnScreen(pid, Notification, WinnerLine, true)).isEmpty(); },
            10000);
    return inside(box);
}

QRect congratulationBox(qint64 pid)
{
    QRect box;
    waitFor([&] { return !(box = controlOnScreen(pid, Label, WinnerLine)).isEmpty(); }, 10000);
    return inside(box);
}

} // namespace

class TestEndToEndNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsWithTheNamesOfItsFile();
    void typedNamesAreAppendedToTheFile();
    void aDrawShowsTheWinnerUnderTheBlinkingLine();
    void theExitPictureEndsTheProgram();
    void aDrawWithoutSoundGoesOn();
    void aDrawWithAStuckSoundServerGoesOn();
    void aNameKeptOutOfTheFileIsToldWhenTheProgramEnds();

private:
    // Two draws and the exit picture, with the sound server named.
    void drawAndEnd(ProgramRun &run, const QString &pulseServer, const QString &screenshot);

    std::optional<ArabicKeyboard> m_keyboard;
    std::optional<ProgramRun> m_run;
    QRect m_window;
};

void TestEndToEndNames::initTestCase()
{
    const QStringList all = FileNames + TypedNames;
    for (const QString &a : all) {
        for (const QString &b : all) {
            QVERIFY2(a == b || std::abs(winnerWidth(a) - winnerWidth(b)) > 2 * WidthTolerance,
                     "the names must differ in width for the winner to be told apart");
        }
    }
    m_keyboard.emplace();
    m_run.emplace(QStringLiteral("names"));
    QVERIFY2(QFile::exists(m_run->filePath("names")), "the build has no names program");
    QFile file(m_run->filePath("names.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(windows1256Lines(FileNames));
}

void TestEndToEndNames::cleanupTestCase()
{
    m_run.reset();
    m_keyboard.reset();
}

void TestEndToEndNames::startsWithTheNamesOfItsFile()
{
    useAccessibilityBus(m_run->process());
    QVERIFY(m_run->start(m_run->filePath("names")));
    const WindowInfo window = m_run->waitForWindow(30000, screenSize());
    QVERIFY2(!window.id.isEmpty(), "the main window did not come up filling the screen");
    m_window = window.geometry;

    const MainWindowSpots spots(m_window);
    QVERIFY(waitFor([&] { return shareOfColour(grabScreen(), spots.openPatch(), DarkBlue) > 0.95; },
                    20000));
    saveScreenshot(grabScreen(), QStringLiteral("names_start"));

    // The bus places the controls where the layout rules put them, counted
    // from the window's outer size in twips.
    QVERIFY(controlOnScreen(m_run->pid(), PushButton, DrawButton).contains(spots.drawButton()));
    QVERIFY(controlOnScreen(m_run->pid(), PushButton, ExitPicture).contains(spots.exitPicture()));
}

void TestEndToEndNames::typedNamesAreAppendedToTheFile()
{
    const qint64 pid = m_run->pid();
    clickAt(controlCentre(pid, PushButton, EntryButton));
    const QPoint entryCentre = controlCentre(pid, QStringLiteral("text"), EntryBox);
    const QRect entryBox(entryCentre - QPoint(40, 8), QSize(80, 16));
    QVERIFY2(waitFor([&] { return shareOfColour(grabScreen(), entryBox, DarkBlue) < 0.05; }, 10000),
             "the entry box did not appear");
    clickAt(entryCentre);

    const QString path = m_run->filePath("names.txt");
    QByteArray expected = windows1256Lines(FileNames);
    for (const QString &name : TypedNames) {
        typeText(name);
        if (name == TypedNames.last()) {
            // The typed name, shaped and right to left, before it goes in.
            waitFor([&] { return shareOfColour(grabScreen(), entryBox, White) < 0.97; }, 5000);
            saveScreenshot(grabScreen(), QStringLiteral("names_entry"));
        }
        pressKey(QStringLiteral("Return"));
        expected += windows1256Lines({name});
        const bool written =
            waitFor([&] { return fileBytes(path).size() >= expected.size(); }, 10000);
        QVERIFY2(written, qPrintable(QStringLiteral("%1 was not appended").arg(name)));
    }
    QCOMPARE(fileBytes(path).toHex(' '), expected.toHex(' '));
}

void TestEndToEndNames::aDrawShowsTheWinnerUnderTheBlinkingLine()
{
    const MainWindowSpots spots(m_window);
    const qint64 pid = m_run->pid();
    clickAt(controlCentre(pid, PushButton, DrawButton));

    const qint64 shown = watchTheDrawWindow(spots, QStringLiteral("names_draw"));
    QVERIFY2(shown > 3500 && shown < 8000, qPrintable(QString::number(shown)));
    const QRect winner = winnerBox(pid);
    const QRect congratulation = congratulationBox(pid);
    QVERIFY(!winner.isEmpty() && !congratulation.isEmpty());

    QVERIFY2(waitFor([&] { return shareOfColour(grabScreen(), winner, White) > 0.3; }, 10000),
             "no winner shown");

    // The congratulation line blinks every 200 ms: on and off within a
    // second, while the winner stays.
    int on = 0;
    int off = 0;
    QImage onShot;
    QElapsedTimer blinking;
    blinking.start();
    while (blinking.elapsed() < 3000 && (on < 2 || off < 2)) {
        const QImage shot = grabScreen();
        QVERIFY(shareOfColour(shot, winner, White) > 0.3);
        const double green = shareOfColour(shot, congratulation, BrightGreen);
        if (green > 0.5) {
            ++on;
            onShot = shot;
        } else if (shareOfColour(shot, congratulation, DarkBlue) > 0.9) {
            ++off;
        }
        QTest::qWait(60);
    }
    QVERIFY2(on >= 2 && off >= 2, qPrintable(QStringLiteral("on %1, off %2").arg(on).arg(off)));
    saveScreenshot(onShot, QStringLiteral("names_winner"));

    // The winner is one of the names: the width of its letters matches the
    // width of one name, and of no other, in the label's type.
    const int ink = inkWidth(onShot, winner);
    QStringList closest;
    for (const QString &name : FileNames + TypedNames) {
        if (std::abs(winnerWidth(name) - ink) < WidthTolerance) {
            closest.append(name);
        }
    }
    QVERIFY2(
        closest.size() == 1,
        qPrintable(QStringLiteral("letters %1 px wide match %2").arg(ink).arg(closest.join(", "))));
    qInfo("the winner looks like %s", qPrintable(closest.first()));
}

void TestEndToEndNames::theExitPictureEndsTheProgram()
{
    const QPoint exit = controlCentre(m_run->pid(), PushButton, ExitPicture);
    QElapsedTimer clock;
    clock.start();
    clickAt(exit);
    QVERIFY2(m_run->waitForExit(10000), "the program did not end");
    const qint64 ended = clock.elapsed();
    qInfo("the program ended %lld ms after the click", ended);
    // The end waits at most 200 ms for the sound; the rest is the click's way
    // through the display and the record's flush.
    QVERIFY2(ended < 1000, qPrintable(QString::number(ended)));
    QVERIFY(m_run->endedWithStatusZero());
}

void TestEndToEndNames::drawAndEnd(ProgramRun &run, const QString &pulseServer,
                                   const QString &screenshot)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), pulseServer);
    run.process().setProcessEnvironment(environment);
    useAccessibilityBus(run.process());
    QFile file(run.filePath(QStringLiteral("names.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(windows1256Lines(FileNames));
    file.close();

    const std::optional<MainWindowSpots> spots = openMainWindow(run);
    QVERIFY2(spots.has_value(), "the main window did not open");
    // This time from the keyboard alone: Enter presses the draw button, which
    // has the focus at start and has it again once each draw is over; Tab then
    // goes through the list and the buttons to the exit picture.
    for (int draw = 0; draw < 2; ++draw) {
        pressKey(QStringLiteral("Return"));
        const qint64 shown = watchTheDrawWindow(*spots, screenshot);
        QVERIFY2(shown > 3500 && shown < 8000, qPrintable(QString::number(shown)));
        const QRect winner = winnerBox(run.pid());
        QVERIFY2(waitFor([&] { return shareOfColour(grabScreen(), winner, White) > 0.3; }, 10000),
                 "no winner shown");
    }
    for (int i = 0; i < 5; ++i) {
        pressKey(QStringLiteral("Tab"));
    }
    pressKey(QStringLiteral("Return"));
    QVERIFY2(run.waitForExit(10000), "the exit picture did not end the program from the keyboard");
    QVERIFY(run.endedWithStatusZero());
}

void TestEndToEndNames::aDrawWithoutSoundGoesOn()
{
    // No sound file beside the program, and no sound server to play it on.
    ProgramRun run(QStringLiteral("names"));
    QFile::remove(run.filePath(QStringLiteral("choose.wav")));
    drawAndEnd(run, run.filePath(QStringLiteral("no-server")), QStringLiteral("names_draw_silent"));
}

void TestEndToEndNames::aDrawWithAStuckSoundServerGoesOn()
{
    // A sound server that takes the connection and never answers, as a stuck or stopped
    // one does.
    ProgramRun run(QStringLiteral("names"));
    QLocalServer server;
    QVERIFY(server.listen(run.filePath(QStringLiteral("stuck-server"))));
    QList<QLocalSocket *> connections;
    connect(&server, &QLocalServer::newConnection, this, [&] {
        while (QLocalSocket *socket = server.nextPendingConnection()) {
            connections.append(socket);
        }
    });
    drawAndEnd(run, QStringLiteral("unix:") + server.fullServerName(),
               QStringLiteral("names_draw_stuck_sound"));
    QVERIFY2(!connections.isEmpty(), "the program never asked the sound server");
}

void TestEndToEndNames::aNameKeptOutOfTheFileIsToldWhenTheProgramEnds()
{
    ProgramRun run(QStringLiteral("names"));
    useAccessibilityBus(run.process());
    const QString path = run.filePath(QStringLiteral("names.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.write(windows1256Lines(FileNames));
    file.flush();

    const std::optional<MainWindowSpots> spots = openMainWindow(run);
    QVERIFY2(spots.has_value(), "the main window did not open");
    const QPoint exit = controlCentre(run.pid(), PushButton, ExitPicture);
    QVERIFY(!exit.isNull());

    // Someone else adds a name and keeps the file's lock: the typed name's
    // append reads the file again on its own thread and waits there for the
    // lock, while the program is ended at once.
    const QByteArray before =
        windows1256Lines(FileNames + QStringList{QStringLiteral("من المحرر")});
    QVERIFY(file.seek(file.size()));
    file.write(before.sliced(file.size()));
    file.flush();
    QCOMPARE(::flock(file.handle(), LOCK_EX | LOCK_NB), 0);
    clickAt(controlCentre(run.pid(), PushButton, EntryButton));
    clickAt(controlCentre(run.pid(), QStringLiteral("text"), EntryBox));
    typeText(TypedNames.first());
    pressKey(QStringLiteral("Return"));
    clickAt(exit);

    QVERIFY2(waitFor([&] { return !controlOnScreen(run.pid(), Label, NotSaved).isEmpty(); }, 15000),
             "the program ended without telling that the name was not saved");
    saveScreenshot(grabScreen(), QStringLiteral("names_not_saved_at_the_end"));
    pressKey(QStringLiteral("Return"));
    QVERIFY2(run.waitForExit(10000), "the program did not end after the message");
    QVERIFY(run.endedWithStatusZero());
    QCOMPARE(fileBytes(path).toHex(' '), before.toHex(' '));
}

END_TO_END_MAIN_ON_THE_BUS(TestEndToEndNames)

#include "tst_e2e_names.moc"
