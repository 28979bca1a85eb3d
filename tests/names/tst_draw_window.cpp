// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/draw_window.h"
#include "names/sound/sound_engine.h"
#include "names/spinner.h"
#include "tests/names/recording_media.h"
#include "tests/names/sound_test_main.h"
#include "tests/support/sequence_random.h"
#include "toolkit/form.h"
#include "toolkit/form_ref.h"
#include "toolkit/list/list_box.h"
#include "toolkit/program_end.h"
#include "values/shown_name.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

using names::DrawWindow;
using testsupport::SequenceRandom;

namespace {

// The draw window gets this folder to find choose.wav in; the unload test builds the path it
// expects from the same constant.
const QString Folder = QStringLiteral(DRAW_PROGRAM_DIR);

// The main window's side of a draw: the window, its list and the sound player.
struct MainSide
{
    // The window is loaded and shown before any draw exists, so a test can see the draw hide it
    // and bring it back. The default single random value is enough for many steps: ten ticks take
    // ten values from it.
    explicit MainSide(const QStringList &names, QList<double> randoms = {0.5})
        : random(std::move(randoms))
    {
        list.addItems(names);
        window.load();
        window.showForm();
    }

    // The draw window works on this object's own list, random source and sound engine, which is
    // why the tests can read main.random and main.media afterwards. A MainSide therefore has to be
    // declared before the draw made from it and outlive it.
    std::unique_ptr<DrawWindow> makeDraw()
    {
        return std::make_unique<DrawWindow>(window, list, random, Folder, sound);
    }

    // The order of these members matters, since they are built from top to bottom: list needs the
    // address of window, and sound needs media and paths. They are destroyed in reverse, so each
    // goes before what it was built on.
    toolkit::Form window;
    toolkit::ListBox list{&window};
    SequenceRandom random;
    testsupport::RecordingMedia media;
    testsupport::RecordingShortPaths paths;
    names::SoundEngine sound{media, paths};
};

// Shows a draw window as the main window's draw handler does; it is deleted with the test
// unless it unloads itself first.
struct ShownDraw
{
    // Ownership leaves the unique_ptr here, because an unloaded draw window deletes itself and a
    // second owner would delete it again.
    explicit ShownDraw(MainSide &main) : form(main.makeDraw().release()) { form->showForm(); }
    ~ShownDraw() { delete form.data(); }
    DrawWindow *operator->() const { return form.data(); }

    // Turns null by itself when the window is deleted, so the destructor then deletes a null
    // pointer, which does nothing. Using the arrow operator after that point would dereference
    // null.
    QPointer<DrawWindow> form;
};

} // namespace

// These tests drive the draw window by firing its three timers by hand, so no test waits for a
// real interval. stepTimer moves the spinner and the name, armTimer starts closeTimer, and
// closeTimer unloads the window.
class TestDrawWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void loadHidesTheMainWindowAndStartsAtTheBar();
    void tenTicksTurnTheSpinnerTwice();
    void noSpinnerRowOutsideItsFiveStates_data();
    void noSpinnerRowOutsideItsFiveStates();
    void eachTickShowsANameFromTheList_data();
    void eachTickShowsANameFromTheList();
    void namesOutOfTheEveningDoNotPassBy();
    void eachHiddenCharacterIsShownByOneMark_data();
    void eachHiddenCharacterIsShownByOneMark();
    void aGoneControlIsPassedOverAndTheTickGoesOn_data();
    void aGoneControlIsPassedOverAndTheTickGoesOn();
    void timer2ArmsTheCloseTimerOnce();
    void timer3UnloadsShowsTheMainWindowAndPlaysChooseWav();
    void resizeCentresTheSpinnerAndTheNameBox();
    void windowCoversTheScreenInGreen();
    void everyDrawLoadsAFreshWindow();

private:
    // Counts the calls of the end sequence. It must stay at 0 when a draw closes, as the main
    // window is still there to come back.
    int m_ends = 0;
};

// Qt Test runs this before each test function and each data row, so the count starts afresh. The
// replaced end sequence only counts.
void TestDrawWindow::init()
{
    m_ends = 0;
    toolkit::setEndSequence([this](int) { ++m_ends; });
}

