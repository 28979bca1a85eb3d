// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The controls from the keyboard alone: Enter and Space press buttons and
// pictures, the arrow keys move the list, and the focus mark follows Tab.
#include "tests/support/numbered_names.h"
#include "toolkit/button.h"
#include "toolkit/caption_fit.h"
#include "toolkit/focus_mark.h"
#include "toolkit/fonts.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/list/list_box.h"
#include "toolkit/list/rows_view.h"
#include "toolkit/text_box.h"
#include "values/packed_texts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <limits>

using namespace toolkit;

// Keys are sent straight to each control's inner widget, so the tests of rows and clicks need no
// visible window. The focus mark tests do show the form, since the mark follows real focus, and
// those about letters share one helper that compares pictures of the control.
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
    void theFocusMarkLeavesACaptionsLettersClear_data();
    void theFocusMarkLeavesACaptionsLettersClear();
    void theFocusMarkLeavesATextBoxsTextClear_data();
    void theFocusMarkLeavesATextBoxsTextClear();

private:
    // Focuses the control in the window and finds no pixel of its letters
    // (what `clear` takes away) changed by the ring, which is drawn.
    static void checkTheMarkLeavesTheLettersClear(Form &form, Control &control,
                                                  const std::function<void()> &clear);
};

void TestKeyboard::arrowKeysMoveTheCurrentRow_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    // With no current row the list reports -1, and Down then goes to the first row.
    QTest::newRow("down from none") << -1 << int(Qt::Key_Down) << 0;
    QTest::newRow("down") << 2 << int(Qt::Key_Down) << 3;
    QTest::newRow("up") << 2 << int(Qt::Key_Up) << 1;
    QTest::newRow("up at the top") << 0 << int(Qt::Key_Up) << 0;
    // Ten names make rows 0 to 9, so 9 is the last; the list stops at either end and does not wrap
    // round.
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
    // Guards against a control that takes just any key for a press.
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
    // Qt marks the keypad's Enter with KeypadModifier, so a handler that accepts Enter only
    // without modifiers would miss it. The test sends the key as a real keypad does.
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
    // StrongFocus lets both Tab and a click give the picture the focus; without it the keys below
    // could never reach it in real use, though the test sends them directly.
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
    // Qt gives a widget the keyboard focus only in the active window, so focusing the button any
    // earlier might not bring up the mark.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *mark = form.findChild<FocusMark *>();
    QVERIFY(mark);
    first.setFocus();
    QTRY_VERIFY(mark->isVisible());
    // The two geometries can be compared directly because mark and button are both placed in the
    // form's coordinates.
    QCOMPARE(mark->geometry(), first.widget()->geometry());
    // Qt's Tab order follows the order of creation, so Tab leads from `first` to `second`.
    QTest::keyClick(first.widget(), Qt::Key_Tab);
    QTRY_COMPARE(mark->geometry(), second.widget()->geometry());
    second.setVisible(false);
    // Hiding the focused button makes Qt move the focus on or drop it, so the mark may either
    // vanish or go to another control. The hidden button keeps its geometry, so the comparison
    // still means something.
    QTRY_VERIFY(!mark->isVisible() || mark->geometry() != second.widget()->geometry());
}

void TestKeyboard::theFocusMarkLeavesACaptionsLettersClear_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRectF>("place");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<bool>("fitted");
    // The big buttons of names, their captions at 24 points fitted to them,
    // reach to a pixel or two of their upper and lower edges.
    const QRectF big(7590, 8340, 3225, 650);
    const QFont bigFont = makeFont(QStringLiteral("MS Sans Serif"), 24, true);
    for (const char *caption : {"إدخال الأسماء", "إنهاء الإدخال", "إخفاء القائمة", "خلط الأسماء"}) {
        QTest::newRow(caption) << QString::fromUtf8(caption) << big << bigFont << true;
    }
    // At 15 units to a pixel the button is 30 pixels high, while 24 points are 32 pixels at 96
    // dots to the inch. The caption is left unfitted, so its letters come as near the edges as
    // they can.
    QTest::newRow("a caption taller than its button")
        << QStringLiteral("إدخال الأسماء") << QRectF(150, 150, 3225, 450) << bigFont << false;
    // The buttons of number.
    const QFont arial = makeFont(QStringLiteral("Arial"), 14.25, true);
    QTest::newRow("اختر") << QStringLiteral("اختر") << QRectF(5280, 3120, 1095, 495) << arial
                          << false;
    QTest::newRow("جديد") << QStringLiteral("جديد") << QRectF(240, 3120, 975, 495) << arial
                          << false;
    QTest::newRow("خروج") << QStringLiteral("خروج") << QRectF(3120, 4680, 615, 375)
                          << makeFont(QStringLiteral("MS Sans Serif"), 8.25, false) << false;
}

