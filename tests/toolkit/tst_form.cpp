// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/form.h"
#include "toolkit/form_ref.h"
#include "toolkit/label.h"
#include "toolkit/program_end.h"
#include "toolkit/timer.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace toolkit;

namespace {

// Records the order in which the window's events arrive.
class RecordingForm : public Form
{
public:
    explicit RecordingForm(QStringList *log) : m_log(log)
    {
        setInnerSize(4500, 3000);
        // The timer is enabled from the start, so "tick" entries can fall between the window's own
        // events. Tests therefore check chosen entries, not the whole log.
        tick = new Timer(this, 10, true);
        tick->onTimer([this] { m_log->append("tick"); });
    }

    Timer *tick = nullptr;

protected:
    void formLoad() override { m_log->append("load"); }
    void formResize() override { m_log->append("resize"); }
    void formActivate() override { m_log->append("activate"); }
    void formUnload() override { m_log->append("unload"); }

private:
    // Not owned: the list must outlive the form, so each test declares it first.
    QStringList *m_log;
};

} // namespace

class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void showRunsLoadAndFirstResizeBeforeReturning();
    void maximizedWindowFillsTheScreen();
    void unloadDestroysAndTheNextReferenceLoadsAFreshOne();
    void closingTheLastWindowEndsTheProgram();
    void activateArrives();
    void pixelsAreSetBeneathTheControlsAndCleared();
    void pixelsLandAtInnerCoordinates_data();
    void pixelsLandAtInnerCoordinates();
    void pixelsWithoutAPlaceAreIgnored_data();
    void pixelsWithoutAPlaceAreIgnored();
    void endingInsideTheEventPumpExitsAtOnceWithStatusZero();

private:
    int m_ends = 0;
};

void TestForm::init()
{
    m_ends = 0;
    // Takes the place of the real end of the program, so that unloading the last window raises a
    // count and the test run goes on. QTest runs all tests on one TestForm, hence the reset before
    // each of them.
    setEndSequence([this](int) { ++m_ends; });
}

void TestForm::showRunsLoadAndFirstResizeBeforeReturning()
{
    QStringList log;
    RecordingForm form(&log);
    form.showForm();
    QCOMPARE(log.mid(0, 2), (QStringList{"load", "resize"}));
    QCOMPARE(form.innerWidth(), 4500.0f);
    QCOMPARE(form.innerHeight(), 3000.0f);
}

void TestForm::maximizedWindowFillsTheScreen()
{
    QStringList log;
    RecordingForm form(&log);
    form.setControlBox(false);
    form.setStartMaximized(true);
    form.showForm();
    // Needs a 1920 by 1080 screen; at 15 units to a pixel that is 28800 by 16200. The window
    // system may apply the size after showForm returns, so the check waits.
    QTRY_COMPARE(form.outerWidth(), 1920.0f * 15);
    QCOMPARE(form.outerHeight(), 1080.0f * 15);
    QCOMPARE(form.outerLeft(), 0.0f);
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(log.last(), QString("resize"));
}

void TestForm::unloadDestroysAndTheNextReferenceLoadsAFreshOne()
{
    QStringList log;
    RecordingForm keepAlive(&log);
    // A second loaded form keeps `first` from being the last window, so its unload leaves m_ends
    // at 0.
    keepAlive.load();
    FormRef<RecordingForm> ref([&log] { return new RecordingForm(&log); });
    RecordingForm *first = &ref.get();
    QPointer<RecordingForm> watch(first);
    first->showForm();
    first->unload();
    QCOMPARE(log.count("unload"), 1);
    QVERIFY(!ref.isLoaded());
    // The unloaded form is deleted only once the event loop runs, so `first` can still be read
    // here. After the wait below only `watch` may be asked.
    QVERIFY(!first->tick->isEnabled());
    QTRY_VERIFY(watch.isNull());
    RecordingForm *second = &ref.get();
    QVERIFY(second->isLoaded());
    // One load each for keepAlive, `first` and `second`: get() loads the form it makes, and
    // showForm does not load it again.
    QCOMPARE(log.count("load"), 3);
    QCOMPARE(m_ends, 0);
    second->unload();
}

void TestForm::closingTheLastWindowEndsTheProgram()
{
    QStringList log;
    // On the heap, because closing unloads the form and an unloaded form deletes itself; a local
    // one would be destroyed twice.
    auto *form = new RecordingForm(&log);
    form->showForm();
    QVERIFY(!form->close());
    QCOMPARE(log.last(), QString("unload"));
    QCOMPARE(m_ends, 1);
}