void TestDrawWindow::loadHidesTheMainWindowAndStartsAtTheBar()
{
    MainSide main({"أحمد"});
    ShownDraw draw(main);
    QVERIFY(!main.window.isVisible());
    QCOMPARE(draw->spinner.caption(), QString("|"));
    // No name that is not in the list: the box is empty until the first step.
    QCOMPARE(draw->nameBox.caption(), QString());
    QCOMPARE(draw->nameBox.label()->text(), QString());
    QVERIFY(draw->stepTimer.isEnabled());
    QVERIFY(draw->armTimer.isEnabled());
    QVERIFY(!draw->closeTimer.isEnabled());
    // Opening the window takes no random value; the first is taken by the first step.
    QCOMPARE(main.random.taken(), 0);
}

void TestDrawWindow::tenTicksTurnTheSpinnerTwice()
{
    MainSide main({"أحمد"});
    ShownDraw draw(main);
    // The glyph from before the first tick is kept too, so ten ticks give eleven entries.
    QStringList glyphs{draw->spinner.caption()};
    for (int i = 0; i < 10; ++i) {
        draw->stepTimer.fire();
        glyphs.append(draw->spinner.caption());
    }
    // The bar stands at the window's opening and again on the first tick;
    // then a turn is bar, slash, dash, backslash, dash, and round again.
    QCOMPARE(glyphs, (QStringList{"|", "|", "/", "-", "\\", "-", "|", "/", "-", "\\", "-"}));
    QCOMPARE(main.random.taken(), 10);
}

// The valid states are 1 to 5. The rows try the neighbours on both sides, a negative value and the
// largest qint16. The casts are needed because QFETCH wants exactly the column's type.
void TestDrawWindow::noSpinnerRowOutsideItsFiveStates_data()
{
    QTest::addColumn<qint16>("state");
    QTest::newRow("0") << qint16(0);
    QTest::newRow("6") << qint16(6);
    QTest::newRow("-1") << qint16(-1);
    QTest::newRow("32767") << qint16(32767);
}

void TestDrawWindow::noSpinnerRowOutsideItsFiveStates()
{
    QFETCH(qint16, state);
    QVERIFY(!names::spinnerRow(state).has_value());
}

void TestDrawWindow::eachTickShowsANameFromTheList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("randoms");
    QTest::addColumn<QStringList>("shown");
    // Just below 1, the upper end of the random range: times three names it gives 2.99..., so row
    // 2 and not a row past the end.
    const double top = 1.0 - 1e-12;
    QTest::newRow("one name") << QStringList{"سارة"} << QList<double>{0.0, 0.5, top}
                              << QStringList{"سارة", "سارة", "سارة"};
    QTest::newRow("empty list") << QStringList{} << QList<double>{0.0, top} << QStringList{"", ""};
    // The row is the whole part of value times count: 0.34 * 3 = 1.02 gives row 1, and 0.5 * 3 =
    // 1.5 gives row 1 as well.
    QTest::newRow("by the random value")
        << QStringList{"أحمد", "سارة", "علي"} << QList<double>{0.0, 0.34, top, 0.5}
        << QStringList{"أحمد", "سارة", "علي", "سارة"};
    QTest::newRow("an empty entry counts")
        << QStringList{"", "علي"} << QList<double>{0.2, 0.7} << QStringList{"", "علي"};
}

void TestDrawWindow::eachTickShowsANameFromTheList()
{
    QFETCH(QStringList, names);
    QFETCH(QList<double>, randoms);
    QFETCH(QStringList, shown);
    MainSide main(names, randoms);
    ShownDraw draw(main);
    QStringList seen;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        draw->stepTimer.fire();
        seen.append(draw->nameBox.caption());
    }
    QCOMPARE(seen, shown);
    // Each step takes exactly one value when no name is marked, even with an empty list, where the
    // box stays blank.
    QCOMPARE(main.random.taken(), shown.size());
}

// In an evening the names that have won are marked in the list: the hall
// does not see them pass by again. A step that finds none still in keeps the
// name it shows.
void TestDrawWindow::namesOutOfTheEveningDoNotPassBy()
{
    const double top = 1.0 - 1e-12;
    // The first step takes 0.0, which is row 0 and out, then 0.5, which is row 1. The second takes
    // top for row 2. The third uses up the eight zeros and gives up; a ninth try would take the
    // last 0.5 and wrongly show row 1.
    MainSide main({"أحمد", "سارة", "علي"},
                  {0.0, 0.5, top, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5});
    main.list.setMarks({0}, QStringLiteral("خارج السحب"));
    ShownDraw draw(main);
    draw->stepTimer.fire();
    QCOMPARE(draw->nameBox.caption(), QStringLiteral("سارة"));
    QCOMPARE(main.random.taken(), 2);
    draw->stepTimer.fire();
    QCOMPARE(draw->nameBox.caption(), QStringLiteral("علي"));
    // Eight tries, all on the name that is out.
    draw->stepTimer.fire();
    QCOMPARE(draw->nameBox.caption(), QStringLiteral("علي"));
    QCOMPARE(main.random.taken(), 11);
}

