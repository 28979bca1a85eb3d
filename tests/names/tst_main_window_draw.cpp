#include "toolkit/caption_fit.h"
#include "toolkit/program_end.h"
#include "tests/names/main_window_fixture.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

using namespace testsupport;

namespace {

const double LargestBelowOne = std::nextafter(1.0, 0.0);

QStringList numberedNames(int count)
{
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        names.append(QStringLiteral("اسم %1").arg(i));
    }
    return names;
}

// Remembers what the window looked like when the draw window was due.
class RecordingForm1 final : public names::Form1
{
public:
    using Form1::Form1;

    struct Moment
    {
        bool showme = false;
        bool entryShown = true;
        int randomsTaken = -1;
        QString winner;
    };
    QList<Moment> moments;
    SequenceRandom *random = nullptr;

protected:
    void showDrawWindow() override
    {
        moments.append({showme, Label1.isVisible() || Text1.isVisible(),
                        random ? random->taken() : -1, Label2.caption()});
    }
};

} // namespace

class TestForm1Draw : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pickFindsTheWinner_data();
    void pickFindsTheWinner();
    void theDrawWindowComesBeforeThePick();
    void aSecondDrawReplacesTheWinner();
    void blinkStartsWithTheFirstDraw();
    void clickingTheExitPictureEndsTheProgram();
    void controlsFollowTheWindowSize_data();
    void controlsFollowTheWindowSize();
    void fixedCaptionsFitTheirControls();
    void aLongWinnerIsShownSmallerRatherThanCut();

private:
    int m_ends = 0;
};

void TestForm1Draw::init()
{
    m_ends = 0;
    toolkit::setEndSequence([this](int) { ++m_ends; });
}

void TestForm1Draw::pickFindsTheWinner_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<qsizetype>("index");
    QTest::addColumn<QString>("winner");

    const QStringList three = {"سارة", "ليلى", "عمر"};
    QTest::newRow("the first") << three << qsizetype(0) << "سارة";
    QTest::newRow("the last") << three << qsizetype(2) << "عمر";
    QTest::newRow("the middle") << three << qsizetype(1) << "ليلى";
    QTest::newRow("one name") << QStringList{"نور"} << qsizetype(0) << "نور";
    QTest::newRow("empty entry can win") << QStringList{"", "عمر"} << qsizetype(0) << "";
    QTest::newRow("empty list: empty winner") << QStringList{} << qsizetype(0) << "";
    const QStringList many = numberedNames(100000);
    QTest::newRow("100,000 names: past 16 bits") << many << qsizetype(70000) << "اسم 70000";
    QTest::newRow("32,767 names: the last")
        << numberedNames(32767) << qsizetype(32766) << "اسم 32766";
}

void TestForm1Draw::pickFindsTheWinner()
{
    QFETCH(QStringList, names);
    QFETCH(qsizetype, index);
    QFETCH(QString, winner);
    MainWindowFixture w(windows1256Lines(names), {0.5});
    if (!names.isEmpty()) {
        w.seeds.setSeeds({seedForIndex(quint64(names.size()), quint64(index))});
    }
    names::Form1 &form = w.form();
    QCOMPARE(form.List1.count(), names.size());
    form.Command1.click();
    // The winner comes from the draw's own seed; the run's stream is left to the show.
    QCOMPARE(w.random.taken(), 0);
    QCOMPARE(w.seeds.taken(), names.isEmpty() ? 0 : 1);
    QVERIFY(form.showme);
    QCOMPARE(form.Label2.caption(), winner);
    QVERIFY(form.Label2.isVisible());
    QVERIFY(form.Label3.isVisible());
}

void TestForm1Draw::theDrawWindowComesBeforeThePick()
{
    QTemporaryDir dir;
    SequenceRandom random({0.0, LargestBelowOne});
    FixedSeeds seeds({seedForIndex(2, 0)});
    RecordingMessages messages;
    RecordingLauncher launcher;
    names::Form1Services services{dir.path(), &random, &launcher, &messages};
    services.draws.seeds = &seeds;
    RecordingForm1 form(services);
    form.random = &random;
    form.Timer1.setEnabled(false);
    form.load();
    form.List1.addItems({"سارة", "عمر"});
    form.Command3.click();
    form.Command1.click();
    QCOMPARE(form.moments.size(), 1);
    QVERIFY(form.moments[0].showme);
    QVERIFY(!form.moments[0].entryShown);
    QCOMPARE(form.moments[0].randomsTaken, 0);
    QCOMPARE(form.moments[0].winner, QString());
    QCOMPARE(form.Label2.caption(), QStringLiteral("سارة"));
}

void TestForm1Draw::aSecondDrawReplacesTheWinner()
{
    MainWindowFixture w(windows1256Lines({"سارة", "ليلى", "عمر"}));
    w.seeds.setSeeds({seedForIndex(3, 0), seedForIndex(3, 2)});
    names::Form1 &form = w.form();
    form.Command1.click();
    QCOMPARE(form.Label2.caption(), QStringLiteral("سارة"));
    form.Timer1.fire(); // Label3 blinks off
    form.Command1.click();
    QVERIFY(form.showme);
    QCOMPARE(form.Label2.caption(), QStringLiteral("عمر"));
    QVERIFY(form.Label2.isVisible());
    QVERIFY(form.Label3.isVisible());
}

