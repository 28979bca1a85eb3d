// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The controls from the keyboard alone: Enter and Space press buttons and
// pictures, the arrow keys move the list, and the focus mark follows Tab.
#include "tests/support/numbered_names.h"
#include "toolkit/button.h"
#include "toolkit/focus_mark.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/list/list_box.h"
#include "toolkit/list/rows_view.h"
#include "values/packed_texts.h"

#include <QTest>

using namespace toolkit;

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void arrowKeysMoveTheCurrentRow_data();
    void arrowKeysMoveTheCurrentRow();
    void enterAndSpacePressTheFocusedButton_data();
    void enterAndSpacePressTheFocusedButton();
    void enterAndSpacePressAClickablePicture();
    void theFocusMarkFollowsTheFocus();
};

void TestKeyboard::arrowKeysMoveTheCurrentRow_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("down from none") << -1 << int(Qt::Key_Down) << 0;
    QTest::newRow("down") << 2 << int(Qt::Key_Down) << 3;
    QTest::newRow("up") << 2 << int(Qt::Key_Up) << 1;
    QTest::newRow("up at the top") << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("down at the end") << 9 << int(Qt::Key_Down) << 9;
    QTest::newRow("end") << 2 << int(Qt::Key_End) << 9;
    QTest::newRow("home") << 7 << int(Qt::Key_Home) << 0;
}

void TestKeyboard::arrowKeysMoveTheCurrentRow()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    Form form;
    ListBox list(&form);
    list.setGeometry(0, 0, 3000, 6000);
    list.addItems(testsupport::numberedNames(10));
    list.view()->setCurrentRow(start);
    QTest::keyClick(list.view(), Qt::Key(key));
    QCOMPARE(list.view()->currentRow(), expected);
}

void TestKeyboard::enterAndSpacePressTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Enter") << int(Qt::Key_Return) << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    QTest::newRow("a letter") << int(Qt::Key_A) << 0;
}

void TestKeyboard::enterAndSpacePressTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(int, clicks);
    Form form;
    Button button(&form);
    int clicked = 0;
    button.onClick([&] { ++clicked; });
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(button.widget(), Qt::Key(key), modifiers);
    QCOMPARE(clicked, clicks);
}

void TestKeyboard::enterAndSpacePressAClickablePicture()
{
    Form form;
    Image picture(&form);
    int clicked = 0;
    picture.onClick([&] { ++clicked; });
    QCOMPARE(picture.widget()->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(picture.widget(), Qt::Key_Return);
    QTest::keyClick(picture.widget(), Qt::Key_Space);
    QTest::keyClick(picture.widget(), Qt::Key_A);
    QCOMPARE(clicked, 2);
}

void TestKeyboard::theFocusMarkFollowsTheFocus()
{
    Form form;
    Button first(&form);
    Button second(&form);
    first.setGeometry(150, 150, 1500, 600);
    second.setGeometry(150, 1500, 1500, 600);
    form.resize(400, 300);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *mark = form.findChild<FocusMark *>();
    QVERIFY(mark);
    first.setFocus();
    QTRY_VERIFY(mark->isVisible());
    QCOMPARE(mark->geometry(), first.widget()->geometry());
    QTest::keyClick(first.widget(), Qt::Key_Tab);
    QTRY_COMPARE(mark->geometry(), second.widget()->geometry());
    second.setVisible(false);
    QTRY_VERIFY(!mark->isVisible() || mark->geometry() != second.widget()->geometry());
}

QTEST_MAIN(TestKeyboard)

#include "tst_keyboard.moc"
