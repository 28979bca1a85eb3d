// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/names_file/names_file.h"
#include "tests/names/file_fixtures.h"
#include "tests/names/main_window_fixture.h"
#include "tests/names/sound_test_main.h"
#include "tests/support/gui_input.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/file.h>

using namespace testsupport;

namespace {

// Drives the main window through its own controls and compares what it then shows with the names
// file on disk. A test takes the form from a MainWindowFixture, clicks or types, and reads back
// the list, captions, focus, file bytes and recorded prompts; one test builds the window by hand
// from MainWindowParts to control the order of the steps itself. A typed name travels two ways:
// into the list at once, where a draw can pick it, and to the file by an append on another thread,
// whose failure comes back as a prompt. The tests of failed or queued appends therefore wait for
// the prompt or call finishAppends() before they judge the outcome.
const QString EnterTheNames = QStringLiteral("إدخال الأسماء");
const QString EndTheEntry = QStringLiteral("إنهاء الإدخال");
// A caption tells what the next click will do, not the present state: this one stands while the
// list is shown.
const QString HideTheList = QStringLiteral("إخفاء القائمة");
const QString ShowTheList = QStringLiteral("إظهار القائمة");

// The names are all different and none is blank. A repeat or a blank line would bring a notice at
// start, and the tests that expect no prompt with this list would fail.
const QStringList TwentyNames = {
    "محمد أحمد", "فاطمة الزهراء",  "عبد الله علي", "سارة خالد",  "يوسف إبراهيم",
    "مريم حسن",  "عمر فاروق",      "ليلى سعيد",    "خالد منصور", "نور الهدى",
    "أحمد سالم", "هدى عبد الرحمن", "علي حسين",     "زينب محمود", "إبراهيم يوسف",
    "رنا فؤاد",  "حسن عادل",       "آمنة طارق",    "طارق زياد",  "سلمى ناصر",
};

// Copies the list out row by row, so that one comparison with a QStringList checks length, order
// and exact text together.
QStringList listItems(const names::MainWindow &form)
{
    QStringList items;
    for (qsizetype i = 0; i < form.namesList.count(); ++i) {
        items.append(form.namesList.item(i));
    }
    return items;
}

// "entry" clicks entryToggle, "list" listToggle, "draw" drawButton.
void act(names::MainWindow &form, const QStringList &actions)
{
    // The actions run in order on the same form, so a row such as entry, draw, entry tests what
    // the earlier steps left behind.
    for (const QString &action : actions) {
        if (action == "entry") {
            form.entryToggle.click();
        } else if (action == "list") {
            form.listToggle.click();
        } else if (action == "draw") {
            form.drawButton.click();
        } else {
            // QFAIL returns from act() only: the calling test is marked as failed but still goes
            // on to its own comparisons.
            QFAIL(qPrintable("unknown action " + action));
        }
    }
}

// Expects the entry to be closed, since the click toggles it: on an open entry it would hide the
// box. Enter is left to the caller, so that a test can also look at text that is typed but not
// entered.
void openEntryAndType(names::MainWindow &form, const QString &text)
{
    form.entryToggle.click();
    form.entryBox.setFocus();
    typeText(form.entryBox.lineEdit(), text);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here, calling a slot named with _data first to fill the rows of its partner. A new test must be
// declared here to be run at all. The tests build their own window and names file, so none depends
// on what another left.
class TestMainWindowEntry : public QObject
{
    Q_OBJECT

private slots:
    void startsMaximizedWithTheFileInTheListAndFocusOnTheDrawButton();
    void loadTakesTheReadOfTheNamesFileBegunBeforeTheWindow();
    void theWindowAndAllInItReadRightToLeft();
    void entryToggle_data();
    void entryToggle();
    void listToggle_data();
    void listToggle();
    void enterAppendsAndAddsTheNameAsTyped_data();
    void enterAppendsAndAddsTheNameAsTyped();
    void enterInAnEmptyBoxDoesNothingAndLeavesTheFocus();
    void otherKeysOnlyType();
    void aNameThatIsNotSavedStillJoinsTheDrawAndTheOperatorIsTold_data();
    void aNameThatIsNotSavedStillJoinsTheDrawAndTheOperatorIsTold();
    void theEditorButtonOpensTheNamesFileAndReloadsNothing();
    void namesTypedAfterAnOutsideChangeLandInTheirOrderWithoutHoldingTheWindow();
    void namesKeptOutOfTheFileAreToldOnceBeforeTheEnd();
};

void TestMainWindowEntry::startsMaximizedWithTheFileInTheListAndFocusOnTheDrawButton()
{
    MainWindowFixture w(windows1256Lines(TwentyNames));
    names::MainWindow &form = w.form();
    QVERIFY(form.isVisible());
    QVERIFY(form.isMaximized());
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(listItems(form), TwentyNames);
    // The generator has been seeded once by now, but no number may be taken from it before the
    // first draw.
    QCOMPARE(w.random.seeds(), 1);
    QCOMPARE(w.random.taken(), 0);
    // Focus arrives through the event loop after the window is shown, so this check is retried
    // instead of made once.
    QTRY_VERIFY(form.drawButton.hasFocus());
    QVERIFY(form.namesList.isVisible());
    QVERIFY(!form.entryPrompt.isVisible());
    QVERIFY(!form.entryBox.isVisible());
    QVERIFY(!form.winnerLabel.isVisible());
    QVERIFY(!form.congratulationLine.isVisible());
    QVERIFY(!form.winnerLabel.isVisible());
    QCOMPARE(form.entryToggle.caption(), EnterTheNames);
    QCOMPARE(form.listToggle.caption(), HideTheList);
    QVERIFY(w.messages.prompts.isEmpty());
}

// The window reads right to left, and so does everything in it: what does not
// set an order of its own (the focus mark, a control yet to come) takes the
// window's.
void TestMainWindowEntry::theWindowAndAllInItReadRightToLeft()
{
    MainWindowFixture w(windows1256Lines(TwentyNames));
    names::MainWindow &form = w.form();
    // The entry is opened and focused before the widgets are collected, so that what appears only
    // with them, such as the focus mark, is checked too.
    form.entryToggle.click();
    form.entryBox.setFocus();
    QTRY_VERIFY(form.entryBox.widget()->hasFocus());
    QCOMPARE(form.layoutDirection(), Qt::RightToLeft);
    // findChildren() searches the whole tree below the window, not just its direct children. The
    // check after it matters because the loop would pass without testing anything on an empty
    // list.
    const QList<QWidget *> parts = form.findChildren<QWidget *>();
    QVERIFY(!parts.isEmpty());
    for (const QWidget *part : parts) {
        QVERIFY2(part->layoutDirection() == Qt::RightToLeft,
                 qPrintable(QStringLiteral("%1 \"%2\" reads left to right")
                                .arg(QString::fromLatin1(part->metaObject()->className()),
                                     part->accessibleName())));
    }
}

// Builds the window without the fixture, because the order is the point: the file is complete and
// closed before services() is called, and the form exists only after that.
void TestMainWindowEntry::loadTakesTheReadOfTheNamesFileBegunBeforeTheWindow()
{
    const QStringList names = TwentyNames.mid(0, 3);
    testsupport::MainWindowParts parts;
    QFile file(parts.namesFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(windows1256Lines(names));
    file.close();
    // The form is declared after parts and so is destroyed first, while the services it was given
    // still stand.
    names::MainWindow form(parts.services());
    form.blinkTimer.setEnabled(false);
    form.load();

    QCOMPARE(listItems(form), names);
    QCOMPARE(parts.random.seeds(), 1);
    QVERIFY(form.isVisible());
}

// The rows show that the caption and the visibility of the entry are not one state: a draw hides
// the entry but leaves the caption alone, and the next click goes by the caption.
void TestMainWindowEntry::entryToggle_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("entryShown");
    QTest::addColumn<QString>("caption");

    QTest::newRow("closed: click opens") << QStringList{"entry"} << true << EndTheEntry;
    QTest::newRow("open: click closes") << QStringList{"entry", "entry"} << false << EnterTheNames;
    QTest::newRow("closed: a draw keeps it closed")
        << QStringList{"draw"} << false << EnterTheNames;
    // After "entry" the box is shown and the caption is EndTheEntry. The draw hides the box only,
    // so the pair ends as false with EndTheEntry.
    QTest::newRow("open: a draw closes it, caption stays")
        << QStringList{"entry", "draw"} << false << EndTheEntry;
    // The third action finds the caption still at EndTheEntry and so counts as closing: the
    // caption goes back to EnterTheNames while the box, hidden already, stays hidden. It takes a
    // fourth action, in the next row, to open it again.
    QTest::newRow("closed after a draw: click only resets the caption")
        << QStringList{"entry", "draw", "entry"} << false << EnterTheNames;
    QTest::newRow("closed after a draw: the next click opens")
        << QStringList{"entry", "draw", "entry", "entry"} << true << EndTheEntry;
}

void TestMainWindowEntry::entryToggle()
{
    QFETCH(QStringList, actions);
    QFETCH(bool, entryShown);
    QFETCH(QString, caption);
    MainWindowFixture w(windows1256Lines({"سارة"}));
    act(w.form(), actions);
    QCOMPARE(w.form().entryPrompt.isVisible(), entryShown);
    QCOMPARE(w.form().entryBox.isVisible(), entryShown);
    QCOMPARE(w.form().entryToggle.caption(), caption);
}

// Unlike the entry, the list is not touched by a draw, so here caption and visibility agree in all
// the rows.
void TestMainWindowEntry::listToggle_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("listShown");
    QTest::addColumn<QString>("caption");

    QTest::newRow("click hides") << QStringList{"list"} << false << ShowTheList;
    QTest::newRow("second click shows") << QStringList{"list", "list"} << true << HideTheList;
    QTest::newRow("a draw leaves a hidden list hidden")
        << QStringList{"list", "draw"} << false << ShowTheList;
    QTest::newRow("a draw leaves a shown list shown") << QStringList{"draw"} << true << HideTheList;
}

void TestMainWindowEntry::listToggle()
{
    QFETCH(QStringList, actions);
    QFETCH(bool, listShown);
    QFETCH(QString, caption);
    MainWindowFixture w(windows1256Lines({"سارة"}));
    act(w.form(), actions);
    QCOMPARE(w.form().namesList.isVisible(), listShown);
    QCOMPARE(w.form().listToggle.caption(), caption);
}

// The names go in untrimmed and unfiltered: blanks at the ends are kept, blanks alone count as a
// name, and a repeat becomes a second entry with its own chance in the draw. Only a box with no
// text at all is ignored, which has its own test.
void TestMainWindowEntry::enterAppendsAndAddsTheNameAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Arabic name") << QStringLiteral("عبد الرحمن");
    QTest::newRow("blanks only") << QStringLiteral("   ");
    QTest::newRow("blanks at either end") << QStringLiteral(" ليلى ");
    QTest::newRow("a name already in the list") << QStringLiteral("سارة");
}

