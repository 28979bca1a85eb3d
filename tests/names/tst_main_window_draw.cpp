// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/names/main_window_fixture.h"
#include "tests/names/sound_test_main.h"
#include "tests/support/ink.h"
#include "tests/support/numbered_names.h"
#include "toolkit/caption_fit.h"
#include "toolkit/form_ref.h"
#include "toolkit/list/rows_view.h"
#include "toolkit/program_end.h"
#include "values/readable_text.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

using namespace testsupport;

namespace {

// The double next below 1.0, that is 1 - 2^-53. Together with 0.0 it gives a test sequence the two
// extremes of the values below one.
const double LargestBelowOne = std::nextafter(1.0, 0.0);

// Remembers what the window looked like when the draw window was due.
class RecordingMainWindow final : public names::MainWindow
{
public:
    using MainWindow::MainWindow;

    // The defaults are the opposite of what the test expects, so a field that was not filled in
    // fails its check.
    struct Moment
    {
        bool winnerShown = false;
        bool entryShown = true;
        int randomsTaken = -1;
        QString winner;
    };
    // One entry for each call of showDrawWindow, so its size also tells how often the draw window
    // was asked for.
    QList<Moment> moments;
    // Not owned. The test points it at the parts' generator; while it is null, the recorded count
    // is -1.
    SequenceRandom *random = nullptr;

protected:
    // The base method is not called, so no draw window opens and the click runs straight on to the
    // pick.
    void showDrawWindow() override
    {
        moments.append({m_winnerShown, entryPrompt.isVisible() || entryBox.isVisible(),
                        random ? random->taken() : -1, winnerLabel.caption()});
    }
};

} // namespace

// The tests build the main window on top of controllable parts: the names come from prepared
// lines, each draw's winner from a seed set beforehand, and timers are fired by hand. Seeds must
// be set before the click that uses them and are taken in order, one per draw. Control positions
// are in twips, while the widgets behind them are measured in pixels.
class TestMainWindowDraw : public QObject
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
    void aVeryLongWinnerTakesLinesOfReadableType_data();
    void aVeryLongWinnerTakesLinesOfReadableType();
    void aNameThatBeginsWithALatinWordReadsAsInTheList();

private:
    // Counts calls of the end sequence installed in init().
    int m_ends = 0;
};

// Runs before each test function and each data row. Replacing the end sequence with a counter lets
// a test click the exit without ending the test process, and resetting the counter keeps the rows
// independent.
void TestMainWindowDraw::init()
{
    m_ends = 0;
    toolkit::setEndSequence([this](int) { ++m_ends; });
}

// The index counts from 0 and is turned into a seed by the test.
void TestMainWindowDraw::pickFindsTheWinner_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<qsizetype>("index");
    QTest::addColumn<QString>("winner");

    const QStringList three = {"سارة", "ليلى", "عمر"};
    QTest::newRow("the first") << three << qsizetype(0) << "سارة";
    QTest::newRow("the last") << three << qsizetype(2) << "عمر";
    QTest::newRow("the middle") << three << qsizetype(1) << "ليلى";
    QTest::newRow("one name") << QStringList{"نور"} << qsizetype(0) << "نور";
    // The winner's text is empty here, yet the label and the line above it must still become
    // visible.
    QTest::newRow("empty entry can win") << QStringList{"", "عمر"} << qsizetype(0) << "";
    // The index is not used in this row, as no seed is set for an empty list.
    QTest::newRow("empty list: empty winner") << QStringList{} << qsizetype(0) << "";
    const QStringList many = testsupport::numberedNames(100000).toStringList();
    // 70000 is above 65535, so an index kept in 16 bits would wrap to 4464 and name someone else.
    // The numbering starts at 0, so entry and index agree.
    QTest::newRow("100,000 names: past 16 bits") << many << qsizetype(70000) << "اسم 70000";
    // 32767 is the largest signed 16-bit value; the last index is one less.
    QTest::newRow("32,767 names: the last")
        << testsupport::numberedNames(32767).toStringList() << qsizetype(32766) << "اسم 32766";
}

void TestMainWindowDraw::pickFindsTheWinner()
{
    QFETCH(QStringList, names);
    QFETCH(qsizetype, index);
    QFETCH(QString, winner);
    MainWindowFixture w(windows1256Lines(names), {0.5});
    // An empty list has no index to aim at, and the draw must then take no seed at all, as checked
    // after the click.
    if (!names.isEmpty()) {
        w.seeds.setSeeds({seedForIndex(quint64(names.size()), quint64(index))});
    }
    names::MainWindow &form = w.form();
    // Makes sure that the whole list arrived, since the seed was computed for exactly this number
    // of names.
    QCOMPARE(form.namesList.count(), names.size());
    form.drawButton.click();
    // The winner comes from the draw's own seed; the run's stream is left to the show.
    QCOMPARE(w.random.taken(), 0);
    QCOMPARE(w.seeds.taken(), names.isEmpty() ? 0 : 1);
    QVERIFY(form.winnerLabel.isVisible());
    QCOMPARE(form.winnerLabel.caption(), winner);
    QVERIFY(form.winnerLabel.isVisible());
    QVERIFY(form.congratulationLine.isVisible());
}