void TestDrawWindow::eachHiddenCharacterIsShownByOneMark_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("marks");
    QTest::newRow("right-to-left marks") << QString::fromUtf16(u"\u200Fعلي\u200F") << 2;
    QTest::newRow("a soft hyphen") << QString::fromUtf16(u"فا\u00ADطمة") << 1;
    // This character takes two UTF-16 units, yet it must give one mark, not two.
    QTest::newRow("a tag beyond the Basic Multilingual Plane")
        << QString::fromUtf16(u"علي\U000E0061") << 1;
}

// The name box shows a name as the list does: each hidden character as one
// mark, the whole in one isolate.
void TestDrawWindow::eachHiddenCharacterIsShownByOneMark()
{
    QFETCH(QString, name);
    QFETCH(int, marks);
    MainSide main({name});
    ShownDraw draw(main);
    draw->stepTimer.fire();
    // The label's text is what gets painted, whereas caption() gives back the name as it is in the
    // list; the marks are only in the former.
    const QString shown = draw->nameBox.label()->text();
    QCOMPARE(shown, main.list.shownItem(0));
    QCOMPARE(shown.count(values::HiddenMarkShown), marks);
    QCOMPARE(shown, values::shownName(name));
}

void TestDrawWindow::aGoneControlIsPassedOverAndTheTickGoesOn_data()
{
    QTest::addColumn<bool>("spinnerGone");
    QTest::addColumn<bool>("nameBoxGone");
    QTest::newRow("spinner gone") << true << false;
    QTest::newRow("name box gone") << false << true;
    QTest::newRow("both gone") << true << true;
}

void TestDrawWindow::aGoneControlIsPassedOverAndTheTickGoesOn()
{
    QFETCH(bool, spinnerGone);
    QFETCH(bool, nameBoxGone);
    // With two names 0.9 * 2 = 1.8 picks row 1, so the name expected below is the second one.
    MainSide main({"أحمد", "سارة"}, {0.9});
    ShownDraw draw(main);
    if (spinnerGone) {
        // Only the widget goes; the control object stays a member of the window, and the tick
        // still reaches it.
        delete draw->spinner.widget();
    }
    if (nameBoxGone) {
        delete draw->nameBox.widget();
    }
    draw->stepTimer.fire();
    draw->stepTimer.fire();
    // Both ticks took their value although a control was missing, so the random sequence does not
    // depend on which controls are left.
    QCOMPARE(main.random.taken(), 2);
    if (!spinnerGone) {
        QCOMPARE(draw->spinner.caption(), QString("/"));
    }
    if (!nameBoxGone) {
        QCOMPARE(draw->nameBox.caption(), QString("سارة"));
    }
}

void TestDrawWindow::timer2ArmsTheCloseTimerOnce()
{
    MainSide main({"أحمد"});
    ShownDraw draw(main);
    draw->armTimer.fire();
    QVERIFY(draw->closeTimer.isEnabled());
    QVERIFY(!draw->armTimer.isEnabled());
    QVERIFY(draw->isLoaded());
}

void TestDrawWindow::timer3UnloadsShowsTheMainWindowAndPlaysChooseWav()
{
    MainSide main({"أحمد"});
    ShownDraw draw(main);
    QVERIFY(!main.window.isVisible());
    draw->armClose();
    // Unloading does not delete the window at once, so it can still be asked about below; the
    // deletion comes with the event loop, which the last line waits for.
    draw->closeTimer.fire();

    QVERIFY(!draw->isLoaded());
    QVERIFY(main.window.isVisible());
    QCOMPARE(m_ends, 0);
    const QString wav = Folder + "/choose.wav";
    QCOMPARE(main.paths.asked, QStringList{wav});
    // Both aliases are stopped and closed before the open, since opening an alias that is still in
    // use is refused as a duplicate.
    QCOMPARE(main.media.texts(), (QStringList{"stop wav", "close wav", "stop midi", "close midi",
                                              "open waveaudio!" + wav + " alias wav", "play wav"}));
    QCOMPARE(main.media.commands.constLast().result, 0u);
    // Nothing of the window ticks any more.
    for (toolkit::Timer *t : {&draw->stepTimer, &draw->armTimer, &draw->closeTimer}) {
        QVERIFY(!t->isEnabled());
        t->fire();
    }
    QCOMPARE(main.random.taken(), 0);
    QCOMPARE(main.media.commands.size(), 6);
    QTRY_VERIFY(draw.form.isNull());
}