void TestMainWindowEntry::enterAppendsAndAddsTheNameAsTyped()
{
    QFETCH(QString, name);
    const QByteArray before = windows1256Lines({"سارة"});
    MainWindowFixture w(before, {std::nextafter(1.0, 0.0)});
    names::MainWindow &form = w.form();
    openEntryAndType(form, name);
    pressEnter(form.entryBox.lineEdit());

    // The old bytes must stand untouched in front of the new line: the name is appended, not
    // written with the whole list anew.
    QCOMPARE(w.fileBytes(), before + windows1256Lines({name}));
    QCOMPARE(listItems(form), (QStringList{"سارة", name}));
    QCOMPARE(form.entryBox.text(), QString());
    // The box is empty and keeps the focus, so the next name can be typed straight away.
    QVERIFY(form.entryBox.hasFocus());
    QVERIFY(w.messages.prompts.isEmpty());

    // A typed name is in the draw at once: it can win the very next draw.
    w.seeds.setSeeds({seedForIndex(2, 1)});
    // The list now holds two names, the typed one at index 1 counted from zero. The seed made for
    // index 1 of 2 therefore has to bring it up as the winner.
    form.drawButton.click();
    QCOMPARE(form.winnerLabel.caption(), name);
}

void TestMainWindowEntry::enterInAnEmptyBoxDoesNothingAndLeavesTheFocus()
{
    // An empty QByteArray leaves the folder without a names file, which lets the test see that
    // Enter on an empty box does not create one.
    MainWindowFixture w(QByteArray(), {0.0});
    names::MainWindow &form = w.form();
    form.entryToggle.click();
    // The focus is moved away on purpose. The key is sent to the line edit directly, so a handler
    // that pulled the focus back to the entry box would show in the last check.
    form.drawButton.setFocus();
    pressEnter(form.entryBox.lineEdit());
    QVERIFY(!QFile::exists(w.namesFile()));
    QCOMPARE(form.namesList.count(), 0);
    QVERIFY(form.drawButton.hasFocus());
}

