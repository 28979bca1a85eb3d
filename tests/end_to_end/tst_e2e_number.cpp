// The number draw as an operator runs it: the real program in a folder of
// its own, on the real display, driven by mouse clicks and keystrokes.
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/shown_results.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <optional>

using namespace end_to_end;

namespace {

} // namespace

class TestEndToEndNumber : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsCentred();
    void anEmptyMaximumBringsUpTheMessage();
    void aDrawOfSevenLeavesOneNumber();
    void closingDuringTheNoiseEndsTheProgram();

private:
    std::optional<ProgramRun> m_run;
    QString m_window;
    QRect m_inner;
    QRect m_frame;
    QImage m_beforeDraw;
};

void TestEndToEndNumber::initTestCase()
{
    m_run.emplace(QStringLiteral("number"));
    QVERIFY2(QFile::exists(m_run->filePath("number")), "the build has no number program");
}

void TestEndToEndNumber::cleanupTestCase()
{
    m_run.reset();
}

void TestEndToEndNumber::startsCentred()
{
    QVERIFY(m_run->start(m_run->filePath("number")));
    const WindowInfo window = m_run->waitForWindow(30000);
    QVERIFY2(!window.id.isEmpty(), "the number window did not come up");
    m_window = window.id;
    // The window manager may still be placing it.
    QVERIFY(waitFor(
        [&] {
            m_inner = windowGeometry(m_window);
            const QPoint off = m_inner.center() - QRect(QPoint(), screenSize()).center();
            return off.manhattanLength() < 40;
        },
        10000));
    QVERIFY2(waitFor(
                 [&] {
                     const QImage shot = grabScreen(m_inner);
                     return shareOfColour(shot, shot.rect(), Qt::black, 10) < 0.1;
                 },
                 20000),
             "the window was not drawn");
    m_frame = frameGeometry(m_window);
    saveScreenshot(grabScreen(m_frame), QStringLiteral("number_start"));
    m_beforeDraw = grabScreen(NumberWindowSpots(m_inner).number());
}

void TestEndToEndNumber::anEmptyMaximumBringsUpTheMessage()
{
    const NumberWindowSpots spots(m_inner);
    clickAt(spots.chooseButton());
    WindowInfo message;
    QVERIFY2(waitFor(
                 [&] {
                     for (const WindowInfo &w : windowsOf(m_run->pid())) {
                         if (w.id != m_window) {
                             message = w;
                             return true;
                         }
                     }
                     return false;
                 },
                 10000),
             "no message came up");
    // Its text and OK button drawn before the picture is taken.
    QTest::qWait(300);
    saveScreenshot(grabScreen(m_frame), QStringLiteral("number_message"));

    pressKey(QStringLiteral("Return"));
    QVERIFY2(waitFor([&] { return windowsOf(m_run->pid()).size() == 1; }, 10000),
             "Enter did not close the message");
    QCOMPARE(windowsOf(m_run->pid()).first().id, m_window);
}

void TestEndToEndNumber::aDrawOfSevenLeavesOneNumber()
{
    const NumberWindowSpots spots(m_inner);
    clickAt(spots.maximumBox());
    typeText(QStringLiteral("7"));
    QElapsedTimer clock;
    clickAt(spots.chooseButton());
    clock.start();

    // The noise and the numbers run for about one and a half seconds, then
    // everything stands still.
    QVERIFY(waitFor([&] { return grabScreen(spots.number()) != m_beforeDraw; }, 5000));
    QVERIFY(waitFor([&] { return clock.elapsed() > 700; }, 5000));
    saveScreenshot(grabScreen(m_frame), QStringLiteral("number_draw"));
    const QImage last = waitForRest(spots.number(), 10000);
    QVERIFY2(!last.isNull(), "the window did not come to rest after the draw");
    const qint64 elapsed = clock.elapsed();
    qInfo("the draw came to rest about %lld ms after the click", elapsed);
    QVERIFY2(elapsed > 1300, qPrintable(QString::number(elapsed)));
    saveScreenshot(grabScreen(m_frame), QStringLiteral("number_result"));

    const int number = readDigit(last, m_beforeDraw);
    QVERIFY2(number >= 1 && number <= 7, qPrintable(QString::number(number)));
}

void TestEndToEndNumber::closingDuringTheNoiseEndsTheProgram()
{
    const NumberWindowSpots spots(m_inner);
    const QImage rest = grabScreen(spots.number());
    clickAt(spots.chooseButton());
    QVERIFY(waitFor([&] { return grabScreen(spots.number()) != rest; }, 5000));

    // Alt+F4 asks the window manager to close the window, as its title
    // bar's close button does.
    QElapsedTimer clock;
    clock.start();
    pressKey(QStringLiteral("alt+F4"));
    QVERIFY2(m_run->waitForExit(5000), "the program did not end when its window was closed");
    qInfo("the program ended %lld ms after the close", clock.elapsed());
    QVERIFY(m_run->endedWithStatusZero());
}

END_TO_END_MAIN(TestEndToEndNumber)

#include "tst_e2e_number.moc"
