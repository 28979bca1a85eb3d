// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The main window from the keyboard alone: the focus starts on the draw
// button, Tab goes through the controls in their order and ends on the exit
// picture, and Enter presses what has the focus.
#include "names/draw_window.h"
#include "tests/names/main_window_fixture.h"
#include "tests/names/sound_test_main.h"
#include "toolkit/form_ref.h"

#include <QTest>

using testsupport::MainWindowFixture;

namespace {

// The controls that Tab reaches from `from`, in order, until it comes round.
QList<QWidget *> tabChain(QWidget *from)
{
    QList<QWidget *> chain;
    for (QWidget *w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(from->window()) && w->isEnabled()) {
            chain.append(w);
        }
    }
    return chain;
}

} // namespace

class TestMainWindowKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void tabGoesThroughTheControlsInTheirOrder_data();
    void tabGoesThroughTheControlsInTheirOrder();
    void enterOnTheDrawButtonStartsADraw();
};

void TestMainWindowKeyboard::tabGoesThroughTheControlsInTheirOrder_data()
{
    QTest::addColumn<bool>("entryOpen");
    QTest::newRow("entry closed") << false;
    QTest::newRow("entry open") << true;
}

void TestMainWindowKeyboard::tabGoesThroughTheControlsInTheirOrder()
{
    QFETCH(bool, entryOpen);
    MainWindowFixture fixture(QByteArray("a\r\nb\r\n"));
    names::MainWindow &form = fixture.form();
    QVERIFY(form.drawButton.hasFocus());
    if (entryOpen) {
        form.entryToggle.click();
    }
    QList<QWidget *> expected{form.namesList.widget(), form.listToggle.widget(),
                              form.entryToggle.widget(), form.editNamesButton.widget(),
                              form.exitPicture.widget()};
    if (entryOpen) {
        expected.append(form.entryBox.widget());
    }
    QCOMPARE(tabChain(form.drawButton.widget()), expected);
}

void TestMainWindowKeyboard::enterOnTheDrawButtonStartsADraw()
{
    MainWindowFixture fixture(QByteArray("a\r\nb\r\n"));
    names::MainWindow &form = fixture.form();
    QTest::keyClick(form.drawButton.widget(), Qt::Key_Return);
    QVERIFY(form.winnerLabel.isVisible());
    QVERIFY(toolkit::loadedForm<names::DrawWindow>());
    QVERIFY(form.winnerLabel.isVisible());
}

DRAW_SOUND_TEST_MAIN(TestMainWindowKeyboard)

#include "tst_main_window_keyboard.moc"
