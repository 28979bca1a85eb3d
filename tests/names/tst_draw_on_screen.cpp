// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// What the hall sees of a draw, read back from the real display: the draw
// window's first frames, and the main window as it comes back.
#include "names/draw_window.h"
#include "names/main_window.h"
#include "tests/end_to_end/desktop.h"
#include "tests/names/main_window_fixture.h"
#include "tests/names/sound_test_main.h"
#include "tests/support/screen_watch.h"
#include "toolkit/form_ref.h"
#include "toolkit/program_end.h"
#include "toolkit/twips.h"

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using end_to_end::grabScreen;
using end_to_end::shareOfColour;
using testsupport::ScreenWatch;

namespace {

const QColor DarkBlue(0x00, 0x00, 0xC0);
const QColor LightGreen(0xC0, 0xFF, 0xC0);
const QColor NameBoxYellow(0xFF, 0xFF, 0x80);

QRect onScreen(const toolkit::Control &control)
{
    const QWidget *w = control.widget();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The colours one point showed, each once, in order.
QList<QRgb> colourSequence(const QList<ScreenWatch::Change> &changes)
{
    QList<QRgb> colours;
    for (const ScreenWatch::Change &c : changes) {
        colours.append(c.colour & 0xFFFFFFu);
    }
    return colours;
}

} // namespace

class TestDrawOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aDrawWithTheEntryBoxOpen();
    void theNameBoxShowsOnlyNamesFromItsFirstFrame();
};

void TestDrawOnScreen::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("needs the X display that ./test starts");
    }
    toolkit::setEndSequence([](int) {});
}