void TestForm1Draw::blinkStartsWithTheFirstDraw()
{
    MainWindowFixture w(windows1256Lines({"سارة"}));
    names::Form1 &form = w.form();
    for (int i = 0; i < 3; ++i) {
        form.Timer1.fire();
        QVERIFY(!form.Label3.isVisible());
        QVERIFY(!form.Label2.isVisible());
    }
    form.Command1.click();
    QList<bool> states;
    for (int i = 0; i < 4; ++i) {
        form.Timer1.fire();
        states.append(form.Label3.isVisible());
    }
    QCOMPARE(states, (QList<bool>{false, true, false, true}));
    QVERIFY(form.Label2.isVisible());
}

void TestForm1Draw::clickingTheExitPictureEndsTheProgram()
{
    MainWindowFixture w(windows1256Lines({"سارة"}));
    names::Form1 &form = w.form();
    QVERIFY(!form.Image1.picture().isNull());
    QCOMPARE(form.Image1.picture().size(), QSize(50, 134));
    QTest::mouseClick(form.Image1.widget(), Qt::LeftButton);
    QCOMPARE(m_ends, 1);
}

void TestForm1Draw::controlsFollowTheWindowSize_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<float>("command1Left");
    QTest::addColumn<float>("command1Top");
    QTest::addColumn<float>("label2Left");
    QTest::addColumn<float>("listHeight");

    // At 96 DPI, 15 twips to the pixel; on the offscreen screen the frame is
    // the window itself, and Left is 0.
    QTest::newRow("maximized 1920x1080") << QSize() << 25375.0f << 15250.0f << 11197.5f << 13950.0f;
    QTest::newRow("1366x768") << QSize(1366, 768) << 17065.0f << 10570.0f << 7042.5f << 9270.0f;
    QTest::newRow("exactly 2250 twips high")
        << QSize(700, 150) << 7075.0f << 1300.0f << 2047.5f << 0.0f;
    QTest::newRow("lower than 2250 twips")
        << QSize(700, 40) << 7075.0f << -350.0f << 2047.5f << 0.0f;
}

void TestForm1Draw::controlsFollowTheWindowSize()
{
    QFETCH(QSize, pixels);
    QFETCH(float, command1Left);
    QFETCH(float, command1Top);
    QFETCH(float, label2Left);
    QFETCH(float, listHeight);
    MainWindowFixture w(windows1256Lines({"سارة"}));
    names::Form1 &form = w.form();
    if (pixels.isValid()) {
        form.showNormal();
        form.resize(pixels);
        QTRY_COMPARE(form.size(), pixels);
    }
    QTRY_COMPARE(form.Command1.left(), command1Left);
    QCOMPARE(form.Command1.top(), command1Top);
    QCOMPARE(form.Label2.left(), label2Left);
    QCOMPARE(form.Label3.left(), label2Left);
    QCOMPARE(form.List1.height(), listHeight);
    QCOMPARE(form.Image1.left(), 10.0f);
}

void TestForm1Draw::fixedCaptionsFitTheirControls()
{
    MainWindowFixture w(windows1256Lines({"سارة"}));
    names::Form1 &form = w.form();
    form.Command3.click(); // both captions of each toggle are shown in turn
    form.Command2.click();
    const QList<std::pair<QWidget *, QStringList>> controls = {
        {form.Command1.widget(), {form.Command1.caption()}},
        {form.Command2.widget(), {"إخفاء القائمة", "إظهار القائمة"}},
        {form.Command3.widget(), {"إدخال الأسماء", "إنهاء الإدخال"}},
        {form.Command4.widget(), {form.Command4.caption()}},
        {form.Label1.widget(), {form.Label1.caption()}},
        {form.Label3.widget(), {form.Label3.caption()}},
    };
    for (const auto &[widget, captions] : controls) {
        const QFontMetricsF metrics(widget->font());
        for (const QString &caption : captions) {
            QVERIFY2(metrics.horizontalAdvance(caption) < widget->width(), qPrintable(caption));
        }
    }
    // The big captions keep most of their size.
    QVERIFY(form.Command1.widget()->font().pointSizeF() >= 20);
    QVERIFY(form.Label1.widget()->font().pointSizeF() >= 20);
}

void TestForm1Draw::aLongWinnerIsShownSmallerRatherThanCut()
{
    const QString shortName = QStringLiteral("نور");
    const QString longName = QStringLiteral("عبد الرحمن بن محمد بن إبراهيم آل سعود");
    MainWindowFixture w(windows1256Lines({shortName, longName}));
    w.seeds.setSeeds({seedForIndex(2, 0), seedForIndex(2, 1)});
    names::Form1 &form = w.form();
    form.Command1.click();
    const double definedPoints = form.Label2.widget()->font().pointSizeF();
    QCOMPARE(definedPoints, 36.0);
    form.Command1.click();
    QCOMPARE(form.Label2.caption(), longName);
    const QFont shown = form.Label2.widget()->font();
    QVERIFY(shown.pointSizeF() < definedPoints);
    QVERIFY(QFontMetricsF(shown).horizontalAdvance(longName) < form.Label2.widget()->width());
}

QTEST_MAIN(TestForm1Draw)
#include "tst_main_window_draw.moc"