// Uses the recording subclass to look at the window in the middle of a draw: the old entry row is
// already hidden and the winner controls are on, but the caption is still empty and is filled only
// afterwards.
void TestMainWindowDraw::theDrawWindowComesBeforeThePick()
{
    // Declared before the form so that it is destroyed after it; the form uses its services and
    // random points into it.
    testsupport::MainWindowParts parts({0.0, LargestBelowOne});
    parts.seeds.setSeeds({seedForIndex(2, 0)});
    RecordingMainWindow form(parts.services());
    form.random = &parts.random;
    // Keeps a tick of the blink timer from changing visibility during the test.
    form.blinkTimer.setEnabled(false);
    form.load();
    form.namesList.addItems({"سارة", "عمر"});
    // Opens the entry row, so that the draw has something to hide; otherwise the check of
    // entryShown would prove nothing.
    form.entryToggle.click();
    form.drawButton.click();
    QCOMPARE(form.moments.size(), 1);
    QVERIFY(form.moments[0].winnerShown);
    QVERIFY(!form.moments[0].entryShown);
    QCOMPARE(form.moments[0].randomsTaken, 0);
    QCOMPARE(form.moments[0].winner, QString());
    QCOMPARE(form.winnerLabel.caption(), QStringLiteral("سارة"));
}

void TestMainWindowDraw::aSecondDrawReplacesTheWinner()
{
    MainWindowFixture w(windows1256Lines({"سارة", "ليلى", "عمر"}));
    // Two draws from three names take two seeds, for the first and the last name.
    w.seeds.setSeeds({seedForIndex(3, 0), seedForIndex(3, 2)});
    names::MainWindow &form = w.form();
    form.drawButton.click();
    QCOMPARE(form.winnerLabel.caption(), QStringLiteral("سارة"));
    // Leaves the line hidden, so the second draw has to show it again rather than find it visible.
    form.blinkTimer.fire(); // congratulationLine blinks off
    form.drawButton.click();
    QVERIFY(form.winnerLabel.isVisible());
    QCOMPARE(form.winnerLabel.caption(), QStringLiteral("عمر"));
    QVERIFY(form.winnerLabel.isVisible());
    QVERIFY(form.congratulationLine.isVisible());
}

void TestMainWindowDraw::blinkStartsWithTheFirstDraw()
{
    MainWindowFixture w(windows1256Lines({"سارة"}));
    names::MainWindow &form = w.form();
    // Ticks before the first draw must not reveal anything, however many there are.
    for (int i = 0; i < 3; ++i) {
        form.blinkTimer.fire();
        QVERIFY(!form.congratulationLine.isVisible());
        QVERIFY(!form.winnerLabel.isVisible());
    }
    form.drawButton.click();
    QList<bool> states;
    for (int i = 0; i < 4; ++i) {
        form.blinkTimer.fire();
        states.append(form.congratulationLine.isVisible());
    }
    // The draw leaves the line visible, so the first tick turns it off and the fourth turns it on.
    // The winner label does not take part in the blinking.
    QCOMPARE(states, (QList<bool>{false, true, false, true}));
    QVERIFY(form.winnerLabel.isVisible());
}

void TestMainWindowDraw::clickingTheExitPictureEndsTheProgram()
{
    MainWindowFixture w(windows1256Lines({"سارة"}));
    names::MainWindow &form = w.form();
    QVERIFY(!form.exitPicture.picture().isNull());
    QCOMPARE(form.exitPicture.picture().size(), QSize(50, 134));
    // Sent to the widget as a real mouse event, so the path from the picture to the end sequence
    // is tested too.
    QTest::mouseClick(form.exitPicture.widget(), Qt::LeftButton);
    QCOMPARE(m_ends, 1);
}

// The expected places follow from the size in twips: command1Left is W - 3425, command1Top is H -
// 950 and label2Left is (W - 6405) / 2. For 1366x768, W is 20490 and H is 11520, which gives
// 17065, 10570 and 7042.5.
void TestMainWindowDraw::controlsFollowTheWindowSize_data()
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
    // 40 pixels are 600 twips, so the button's top is 600 - 950 = -350, above the window, while
    // the list's height stops at 0.
    QTest::newRow("lower than 2250 twips")
        << QSize(700, 40) << 7075.0f << -350.0f << 2047.5f << 0.0f;
}