// The ring changes no pixel of the focused button's letters, and still marks
// the button.
void TestKeyboard::theFocusMarkLeavesACaptionsLettersClear()
{
    QFETCH(QString, caption);
    QFETCH(QRectF, place);
    QFETCH(QFont, font);
    QFETCH(bool, fitted);
    Form form;
    form.setRightToLeft(true);
    Button button(&form);
    button.setGeometry(float(place.x()), float(place.y()), float(place.width()),
                       float(place.height()));
    button.setRightToLeft(true);
    button.setFont(font);
    button.setCaption(caption);
    if (fitted) {
        // Comes after the font and the caption are set, and before the pictures are taken, so that
        // the letters are checked at their fitted size.
        fitButtonCaptions(button, {caption});
    }
    checkTheMarkLeavesTheLettersClear(form, button, [&button] { button.setCaption({}); });
}

void TestKeyboard::theFocusMarkLeavesATextBoxsTextClear_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("place");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<Alignment>("alignment");
    QTest::addColumn<double>("smallestPoints");
    const QFont maximum = makeFont(QStringLiteral("MS Sans Serif"), 13.5, false);
    const QRectF maximumBox(2760, 1560, 1215, 495);
    QTest::newRow("a maximum of 16 digits")
        << QStringLiteral("1234567890123456") << maximumBox << maximum << Alignment::Centre << 5.0;
    // The box is 1215 / 15 = 81 pixels wide, far too narrow for 40 digits even at 5 points, so
    // part of the text is cut off at the edge, where the ring is.
    QTest::newRow("a maximum too long to be shown whole")
        << QString(40, u'8') << maximumBox << maximum << Alignment::Centre << 5.0;
    // The 0.0 at the end keeps showWholeText from being called, so this row tests a text that is
    // longer than its box and scrolls.
    QTest::newRow("a name longer than the entry box")
        << QStringLiteral("عبد الرحمن بن محمد بن إبراهيم آل سعود الأول")
        << QRectF(210, 690, 3825, 650) << makeFont(QStringLiteral("MS Sans Serif"), 13.5, true)
        << Alignment::Right << 0.0;
}

// The box's text, scrolled or not, never runs under the ring.
void TestKeyboard::theFocusMarkLeavesATextBoxsTextClear()
{
    QFETCH(QString, text);
    QFETCH(QRectF, place);
    QFETCH(QFont, font);
    QFETCH(Alignment, alignment);
    QFETCH(double, smallestPoints);
    Form form;
    form.setRightToLeft(true);
    TextBox box(&form);
    box.setGeometry(float(place.x()), float(place.y()), float(place.width()),
                    float(place.height()));
    box.setRightToLeft(true);
    box.setFont(font);
    box.setAlignment(alignment);
    // Lifts the limit on length, so that no text of the table is cut short before it is drawn.
    box.lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    if (smallestPoints > 0) {
        box.showWholeText(smallestPoints);
    }
    box.setText(text);
    // Without a cursor, which blinks and stands elsewhere in the empty box.
    box.lineEdit()->setReadOnly(true);
    checkTheMarkLeavesTheLettersClear(form, box, [&box] { box.setText({}); });
}

// Takes three pictures of the same area: with the ring, without it, and without the letters.
// Comparing them pixel by pixel tells ring from letters. A failed check returns from this helper
// only, not from its caller, so tests call it as their last step.
void TestKeyboard::checkTheMarkLeavesTheLettersClear(Form &form, Control &control,
                                                     const std::function<void()> &clear)
{
    QWidget *widget = control.widget();
    // Sizes are in pixels here; the 20 extra leave the whole control inside the window, with some
    // room around it.
    form.resize(widget->geometry().bottomRight().x() + 20,
                widget->geometry().bottomRight().y() + 20);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *mark = form.findChild<FocusMark *>();
    QVERIFY(mark);
    control.setFocus();
    QTRY_VERIFY(mark->isVisible() && mark->geometry() == widget->geometry());
    const QRect area = widget->geometry();
    // The form is grabbed, not the control, because the mark is a widget of its own and would be
    // missing from a picture of the control alone.
    const QImage marked = form.grab(area).toImage();
    // The mark is hidden while the control keeps the focus. Moving the focus away would also
    // change how the control draws itself, and those pixels would be counted as ring.
    mark->hide();
    const QImage plain = form.grab(area).toImage();
    // Must come after the first two pictures, which both need the letters.
    clear();
    const QImage bare = form.grab(area).toImage();

    qsizetype letters = 0;
    qsizetype covered = 0;
    qsizetype ring = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            // Any difference counts, so the soft edges of the letters are held to the same rule as
            // their solid parts.
            const bool letter = plain.pixel(x, y) != bare.pixel(x, y);
            letters += letter;
            covered += letter && marked.pixel(x, y) != plain.pixel(x, y);
            // Counts the ring over letters and background alike. For a control 30 pixels high, the
            // last check asks for at least 60 times FocusMark::Width.
            ring += marked.pixel(x, y) != plain.pixel(x, y);
        }
    }
    // With no letters found, for instance if the caption was never drawn, `covered` would be 0 and
    // the next check would pass without testing anything.
    QVERIFY(letters > 0);
    QCOMPARE(covered, 0);
    // Most of the ring is there: at least its two ends whole.
    QVERIFY2(ring >= 2 * FocusMark::Width * area.height(), qPrintable(QString::number(ring)));
}

QTEST_MAIN(TestKeyboard)

#include "tst_keyboard.moc"