void TestMainWindowEntry::otherKeysOnlyType()
{
    const QByteArray before = windows1256Lines({"سارة"});
    MainWindowFixture w(before);
    names::MainWindow &form = w.form();
    openEntryAndType(form, QStringLiteral("نور"));
    // Neither key may enter the name, clear the box or add a character to it: the text, the file
    // and the list all stay as they were.
    QTest::keyClick(form.entryBox.lineEdit(), Qt::Key_Escape);
    QTest::keyClick(form.entryBox.lineEdit(), Qt::Key_Tab);
    QCOMPARE(form.entryBox.text(), QStringLiteral("نور"));
    QCOMPARE(w.fileBytes(), before);
    QCOMPARE(form.namesList.count(), 1);
}

// Three rows make the write itself fail and share one message. The fourth fails earlier, since the
// name cannot be put in the file's encoding, and has a message of its own.
void TestMainWindowEntry::aNameThatIsNotSavedStillJoinsTheDrawAndTheOperatorIsTold_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    const QString notSaved = QStringLiteral("تعذّر حفظ الاسم في الملف، لكنه أضيف إلى قائمة السحب.");
    const QString cannotEncode =
        QStringLiteral("لا يمكن حفظ هذا الاسم في الملف لأن ترميز الملف لا يتسع لبعض حروفه، "
                       "لكنه أضيف إلى قائمة السحب.");
    QTest::newRow("full disk") << "dev-full" << QStringLiteral("عمر") << notSaved;
    QTest::newRow("names.txt is a folder") << "folder" << QStringLiteral("عمر") << notSaved;
    QTest::newRow("read-only file") << "read-only" << QStringLiteral("عمر") << notSaved;
    QTest::newRow("letters the file's code page lacks")
        << "windows-1256" << QStringLiteral("عمر 李") << cannotEncode;
}