void TestMainWindowDraw::controlsFollowTheWindowSize()
{
    QFETCH(QSize, pixels);
    QFETCH(float, command1Left);
    QFETCH(float, command1Top);
    QFETCH(float, label2Left);
    QFETCH(float, listHeight);
    MainWindowFixture w(windows1256Lines({"سارة"}));
    names::MainWindow &form = w.form();
    // A default QSize is invalid and means that the window keeps the maximized state it was shown
    // in.
    if (pixels.isValid()) {
        // Leaves the maximized state first, so that the size asked for can take effect.
        form.showNormal();
        form.resize(pixels);
        QTRY_COMPARE(form.size(), pixels);
    }
    // Waits for the layout that follows the resize; once the button has moved, the rest can be
    // compared at once.
    QTRY_COMPARE(form.drawButton.left(), command1Left);
    QCOMPARE(form.drawButton.top(), command1Top);
    QCOMPARE(form.winnerLabel.left(), label2Left);
    QCOMPARE(form.congratulationLine.left(), label2Left);
    QCOMPARE(form.namesList.height(), listHeight);
    QCOMPARE(form.exitPicture.left(), 10.0f);
}

void TestMainWindowDraw::fixedCaptionsFitTheirControls()
{
    MainWindowFixture w(windows1256Lines({"سارة"}));
    names::MainWindow &form = w.form();
    form.entryToggle.click(); // both captions of each toggle are shown in turn
    form.listToggle.click();
    // The toggles list both of their captions, because the same control has to hold either one.
    const QList<std::pair<QWidget *, QStringList>> controls = {
        {form.drawButton.widget(), {form.drawButton.caption()}},
        {form.listToggle.widget(), {"إخفاء القائمة", "إظهار القائمة"}},
        {form.entryToggle.widget(), {"إدخال الأسماء", "إنهاء الإدخال"}},
        {form.editNamesButton.widget(), {form.editNamesButton.caption()}},
        {form.entryPrompt.widget(), {form.entryPrompt.caption()}},
        {form.congratulationLine.widget(), {form.congratulationLine.caption()}},
    };
    for (const auto &[widget, captions] : controls) {
        // Measured with the font the widget uses now, after any shrinking, so the width is the one
        // really drawn.
        const QFontMetricsF metrics(widget->font());
        for (const QString &caption : captions) {
            QVERIFY2(metrics.horizontalAdvance(caption) < widget->width(), qPrintable(caption));
        }
    }
    // The big captions keep most of their size.
    QVERIFY(form.drawButton.widget()->font().pointSizeF() >= 20);
    QVERIFY(form.entryPrompt.widget()->font().pointSizeF() >= 20);
}

// The short name is drawn first to learn the label's defined size of 36 points; the long one must
// then come out smaller and still fit on one line.
void TestMainWindowDraw::aLongWinnerIsShownSmallerRatherThanCut()
{
    const QString shortName = QStringLiteral("نور");
    const QString longName = QStringLiteral("عبد الرحمن بن محمد بن إبراهيم آل سعود");
    MainWindowFixture w(windows1256Lines({shortName, longName}));
    w.seeds.setSeeds({seedForIndex(2, 0), seedForIndex(2, 1)});
    names::MainWindow &form = w.form();
    form.drawButton.click();
    const double definedPoints = form.winnerLabel.widget()->font().pointSizeF();
    QCOMPARE(definedPoints, 36.0);
    form.drawButton.click();
    QCOMPARE(form.winnerLabel.caption(), longName);
    const QFont shown = form.winnerLabel.widget()->font();
    QVERIFY(shown.pointSizeF() < definedPoints);
    QVERIFY(QFontMetricsF(shown).horizontalAdvance(longName) < form.winnerLabel.widget()->width());
}

void TestMainWindowDraw::aVeryLongWinnerTakesLinesOfReadableType_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("whole");
    QTest::newRow("60 characters") << 60 << true;
    QTest::newRow("90 characters") << 90 << true;
    QTest::newRow("200 characters, cut") << 200 << false;
}

