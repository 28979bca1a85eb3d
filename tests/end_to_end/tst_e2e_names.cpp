// The name draw as an operator runs it: the real program in a folder of its
// own, on the real display, driven by mouse clicks and keystrokes.
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/main_window_spots.h"
#include "tests/end_to_end/shown_results.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <optional>

using namespace end_to_end;

namespace {

const QStringList FileNames = {QStringLiteral("علي"), QStringLiteral("فاطمة"),
                               QStringLiteral("عبد الرحمن")};
const QStringList TypedNames = {QStringLiteral("سارة علي"), QStringLiteral("محمد الأمين"),
                                QStringLiteral("نور الهدى عادل")};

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

private:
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
    QVERIFY(m_run->start(m_run->filePath("names")));
    const WindowInfo window = m_run->waitForWindow(30000, screenSize());
    QVERIFY2(!window.id.isEmpty(), "the main window did not come up filling the screen");
    m_window = window.geometry;

    const MainWindowSpots spots(m_window);
    QVERIFY(waitFor([&] { return shareOfColour(grabScreen(), spots.openPatch(), DarkBlue) > 0.95; },
                    20000));
    saveScreenshot(grabScreen(), QStringLiteral("names_start"));
}

void TestEndToEndNames::typedNamesAreAppendedToTheFile()
{
    const MainWindowSpots spots(m_window);
    const QRect entryBox(spots.entryBox() - QPoint(40, 8), QSize(80, 16));
    clickAt(spots.entryButton());
    QVERIFY2(waitFor([&] { return shareOfColour(grabScreen(), entryBox, DarkBlue) < 0.05; }, 10000),
             "the entry box did not appear");
    clickAt(spots.entryBox());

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
    clickAt(spots.drawButton());

    const qint64 shown = watchTheDrawWindow(spots, QStringLiteral("names_draw"));
    QVERIFY2(shown > 3500 && shown < 8000, qPrintable(QString::number(shown)));

    QVERIFY2(
        waitFor([&] { return shareOfColour(grabScreen(), spots.winner(), White) > 0.3; }, 10000),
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
        QVERIFY(shareOfColour(shot, spots.winner(), White) > 0.3);
        const double green = shareOfColour(shot, spots.congratulation(), BrightGreen);
        if (green > 0.5) {
            ++on;
            onShot = shot;
        } else if (shareOfColour(shot, spots.congratulation(), DarkBlue) > 0.9) {
            ++off;
        }
        QTest::qWait(60);
    }
    QVERIFY2(on >= 2 && off >= 2, qPrintable(QStringLiteral("on %1, off %2").arg(on).arg(off)));
    saveScreenshot(onShot, QStringLiteral("names_winner"));

    // The winner is one of the names: the width of its letters matches the
    // width of one name, and of no other, in the label's type.
    const int ink = inkWidth(onShot, spots.winner());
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
    const MainWindowSpots spots(m_window);
    clickAt(spots.exitPicture());
    QVERIFY2(m_run->waitForExit(10000), "the program did not end");
    QVERIFY(m_run->endedWithStatusZero());
}

void TestEndToEndNames::aDrawWithoutSoundGoesOn()
{
    // No sound file beside the program, and no sound server to play it on.
    ProgramRun run(QStringLiteral("names"));
    QFile::remove(run.filePath(QStringLiteral("choose.wav")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), run.filePath(QStringLiteral("no-server")));
    run.process().setProcessEnvironment(environment);
    QFile file(run.filePath(QStringLiteral("names.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(windows1256Lines(FileNames));
    file.close();

    QVERIFY(run.start(run.filePath(QStringLiteral("names"))));
    const WindowInfo window = run.waitForWindow(30000, screenSize());
    QVERIFY2(!window.id.isEmpty(), "the main window did not come up filling the screen");
    const MainWindowSpots spots(window.geometry);
    QVERIFY(waitFor([&] { return shareOfColour(grabScreen(), spots.openPatch(), DarkBlue) > 0.95; },
                    20000));
    clickAt(spots.drawButton());
    const qint64 shown = watchTheDrawWindow(spots, QStringLiteral("names_draw_silent"));
    QVERIFY2(shown > 3500 && shown < 8000, qPrintable(QString::number(shown)));
    QVERIFY2(
        waitFor([&] { return shareOfColour(grabScreen(), spots.winner(), White) > 0.3; }, 10000),
        "no winner shown");
    clickAt(spots.exitPicture());
    QVERIFY2(run.waitForExit(10000), "the program did not end");
    QVERIFY(run.endedWithStatusZero());
}

END_TO_END_MAIN(TestEndToEndNames)

#include "tst_e2e_names.moc"