void TestDrawWindow::resizeCentresTheSpinnerAndTheNameBox()
{
    MainSide main({"أحمد"});
    ShownDraw draw(main);
    // Sizes are in twips, 15 to the pixel, so a screen of 1920 by 1080 gives 28800 by 16200. The
    // window reaches this size only after some events, hence the waiting compare.
    QTRY_COMPARE(draw->outerWidth(), 1920.0f * 15);
    QCOMPARE(draw->outerHeight(), 1080.0f * 15);
    const float w = draw->outerWidth();
    const float h = draw->outerHeight();
    toolkit::Label &name = draw->nameBox;
    toolkit::Label &spinner = draw->spinner;
    QCOMPARE(name.top(), h - name.height() - 200);
    QCOMPARE(name.left(), w / 2 - name.width() / 2);
    QCOMPARE(spinner.top(), h / 2 - spinner.height() / 2);
    QCOMPARE(spinner.left(), w / 2 - spinner.width() / 2);
    QCOMPARE(name.width(), 6975.0f);

    // A wider glyph grows the spinner to the right from the same left edge.
    const float left = spinner.left();
    const float width = spinner.width();
    // Two ticks are needed, as the first one shows the bar again and only the second brings the
    // slash.
    draw->stepTimer.fire();
    draw->stepTimer.fire();
    QCOMPARE(spinner.caption(), QString("/"));
    QCOMPARE(spinner.left(), left);
    QVERIFY(spinner.width() > width);
}

void TestDrawWindow::windowCoversTheScreenInGreen()
{
    MainSide main({"أحمد"});
    ShownDraw draw(main);
    QTRY_COMPARE(draw->outerWidth(), 1920.0f * 15);
    QVERIFY(draw->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QImage shown = draw->grab().toImage();
    QCOMPARE(shown.pixelColor(5, 5), QColor(0xC0, 0xFF, 0xC0));
    // The spinner is transparent: the green shows beside its glyph.
    const QRect spinner = draw->spinner.widget()->geometry();
    QCOMPARE(shown.pixelColor(spinner.left() + 1, spinner.top() + 1), QColor(0xC0, 0xFF, 0xC0));
    const QRect box = draw->nameBox.widget()->geometry();
    QCOMPARE(shown.pixelColor(box.left() + 2, box.top() + 2), QColor(0xFF, 0xFF, 0x80));
    QVERIFY(draw->windowIcon().availableSizes().contains(QSize(32, 32)));
}

void TestDrawWindow::everyDrawLoadsAFreshWindow()
{
    MainSide main({"أحمد"});
    // The reference calls this function when it needs a window, and again once the earlier one has
    // unloaded.
    toolkit::FormRef<DrawWindow> ref([&main] { return main.makeDraw().release(); });
    DrawWindow *first = &ref.get();
    first->showForm();
    first->stepTimer.fire();
    first->armTimer.fire();
    first->closeTimer.fire();
    QVERIFY(!ref.isLoaded());

    DrawWindow &second = ref.get();
    second.showForm();
    QVERIFY(&second != first || !first->isLoaded());
    QCOMPARE(second.spinner.caption(), QString("|"));
    QCOMPARE(second.nameBox.caption(), QString());
    QVERIFY(second.armTimer.isEnabled());
    QVERIFY(!second.closeTimer.isEnabled());
    QVERIFY(!main.window.isVisible());
    // Unloading directly, without closeTimer, brings the main window back too, so that belongs to
    // the unload itself.
    second.unload();
    QVERIFY(main.window.isVisible());
}

// The recording service passes its commands to the real one, so choose.wav may still be playing
// when the last test is over.
DRAW_SOUND_TEST_MAIN(TestDrawWindow)
#include "tst_draw_window.moc"
