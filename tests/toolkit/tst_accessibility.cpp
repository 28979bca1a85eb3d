// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The controls as screen readers meet them, in the process, with the platform's
// accessibility on: what the list tells about its rows, what a window and a
// text box are to them, and the events that the list and a result label raise.
#include "tests/support/numbered_names.h"
#include "toolkit/accessibility.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/list/list_box.h"
#include "toolkit/list/rows_view.h"
#include "toolkit/text_box.h"
#include "values/packed_texts.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

using namespace toolkit;

namespace {

// Accessibility events reach one update handler, which stores them in a single list that the tests
// count by type, object and child. The main function points the process at its bus and switches
// accessibility on before the application object exists; initTestCase then waits for it to be
// active and installs the handler, and init empties the list ahead of each test. The tests build
// their own forms and controls, ask Qt for a widget's interface as a screen reader would, and
// compare its roles, names, states and text with what was set.
struct SeenEvent
{
    QAccessible::Event type;
    QObject *object;
    int child;
};

// The list lives inside the function, so it is built at first use, and the handler and the tests
// share the same one. The object pointers in it are only compared, since the widget behind one may
// be gone by then.
QList<SeenEvent> &seenEvents()
{
    static QList<SeenEvent> events;
    return events;
}

// Copies three fields out of the event instead of keeping the pointer, because the event belongs
// to whoever raised it and need not outlive this call.
void recordEvent(QAccessibleEvent *event)
{
    seenEvents().append({event->type(), event->object(), event->child()});
}

// Counts the stored events for one object. The default of -2 stands for any child, as -1 is
// already the value Qt puts in an event about the object itself. After marks on rows 1 and 3, a
// count without a child gives 2, and with child 1 it gives 1.
int countOf(QAccessible::Event type, QObject *object, int child = -2)
{
    int n = 0;
    for (const SeenEvent &e : seenEvents()) {
        if (e.type == type && e.object == object && (child == -2 || e.child == child)) {
            ++n;
        }
    }
    return n;
}

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows for its namesake. A test needs no cleanup of its own: its controls die
// with its scope, and init clears the events.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void theListReadsItsRowsByPlace();
    void rowsAreMadeOnlyWhenAsked();
    void anAddedNameIsToldAndABulkLoadIsNot();
    void theCurrentRowIsSelectedAndTold();
    void aMarkedRowIsHeardWithItsMark();
    void aClickablePictureIsAButtonForReaders();
    void aResultLabelIsToldOnlyWhenAnnounced_data();
    void aResultLabelIsToldOnlyWhenAnnounced();
    void aPromptThatAnnouncesIsToldByItsShowing();
    void aBoxTellsWhatItTookUntilItIsTypedInto();
    void aWindowIsAFrame();
    void aBoxIsOneRunOfItsWholeTextInArabic_data();
    void aBoxIsOneRunOfItsWholeTextInArabic();
    void aBoxTellsWhereEachCharacterStands();
    void trailingDotsAreNotSpoken_data();
    void trailingDotsAreNotSpoken();
};

// QtTest calls this once before the tests. If accessibility is not active within ten seconds, the
// macro returns before the handler is installed, and the failure keeps the tests from running
// without any events to count.
void TestAccessibility::initTestCase()
{
    // The platform turns accessibility on once it has reached the bus.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    QAccessible::installUpdateHandler(&recordEvent);
}

// Runs before each test and each data row. Events left from an earlier test could otherwise match
// by accident, as a new widget may get the address of a destroyed one.
void TestAccessibility::init()
{
    seenEvents().clear();
}