void TestMainWindowEntry::aNameThatIsNotSavedStillJoinsTheDrawAndTheOperatorIsTold()
{
    QFETCH(QString, setUp);
    QFETCH(QString, name);
    QFETCH(QString, message);
    if (setUp == "dev-full" && !QFile::exists("/dev/full")) {
        QSKIP("this system has no /dev/full");
    }

    MainWindowFixture w(QByteArray(), {std::nextafter(1.0, 0.0)});
    const QString path = w.namesFile();
    QByteArray before;
    std::unique_ptr<fixtures::ReadOnlyFile> readOnly;
    if (setUp == "dev-full") {
        // On Linux /dev/full can be opened for writing, but writes to it fail for lack of space.
        // The link puts that failure behind the ordinary path of the names file.
        QVERIFY(QFile::link("/dev/full", path));
    } else if (setUp == "folder") {
        QVERIFY(QDir(w.dir.path()).mkdir("names.txt"));
    } else if (setUp == "read-only") {
        before = windows1256Lines({"سارة"});
        fixtures::writeBytes(path, before);
        readOnly = std::make_unique<fixtures::ReadOnlyFile>(path);
        // A user with enough rights, such as root, can write a file whatever its permission bits
        // say. The append would then succeed and the expected message would not come, so the test
        // is skipped.
        if (!readOnly->isReadOnly()) {
            QSKIP("this file system cannot keep this user from writing the file");
        }
    } else {
        before = windows1256Lines({"سارة"});
        QFile file(path);
        // The QFile closes at the end of this block, which brings its buffered bytes to the disk
        // before a name is typed.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }

    names::MainWindow &form = w.form();
    openEntryAndType(form, name);
    pressEnter(form.entryBox.lineEdit());

    // In the list at once; the message once the append has ended.
    QCOMPARE(form.namesList.item(form.namesList.count() - 1), name);
    // The append reports from another thread, so the prompt is waited for. Comparing the whole
    // list of prompts also rules out an extra one.
    QTRY_COMPARE(w.messages.prompts, QStringList{message});
    QCOMPARE(form.entryBox.text(), QString());
    // Only these two set-ups leave an ordinary file to compare. A failed append must not leave
    // part of a line in it.
    if (setUp == "read-only" || setUp == "windows-1256") {
        QCOMPARE(w.fileBytes(), before);
    }
    // The last index is worked out from the list as it stands: with one name in it the seed is for
    // index 0 of 1, with two for index 1 of 2.
    const auto count = quint64(form.namesList.count());
    w.seeds.setSeeds({seedForIndex(count, count - 1)});
    form.drawButton.click();
    QCOMPARE(form.winnerLabel.caption(), name);
}

void TestMainWindowEntry::theEditorButtonOpensTheNamesFileAndReloadsNothing()
{
    MainWindowFixture w(windows1256Lines({"سارة"}));
    names::MainWindow &form = w.form();
    QFile file(w.namesFile());
    QVERIFY(file.open(QIODevice::Append));
    file.write(windows1256Lines({"ليلى"}));
    // Closing brings the new line to the disk before the click, so the list stays at one name
    // although the file now has two.
    file.close();
    form.editNamesButton.click();
    QCOMPARE(w.launcher.opened, QStringList{w.namesFile()});
    QCOMPARE(listItems(form), QStringList{"سارة"});
}

DRAW_SOUND_TEST_MAIN(TestMainWindowEntry)
void TestMainWindowEntry::namesTypedAfterAnOutsideChangeLandInTheirOrderWithoutHoldingTheWindow()
{
    MainWindowFixture w(windows1256Lines(TwentyNames));
    names::MainWindow &form = w.form();
    // An editor adds a name behind the program's back: the next append must
    // read the whole file again to know how it ends now.
    const QByteArray outside = windows1256Lines({u"من المحرر"_qs});
    {
        QFile file(w.namesFile());
        QVERIFY(file.open(QIODevice::Append));
        file.write(outside.chopped(2)); // its last line left unended
    }
    // The file's last line has no end yet, so the first append must supply the two missing bytes
    // before its own name. Otherwise the outside name and the typed one would run together on one
    // line.
    openEntryAndType(form, u"عمر"_qs);
    pressEnter(form.entryBox.lineEdit());
    // The window goes on at once: the name is in the list and the box is
    // free for the next, which waits its turn behind the first.
    QCOMPARE(form.namesList.item(form.namesList.count() - 1), u"عمر"_qs);
    QCOMPARE(form.entryBox.text(), QString());
    typeText(form.entryBox.lineEdit(), u"ليلى"_qs);
    pressEnter(form.entryBox.lineEdit());

    // The end waits for both: nothing typed is lost when the program ends.
    form.finishAppends();
    QCOMPARE(w.fileBytes(),
             windows1256Lines(TwentyNames) + outside + windows1256Lines({u"عمر"_qs, u"ليلى"_qs}));
    const QStringList added{u"من المحرر"_qs, u"عمر"_qs, u"ليلى"_qs};
    QCOMPARE(names::loadNames(w.namesFile()), TwentyNames + added);
    // Lets waiting events run, so that a late prompt would be caught by the check below.
    QTest::qWait(0);
    QVERIFY(w.messages.prompts.isEmpty());
}

void TestMainWindowEntry::namesKeptOutOfTheFileAreToldOnceBeforeTheEnd()
{
    MainWindowFixture w(windows1256Lines(TwentyNames));
    names::MainWindow &form = w.form();
    // An editor adds a name and another writer holds the file's lock: both
    // typed names wait for it on the appends' thread and give up.
    QFile file(w.namesFile());
    QVERIFY(file.open(QIODevice::Append));
    file.write(windows1256Lines({u"من المحرر"_qs}));
    file.flush();
    // A flock() lock belongs to the open file, not to the process, so it also holds off an append
    // in this same program that opens the file anew. It lasts until file is closed at the end of
    // the test, after finishAppends() has returned.
    QCOMPARE(::flock(file.handle(), LOCK_EX | LOCK_NB), 0);
    const QByteArray before = w.fileBytes();
    openEntryAndType(form, u"عمر"_qs);
    pressEnter(form.entryBox.lineEdit());
    typeText(form.entryBox.lineEdit(), u"ليلى"_qs);
    pressEnter(form.entryBox.lineEdit());

    // The end lets no event in after this: each failure is told here.
    form.finishAppends();
    const QString notSaved = QStringLiteral("تعذّر حفظ الاسم في الملف، لكنه أضيف إلى قائمة السحب.");
    // Two failed names give two prompts, even though the text is the same: they are not merged
    // into one.
    QCOMPARE(w.messages.prompts, (QStringList{notSaved, notSaved}));
    QCOMPARE(w.messages.parents, (QList<QWidget *>{&form, &form}));
    QCOMPARE(w.fileBytes(), before);
    // The results' own way back through the events tells nothing again.
    QCoreApplication::processEvents();
    QCOMPARE(w.messages.prompts.size(), 2);
}

#include "tst_main_window_entry.moc"