void TestForm::activateArrives()
{
    QStringList log;
    RecordingForm form(&log);
    form.showForm();
    form.activateWindow();
    QTRY_VERIFY(log.contains("activate"));
}

void TestForm::pixelsAreSetBeneathTheControlsAndCleared()
{
    QStringList log;
    RecordingForm form(&log);
    // Colours hold red in the lowest byte: 0x00C0E0FF is red FF, green E0, blue C0, which the
    // QColor checks below spell the other way round.
    form.setBackColour(0x00C0E0FF);
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    form.setPicture(picture);
    Label label(&form);
    // Covers pixels 100 to 199 both ways, clear of the 100 pixel picture at the top left. The
    // pixel set at 120, 120 must stay hidden beneath it.
    label.setGeometry(1500, 1500, 1500, 1500);
    label.setBackColour(0x0000FF00);
    form.showForm();
    form.setPixel(15 * 5, 15 * 5, 0x000000FF);     // on the picture
    form.setPixel(15 * 150, 15 * 5, 0x00FFFFFF);   // on the back colour
    form.setPixel(15 * 120, 15 * 120, 0x000000FF); // under the label
    QImage shown = form.grab().toImage();
    QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(150, 5), QColor(Qt::white));
    QCOMPARE(shown.pixelColor(6, 5), QColor(Qt::blue));
    QCOMPARE(shown.pixelColor(250, 150), QColor(0xFF, 0xE0, 0xC0));
    QCOMPARE(shown.pixelColor(120, 120), QColor(Qt::green));

    form.clearDrawing();
    shown = form.grab().toImage();
    QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::blue));
    QCOMPARE(shown.pixelColor(150, 5), QColor(0xFF, 0xE0, 0xC0));
    QCOMPARE(shown.pixelColor(120, 120), QColor(Qt::green));
}

void TestForm::pixelsLandAtInnerCoordinates_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("origin") << 0.0f << 0.0f << QPoint(0, 0);
    // Coordinates are cut down to whole pixels: 29.9 / 15 is 1.99 and gives 1, 14.99 / 15 gives 0.
    // Rounding would give 2 and 1.
    QTest::newRow("fraction of a pixel") << 29.9f << 14.99f << QPoint(1, 0);
    QTest::newRow("last pixel") << 4499.9f << 2999.9f << QPoint(299, 199);
}

void TestForm::pixelsLandAtInnerCoordinates()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QPoint, pixel);
    QStringList log;
    RecordingForm form(&log);
    form.showForm();
    form.setPixel(x, y, 0x00FF00FF);
    QCOMPARE(form.drawing().pixelColor(pixel), QColor(0xFF, 0, 0xFF));
    form.setPixel(-1, 5000, 0x00FF00FF); // outside: ignored
}

void TestForm::pixelsWithoutAPlaceAreIgnored_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    // NaN compares false with every number, so a test for "too small or too large" lets it
    // through, and converting it or an infinity to int is undefined.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("NaN x") << nan << 15.0f;
    QTest::newRow("NaN y") << 15.0f << nan;
    QTest::newRow("both NaN") << nan << nan;
    QTest::newRow("infinite x") << inf << 15.0f;
    QTest::newRow("minus infinite y") << 15.0f << -inf;
    QTest::newRow("beyond the window") << 4500.0f << 15.0f;
    // -1 / 15 is about -0.07, which a plain conversion to int turns into column 0, so the sign has
    // to be checked before converting.
    QTest::newRow("left of the window") << -1.0f << 15.0f;
}

void TestForm::pixelsWithoutAPlaceAreIgnored()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QStringList log;
    RecordingForm form(&log);
    form.showForm();
    form.setPixel(0, 0, 0x00FF00FF);
    // QImage shares its data until one side is written to, so this copy keeps the state from
    // before the second setPixel.
    const QImage before = form.drawing();
    form.setPixel(x, y, 0x0000FF00);
    QCOMPARE(form.drawing(), before);
}

void TestForm::endingInsideTheEventPumpExitsAtOnceWithStatusZero()
{
    QProcess probe;
    // Really ending the program would end the tests too, so a separate program, expected beside
    // this one, does it.
    probe.start(QCoreApplication::applicationDirPath() + "/end_program_probe");
    QVERIFY(probe.waitForFinished(20000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    // Shows that the probe got as far as ending; without it, the missing "after" would prove
    // nothing.
    QVERIFY2(out.contains("ending"), qPrintable(out));
    QVERIFY2(!out.contains("after"), qPrintable(out));
}

QTEST_MAIN(TestForm)
#include "tst_form.moc"