// A name too long for one line is broken into two or three, with the names list's type size as the
// lower limit; what does not fit even then is cut with an ellipsis. A short winner afterwards must
// undo all of it.
void TestMainWindowDraw::aVeryLongWinnerTakesLinesOfReadableType()
{
    QFETCH(int, length);
    QFETCH(bool, whole);
    const QString longName = testsupport::fullArabicName(length);
    const QString shortName = QStringLiteral("نور");
    MainWindowFixture w(windows1256Lines({longName, shortName}));
    w.seeds.setSeeds({seedForIndex(2, 0), seedForIndex(2, 1)});
    names::MainWindow &form = w.form();
    // At the size of a full-HD screen, as the window stands in a hall.
    form.resize(1920, 1080);
    QTRY_COMPARE(form.size(), QSize(1920, 1080));
    // The line breaks and the ellipsis exist only in the QLabel's text; the caption keeps the
    // whole name, even when the label shows it cut.
    const QLabel *label = form.winnerLabel.label();
    const double listPoints = form.namesList.widget()->font().pointSizeF();

    form.drawButton.click();
    QCOMPARE(form.winnerLabel.caption(), values::readableText(longName));
    QVERIFY(label->font().pointSizeF() >= listPoints);
    // The direction marks around the text are taken off first, or they would count as part of the
    // first and last line.
    const QStringList lines = withoutIsolate(label->text()).split(u'\n');
    QVERIFY2(lines.size() >= 2 && lines.size() <= 3, qPrintable(label->text()));
    const QFontMetricsF metrics(label->font());
    for (const QString &line : lines) {
        QVERIFY(metrics.horizontalAdvance(line) <= label->contentsRect().width());
    }
    QVERIFY(double(lines.size()) * metrics.lineSpacing() <= label->contentsRect().height());
    if (whole) {
        // Joining with single spaces gives the name back only if the breaks fell on its spaces and
        // nothing was lost.
        QCOMPARE(lines.join(u' '), longName);
    } else {
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        // Without the ellipsis and a space before it, the shown text must be an unchanged
        // beginning of the name.
        QVERIFY(longName.startsWith(lines.join(u' ').chopped(1).trimmed()));
    }
    // Taller, it still covers neither the list nor a button, and the line
    // above it stays on top of it.
    const QRect shown = label->geometry();
    QVERIFY(form.rect().contains(shown));
    for (const QWidget *other : {form.namesList.widget(), form.drawButton.widget(),
                                 form.listToggle.widget(), form.entryToggle.widget()}) {
        QVERIFY2(!shown.intersects(other->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 meets %5,%6 %7x%8")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(other->x())
                                .arg(other->y())
                                .arg(other->width())
                                .arg(other->height())));
    }
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so 1 is added to get
    // the edge where the label begins.
    QCOMPARE(form.congratulationLine.widget()->geometry().bottom() + 1, shown.top());

    // The next short winner is as ever: one line at the label's own size and height.
    form.drawButton.click();
    QCOMPARE(form.winnerLabel.caption(), shortName);
    QCOMPARE(withoutIsolate(label->text()), shortName);
    QCOMPARE(label->font().pointSizeF(), 36.0);
    // The grown height must go back to 1185 twips, 79 pixels at 15 twips each, or the next layout
    // would keep the tall label.
    QCOMPARE(form.winnerLabel.height(), 1185.0f);
}

// The list lays a name out right to left, as its window reads; the draw
// window and the winner line show it in the same order, the Arabic word at
// the left of the Latin ones, not as a label would by the name's first letter.
void TestMainWindowDraw::aNameThatBeginsWithALatinWordReadsAsInTheList()
{
    const QString name = QString::fromUtf16(u"John Smith محمد");
    MainWindowFixture w(windows1256Lines({name}));
    w.seeds.setSeeds({seedForIndex(1, 0)});
    names::MainWindow &form = w.form();
    // Dark ink on a light back, in each of them.
    const IsInk dark = [](QRgb c) { return qRed(c) < 128; };
    QWidget *rows = form.namesList.view()->viewport();
    const int rowHeight = form.namesList.view()->rowHeight();
    // Grabs only the first row, where the single name stands, so empty rows do not enter the
    // measurement.
    const QImage listed = rows->grab(QRect(0, 0, rows->width(), rowHeight)).toImage();
    QCOMPARE(arabicWordSide(listed, dark), -1);

    form.drawButton.click();
    names::DrawWindow *draw = toolkit::loadedForm<names::DrawWindow>();
    QVERIFY(draw);
    // Fired by hand to make the draw window show a name; with one name in the list it can only be
    // this one.
    draw->stepTimer.fire();
    QCOMPARE(withoutIsolate(draw->nameBox.label()->text()), name);
    QCOMPARE(arabicWordSide(draw->nameBox.widget()->grab().toImage(), dark), -1);
    // The closing is armed first and its timer then fired by hand, which brings the main window
    // back without waiting.
    draw->armClose();
    draw->closeTimer.fire();
    // The winner label is grabbed only after the main window is visible again.
    QTRY_VERIFY(form.isVisible());
    QCOMPARE(withoutIsolate(form.winnerLabel.label()->text()), name);
    QCOMPARE(arabicWordSide(form.winnerLabel.widget()->grab().toImage(), dark), -1);
    // A screen reader is told the name, not the marks that keep its order.
    QCOMPARE(form.winnerLabel.widget()->accessibleName(), name);
}

DRAW_SOUND_TEST_MAIN(TestMainWindowDraw)
#include "tst_main_window_draw.moc"