void TestAccessibility::theListReadsItsRowsByPlace()
{
    Form form;
    ListBox list(&form);
    list.addItems(testsupport::numberedNames(100'000));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list.view());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(iface->childCount(), 100'000);
    // The first, a middle and the last place of the 100,000, counted from 0.
    for (const int place : {0, 50'000, 99'999}) {
        QAccessibleInterface *row = iface->child(place);
        QVERIFY(row);
        QCOMPARE(row->role(), QAccessible::ListItem);
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("اسم %1").arg(place));
        // Place to row and row to place must undo each other, as a reader goes both ways.
        QCOMPARE(iface->indexOfChild(row), place);
        QCOMPARE(row->parent(), iface);
        // The same row is the same object for a reader that asks again.
        QCOMPARE(iface->child(place), row);
    }
    // One past the last place, and a place before the first, give null and no row.
    QVERIFY(!iface->child(100'000));
    QVERIFY(!iface->child(-1));
}

// Goes from a row to its id, from the id back to the row, and through the list a second time. A
// list that made a new object for each question would fail the last step with another id.
void TestAccessibility::rowsAreMadeOnlyWhenAsked()
{
    Form form;
    ListBox list(&form);
    list.addItems(testsupport::numberedNames(1000));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list.view());
    // A row no reader asked for has no id yet; one asked for keeps its own.
    QAccessibleInterface *row = iface->child(999);
    // Asking for the id is what registers the interface with QAccessible, so it has to come before
    // the lookup by id.
    const QAccessible::Id id = QAccessible::uniqueId(row);
    QCOMPARE(QAccessible::accessibleInterface(id), row);
    QCOMPARE(QAccessible::uniqueId(iface->child(999)), id);
}

void TestAccessibility::anAddedNameIsToldAndABulkLoadIsNot()
{
    Form form;
    ListBox list(&form);
    list.addItems(testsupport::numberedNames(50'000));
    QCOMPARE(countOf(QAccessible::ObjectCreated, list.view()), 0);
    // The whole load of 50,000 names counts as one change of the model, so a reader is not flooded
    // with an event for each name.
    QCOMPARE(countOf(QAccessible::TableModelChanged, list.view()), 1);
    list.addItem(QStringLiteral("سارة"));
    // The loaded names hold places 0 to 49,999, so the added one is child 50,000.
    QCOMPARE(countOf(QAccessible::ObjectCreated, list.view(), 50'000), 1);
    // The count goes on from the load: one for the load and one for the single name make 2.
    QCOMPARE(countOf(QAccessible::TableModelChanged, list.view()), 2);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list.view());
    QCOMPARE(iface->childCount(), 50'001);
    QCOMPARE(iface->child(50'000)->text(QAccessible::Name), QStringLiteral("سارة"));
}

void TestAccessibility::theCurrentRowIsSelectedAndTold()
{
    Form form;
    ListBox list(&form);
    list.addItems(testsupport::numberedNames(10));
    form.show();
    list.view()->setFocus();
    // The window must be active before the row changes, since the focused state and the focus
    // event checked below depend on the view having the keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list.view());
    // Showing the window and focusing the list raise events of their own, which would spoil the
    // exact counts below.
    seenEvents().clear();
    list.view()->setCurrentRow(3);
    QVERIFY(iface->child(3)->state().selected);
    QVERIFY(iface->child(3)->state().focused);
    QVERIFY(!iface->child(2)->state().selected);
    // The list names its current row as the child with the focus, and it must be the very object
    // that child(3) returns.
    QCOMPARE(iface->focusChild(), iface->child(3));
    QCOMPARE(countOf(QAccessible::Selection, list.view(), 3), 1);
    QCOMPARE(countOf(QAccessible::Focus, list.view(), 3), 1);
    // A move from row 3 to row 4 is told as two events: the selection is removed from 3 and given
    // to 4.
    list.view()->setCurrentRow(4);
    QCOMPARE(countOf(QAccessible::SelectionRemove, list.view(), 3), 1);
    QCOMPARE(countOf(QAccessible::Selection, list.view(), 4), 1);
    QVERIFY(!iface->child(3)->state().selected);
}

// A name marked in the list (out of an evening's draw) is heard so, and a
// reader is told of each row that takes or loses its mark.
void TestAccessibility::aMarkedRowIsHeardWithItsMark()
{
    Form form;
    ListBox list(&form);
    list.addItems(testsupport::numberedNames(10));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list.view());
    // Drops what filling the list raised, so that the counts below come from the marks alone.
    seenEvents().clear();
    list.setMarks({1, 3}, QStringLiteral("خارج السحب"));
    // The mark's words follow the name after an Arabic comma. They are part of the spoken name
    // only.
    QCOMPARE(iface->child(1)->text(QAccessible::Name), QStringLiteral("اسم 1، خارج السحب"));
    QCOMPARE(iface->child(3)->text(QAccessible::Name), QStringLiteral("اسم 3، خارج السحب"));
    QCOMPARE(iface->child(2)->text(QAccessible::Name), QStringLiteral("اسم 2"));
    QCOMPARE(countOf(QAccessible::NameChanged, list.view(), 1), 1);
    QCOMPARE(countOf(QAccessible::NameChanged, list.view(), 3), 1);
    // Two events for the list in all, so the eight rows without a mark raised nothing.
    QCOMPARE(countOf(QAccessible::NameChanged, list.view()), 2);

    // A new set of marks replaces the old one. Row 3 loses its mark and is told a second time,
    // while row 1 keeps its mark and stays at one event; the counts run on because nothing was
    // cleared in between.
    list.setMarks({1}, QStringLiteral("خارج السحب"));
    QCOMPARE(iface->child(3)->text(QAccessible::Name), QStringLiteral("اسم 3"));
    QCOMPARE(countOf(QAccessible::NameChanged, list.view(), 3), 2);
    QCOMPARE(countOf(QAccessible::NameChanged, list.view(), 1), 1);
}

void TestAccessibility::aClickablePictureIsAButtonForReaders()
{
    Form form;
    Image picture(&form);
    int clicked = 0;
    // The role and the press action are asked for after a click handler is set, so the picture is
    // already clickable when the reader meets it.
    picture.onClick([&] { ++clicked; });
    picture.widget()->setAccessibleName(QStringLiteral("خروج"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(picture.widget());
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("خروج"));
    QAccessibleActionInterface *action = iface->actionInterface();
    QVERIFY(action);
    // A reader presses by the name of an action, so the name must be offered as well as obeyed.
    QVERIFY(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
    // The press comes once the reader has had its answer.
    QCOMPARE(clicked, 0);
    // Keeps the event loop running until the postponed press has reached the handler; a plain
    // comparison would still see 0.
    QTRY_COMPARE(clicked, 1);
}

void TestAccessibility::aResultLabelIsToldOnlyWhenAnnounced_data()
{
    QTest::addColumn<bool>("inSight");
    QTest::newRow("in sight: shown anew") << true;
    QTest::newRow("hidden: told by its showing") << false;
}

// Sets thirty captions in a row, as a running draw would, and checks that only the announcement is
// told. A label in sight must be shown anew by announce itself; a hidden one gets its show event
// later, when it becomes visible. Both ways end with exactly one show event.
void TestAccessibility::aResultLabelIsToldOnlyWhenAnnounced()
{
    QFETCH(bool, inSight);
    Form form;
    Label result(&form);
    result.setGeometry(0, 0, 3000, 1500);
    result.setAnnouncedOnly();
    result.setVisible(inSight);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(result.widget());
    QCOMPARE(iface->role(), QAccessible::Notification);
    // The window's first showing may raise show events for the label, and these must not be
    // counted.
    seenEvents().clear();
    for (int i = 1; i <= 30; ++i) {
        result.setCaption(QString::number(i));
    }
    QCOMPARE(countOf(QAccessible::NameChanged, result.widget()), 0);
    result.announce();
    QCOMPARE(countOf(QAccessible::NameChanged, result.widget()), 1);
    // The name is the last caption set, so what a reader hears at the announcement is the final
    // value.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("30"));
    QCOMPARE(countOf(QAccessible::ObjectShow, result.widget()), inSight ? 1 : 0);
    // For the row in sight this changes nothing, as the label is already visible, and the count
    // stays at 1. For the hidden row it raises the one show event.
    result.setVisible(true);
    QCOMPARE(countOf(QAccessible::ObjectShow, result.widget()), 1);
}

void TestAccessibility::aPromptThatAnnouncesIsToldByItsShowing()
{
    // As a window defines a prompt at start, before the toolkit has reached
    // the bus: captioned and naming its box before it is made a label that
    // announces.
    QAccessible::setActive(false);
    // All from here to the switch back on is built while accessibility is off. The order matters:
    // the caption and the buddy come before setAnnouncedOnly, so the role has to hold even when it
    // is given late.
    Form form;
    TextBox box(&form);
    Label prompt(&form);
    prompt.setGeometry(0, 0, 3000, 600);
    box.setGeometry(0, 700, 3000, 600);
    prompt.setCaption(QStringLiteral("اكتب الاسم ثم إنتر:"));
    prompt.setBuddy(box);
    prompt.setVisible(false);
    prompt.setAnnouncedOnly();
    // Accessibility must be on again before the form is shown and the events are counted, also for
    // the tests that follow, as the setting belongs to the whole process.
    QAccessible::setActive(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(prompt.widget());
    QCOMPARE(iface->role(), QAccessible::Notification);
    seenEvents().clear();

    // Announced while hidden and only then shown: the two calls together must give one show event,
    // or a reader would say the prompt twice.
    prompt.announce();
    prompt.setVisible(true);
    QCOMPARE(countOf(QAccessible::ObjectShow, prompt.widget()), 1);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("اكتب الاسم ثم إنتر:"));
    // The box is still named by its prompt's caption.
    QCOMPARE(QAccessible::queryAccessibleInterface(box.widget())->text(QAccessible::Name),
             QStringLiteral("اكتب الاسم ثم إنتر:"));
}

void TestAccessibility::aBoxTellsWhatItTookUntilItIsTypedInto()
{
    Form form;
    TextBox box(&form);
    box.setGeometry(0, 0, 3000, 500);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    box.setFocus();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box.widget());
    // The same words twice are told twice.
    for (int i = 0; i < 2; ++i) {
        // Cleared in each round, so the two description events expected below belong to one
        // announcement and do not add up to four.
        seenEvents().clear();
        box.announce(QStringLiteral("أضيف الاسم سارة"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("أضيف الاسم سارة"));
        QCOMPARE(countOf(QAccessible::DescriptionChanged, box.widget()), 2);
    }
    // Text set by the program leaves the announcement standing; only a typed key, as below, takes
    // it away. Emptying the box after a name was added must not silence the words about that name.
    box.setText({});
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("أضيف الاسم سارة"));
    QTest::keyClicks(box.widget(), QStringLiteral("a"));
    QCOMPARE(iface->text(QAccessible::Description), QString());
}

void TestAccessibility::aWindowIsAFrame()
{
    Form form;
    form.setCaption(QStringLiteral("سحب رقم"));
    // Met by a reader before it was ever shown, and after.
    QAccessibleInterface *early = QAccessible::queryAccessibleInterface(&form);
    // The first query comes before the window has been shown, so the role cannot depend on
    // anything that showing sets up.
    QCOMPARE(early->role(), QAccessible::Window);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(QAccessible::queryAccessibleInterface(&form)->role(), QAccessible::Window);
}

// The texts differ in what would sway a guess at language or direction: digits alone, Arabic, and
// Latin letters ahead of Arabic ones. The empty text is the edge case, with no selection and a
// single offset to ask for.
void TestAccessibility::aBoxIsOneRunOfItsWholeTextInArabic_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a maximum") << QStringLiteral("75");
    QTest::newRow("sixteen digits") << QStringLiteral("1234567890123456");
    QTest::newRow("an Arabic name") << QStringLiteral("نور الهدى");
    QTest::newRow("a Latin word first") << QStringLiteral("John Smith محمد");
    QTest::newRow("empty") << QString();
}

void TestAccessibility::aBoxIsOneRunOfItsWholeTextInArabic()
{
    QFETCH(QString, text);
    Form form;
    TextBox box(&form);
    box.setGeometry(0, 0, 3000, 500);
    box.setRightToLeft(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    box.setText(text);
    // Selects the whole text and leaves the cursor at its end, which the selection and cursor
    // checks below count on.
    box.lineEdit()->selectAll();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box.widget());
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().editable);
    QAccessibleTextInterface *textIface = iface->textInterface();
    QVERIFY(textIface);
    QCOMPARE(textIface->characterCount(), text.size());
    QCOMPARE(textIface->text(0, int(text.size())), text);
    QCOMPARE(iface->text(QAccessible::Value), text);
    // A reader reads the box run by run: every place, the end too, is in the
    // one run that holds the whole text.
    for (int offset = 0; offset <= text.size(); ++offset) {
        // Neither -1 is a valid answer here, so a call that left start or end unset would fail the
        // comparisons.
        int start = -1;
        int end = -1;
        // The end offset is asked for too: for "75" the offsets are 0, 1 and 2, and each gives the
        // run from 0 to 2. The language is Arabic even for digits and Latin letters.
        QCOMPARE(textIface->attributes(offset, &start, &end), QStringLiteral("language:ar;"));
        QCOMPARE(start, 0);
        QCOMPARE(end, text.size());
    }
    // Selecting all of an empty text selects nothing, so no selection may be reported.
    QCOMPARE(textIface->selectionCount(), text.isEmpty() ? 0 : 1);
    if (!text.isEmpty()) {
        int start = -1;
        int end = -1;
        textIface->selection(0, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, text.size());
    }
    QCOMPARE(textIface->cursorPosition(), text.size());
    // Edited through the reader as typed into the box.
    iface->editableTextInterface()->replaceText(0, int(text.size()), QStringLiteral("42"));
    QCOMPARE(box.text(), QStringLiteral("42"));
}

// Digits keep their left-to-right order inside a right-to-left box, so the rectangles of "7531"
// must advance to the right while they stay within the box.
void TestAccessibility::aBoxTellsWhereEachCharacterStands()
{
    Form form;
    TextBox box(&form);
    box.setGeometry(0, 0, 3000, 500);
    box.setRightToLeft(true);
    box.setAlignment(Alignment::Centre);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    box.setText(QStringLiteral("7531"));
    box.lineEdit()->setCursorPosition(2);
    QAccessibleTextInterface *text =
        QAccessible::queryAccessibleInterface(box.widget())->textInterface();
    // Character rectangles come in screen coordinates, so the box is mapped to the screen before
    // the two are compared.
    const QRect inBox(box.widget()->mapToGlobal(QPoint(0, 0)), box.widget()->size());
    // Starts at the box's left edge, so the first digit passes the same check as the others.
    int lastRight = inBox.left();
    for (int offset = 0; offset < 4; ++offset) {
        const QRect character = text->characterRect(offset);
        QVERIFY2(inBox.contains(character), qPrintable(QStringLiteral("%1").arg(offset)));
        // Digits read left to right, one after another.
        QVERIFY(character.left() >= lastRight - 1);
        // The check above allows a step back of one pixel, which takes in rounding and slightly
        // overlapping glyphs.
        lastRight = character.right();
        // The centre of a character lies as near to the cursor place before it as to the one
        // after, so either is accepted: for the digit at 1, offset 1 or 2.
        const int at = text->offsetAtPoint(character.center());
        QVERIFY2(at == offset || at == offset + 1, qPrintable(QString::number(at)));
    }
    // Offset 4 is the end of the four digits, where no character stands.
    QVERIFY(text->characterRect(4).isNull());
}

// The rows fix the rule: an ellipsis, or two or more dots, goes from the end together with the
// blanks around it. A single full stop, dots between letters and a caption of dots alone stay as
// they are.
void TestAccessibility::trailingDotsAreNotSpoken_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("three dots") << QStringLiteral("مبروك للفائز ...")
                                << QStringLiteral("مبروك للفائز");
    QTest::newRow("an ellipsis") << QStringLiteral("مبروك للفائز…")
                                 << QStringLiteral("مبروك للفائز");
    QTest::newRow("dots and blanks") << QStringLiteral("انتظر ..  ") << QStringLiteral("انتظر");
    QTest::newRow("a full stop stays") << QStringLiteral("انتهى.") << QStringLiteral("انتهى.");
    QTest::newRow("dots inside stay") << QStringLiteral("أ...ب") << QStringLiteral("أ...ب");
    QTest::newRow("dots alone stay") << QStringLiteral("...") << QStringLiteral("...");
    QTest::newRow("no dots") << QStringLiteral("خروج") << QStringLiteral("خروج");
}

// Calls the function on its own, as the rule needs no window and no events.
void TestAccessibility::trailingDotsAreNotSpoken()
{
    QFETCH(QString, caption);
    QFETCH(QString, spoken);
    QCOMPARE(spokenCaption(caption), spoken);
}

// On the display, with the accessibility bus that ./test starts: only there
// does the toolkit turn its accessibility on.
int main(int argc, char **argv)
{
    // Read before the application is created, so a run without a display ends here with the skip
    // message instead of failing inside Qt.
    const QByteArray bus = qgetenv("DRAW_ACCESSIBILITY_BUS");
    if (qEnvironmentVariableIsEmpty("DISPLAY") || bus.isEmpty()) {
        std::fputs("SKIP: this test needs the X display and the accessibility bus "
                   "(DRAW_ACCESSIBILITY_BUS) that ./test starts.\n",
                   stdout);
        return 77;
    }
    // Both variables must be set before QApplication is made, because Qt reads them as it starts.
    // The first replaces the session bus of the desktop with the one the test was given.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