void TestDrawOnScreen::aDrawWithTheEntryBoxOpen()
{
    testsupport::MainWindowFixture fixture(
        testsupport::windows1256Lines({QStringLiteral("علي"), QStringLiteral("فاطمة")}),
        {0.0, 0.5, 0.5, 0.5});
    names::MainWindow &form = fixture.form();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QTRY_COMPARE_WITH_TIMEOUT(form.frameGeometry().size(), screen, 5000);

    QTest::mouseClick(form.entryToggle.button(), Qt::LeftButton);
    const QRect entryBox = onScreen(form.entryBox);
    const QRect prompt = onScreen(form.entryPrompt);
    QTRY_VERIFY_WITH_TIMEOUT(
        shareOfColour(grabScreen(), entryBox.adjusted(4, 4, -4, -4), Qt::white) > 0.9, 3000);
    QTRY_VERIFY(shareOfColour(grabScreen(), prompt, DarkBlue) < 0.1);

    const QPoint openBack = form.mapToGlobal(QPoint(form.width() / 5, form.height() / 4));
    const QPoint inTheBox = entryBox.center();
    // Where the draw window's name box will stand, near its left end (the
    // names stand in its middle): the box's place in twips on the full screen.
    const double tpp = toolkit::twipsPerPixel(&form);
    const QPoint inTheNameBox(int((screen.width() * tpp / 2 - 6975 / 2.0 + 200) / tpp),
                              int((screen.height() * tpp - 200 - 915 / 2.0) / tpp));
    // In the list, which the main window brings back with it.
    const QPoint inTheList = onScreen(form.namesList).center();
    ScreenWatch watch({openBack, inTheBox, inTheNameBox, inTheList});
    QVERIFY(watch.isWatching());
    QTest::mouseClick(form.drawButton.button(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!toolkit::loadedForm<names::DrawWindow>() && form.isVisible(), 10000);
    // Until the main window has painted itself again.
    QTRY_VERIFY_WITH_TIMEOUT(
        shareOfColour(grabScreen(), QRect(openBack, QSize(20, 20)), DarkBlue) > 0.99, 3000);
    QTest::qWait(300);
    watch.stop();
    qInfo("looked at the screen at least every %.1f ms", watch.longestGapMs());

    // The open back: the main window's blue, then the draw window's green from
    // its first frame on, then blue again; never black or anything between.
    const QList<QRgb> seenOnBack = colourSequence(watch.changesAt(0));
    const QList<QRgb> expected{DarkBlue.rgb() & 0xFFFFFFu, LightGreen.rgb() & 0xFFFFFFu,
                               DarkBlue.rgb() & 0xFFFFFFu};
    QVERIFY2(seenOnBack == expected, qPrintable(testsupport::describe(watch.changesAt(0))));
    // Where the entry box stood: its white, green, then the window's blue. A
    // stale frame of the box after the green would show white again.
    const QList<QRgb> seenInBox = colourSequence(watch.changesAt(1));
    QVERIFY2(seenInBox.size() == 3 && seenInBox[0] == 0xFFFFFFu &&
                 seenInBox[1] == (LightGreen.rgb() & 0xFFFFFFu) &&
                 seenInBox[2] == (DarkBlue.rgb() & 0xFFFFFFu),
             qPrintable(testsupport::describe(watch.changesAt(1))));

    // The draw window's first frame has its name box already: never a bare
    // frame of its back.
    const QList<QRgb> seenInNameBox = colourSequence(watch.changesAt(2));
    const QList<QRgb> nameBoxExpected{DarkBlue.rgb() & 0xFFFFFFu, NameBoxYellow.rgb() & 0xFFFFFFu,
                                      DarkBlue.rgb() & 0xFFFFFFu};
    QVERIFY2(seenInNameBox == nameBoxExpected,
             qPrintable(testsupport::describe(watch.changesAt(2))));

    // The main window comes back already painted: the list's own colour
    // straight after the draw window, never a frame of the window's bare blue.
    const QList<QRgb> seenInList = colourSequence(watch.changesAt(3));
    QVERIFY2(seenInList.size() == 3 && seenInList[0] == seenInList[2] &&
                 seenInList[1] == (LightGreen.rgb() & 0xFFFFFFu) &&
                 seenInList[0] != (DarkBlue.rgb() & 0xFFFFFFu),
             qPrintable(testsupport::describe(watch.changesAt(3))));
    QVERIFY(form.isMaximized());

    // The hidden controls are gone from the screen, not only from the window.
    const QImage after = grabScreen();
    QVERIFY(!form.entryBox.isVisible() && !form.entryPrompt.isVisible());
    QCOMPARE(shareOfColour(after, entryBox, DarkBlue), 1.0);
    QCOMPARE(shareOfColour(after, prompt, DarkBlue), 1.0);
    after.save(QStringLiteral(DRAW_SCREENSHOT_DIR "/draw_on_screen_after_%1x%2.png")
                   .arg(screen.width())
                   .arg(screen.height()));
}

// The draw window comes up with its name box empty or showing a name of the
// list: each picture the box shows is blank or one that a flicker of a name
// shows again, never a caption of its own before the first step.
void TestDrawOnScreen::theNameBoxShowsOnlyNamesFromItsFirstFrame()
{
    testsupport::MainWindowFixture fixture(
        testsupport::windows1256Lines({QStringLiteral("علي"), QStringLiteral("فاطمة")}),
        {0.0, 0.7, 0.2, 0.7, 0.2, 0.7, 0.2, 0.7, 0.2, 0.7});
    names::MainWindow &form = fixture.form();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QTRY_COMPARE_WITH_TIMEOUT(form.frameGeometry().size(), screen, 5000);
    // The name box on the full screen, a few pixels inside its edges.
    const double tpp = toolkit::twipsPerPixel(&form);
    const QRect nameBox(int((screen.width() * tpp / 2 - 6975 / 2.0) / tpp) + 3,
                        int((screen.height() * tpp - 200 - 915) / tpp) + 3, int(6975 / tpp) - 6,
                        int(915 / tpp) - 6);
    testsupport::AreaWatch watch(nameBox);
    QVERIFY(watch.isWatching());
    QTest::mouseClick(form.drawButton.button(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!toolkit::loadedForm<names::DrawWindow>() && form.isVisible(), 10000);
    watch.stop();

    QList<QImage> shown;
    for (const testsupport::AreaWatch::Frame &frame : watch.frames()) {
        if (shareOfColour(frame.picture, frame.picture.rect(), NameBoxYellow) > 0.5) {
            shown.append(frame.picture);
        }
    }
    QVERIFY2(shown.size() >= 3, qPrintable(QString::number(shown.size())));
    const QImage &first = shown.first();
    QDir().mkpath(QStringLiteral(DRAW_SCREENSHOT_DIR));
    first.save(QStringLiteral(DRAW_SCREENSHOT_DIR "/draw_on_screen_first_name_box.png"));
    const bool blank = shareOfColour(first, first.rect(), NameBoxYellow) == 1.0;
    QVERIFY2(blank || shown.indexOf(first, 1) > 0,
             "the name box's first frame shows what no name of the list shows");
}

DRAW_SOUND_TEST_MAIN(TestDrawOnScreen)
#include "tst_draw_on_screen.moc"
