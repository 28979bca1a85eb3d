// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The main window holding an evening of prizes, driven as the operator
// drives it: the winners leave the draw and stand on screen, several in one
// draw under their prize, a winner marked absent and a new evening each once
// confirmed, a draw that cannot start says why, and a restart goes on with
// the evening the record holds. Controls are found by what a screen reader
// calls them.
#include "names/draw_window.h"
#include "names/evening_load.h"
#include "names/main_window.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "record/draw_verify.h"
#include "record/list_fingerprint.h"
#include "tests/names/main_window_fixture.h"
#include "tests/names/sound_test_main.h"
#include "tests/support/fixed_seeds.h"
#include "tests/support/gui_input.h"
#include "toolkit/form_ref.h"
#include "toolkit/list/list_model.h"
#include "toolkit/program_end.h"

#include "tests/support/listed_draws.h"
#include "tests/support/record_file.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <optional>

namespace {

using testsupport::rowsOf;

using testsupport::packed;

// Runs the names window over a folder of its own and compares what it shows with what it writes to
// the record. EveningWindow carries a scenario: load writes the names file and opens the window,
// ask fills both boxes, draw plays one draw to its end, and restart builds a new window over the
// same folder. The tests then read labels, list marks, messages and record rows. Controls are
// looked up by their Arabic accessible names or captions, so a change of those texts in the window
// must be made in the constants here as well.
const QStringList Five = {QStringLiteral("علي"), QStringLiteral("فاطمة الزهراء"),
                          QStringLiteral("سارة"), QStringLiteral("عمر"), QStringLiteral("ليلى")};
const QString CountName = QStringLiteral("عدد الفائزين");
const QString PrizeName = QStringLiteral("الجائزة");
const QString WinnersName = QStringLiteral("الفائزون في هذه الأمسية");
const QString Absent = QStringLiteral("غائب");
const QString NewEvening = QStringLiteral("أمسية جديدة");
// Compared as the beginning or a part of the message, so the window may say more after it.
const QString NoNameLeft = QStringLiteral("لم يبقَ في السحب أي اسم");

// Searches the window's descendants at any depth, hidden ones included, and returns the first
// match or null. The test without an evening relies on the null to show that a control does not
// exist at all.
QWidget *named(QWidget *window, const QString &name)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->accessibleName() == name) {
            return w;
        }
    }
    return nullptr;
}

// The accessible name may sit on the line edit itself or on a widget around it. In the second case
// the edit inside is returned, since that is what takes text and focus; an unknown name gives
// null.
QLineEdit *box(QWidget *window, const QString &name)
{
    QWidget *w = named(window, name);
    auto *edit = qobject_cast<QLineEdit *>(w);
    return edit || !w ? edit : w->findChild<QLineEdit *>();
}

QPushButton *button(QWidget *window, const QString &caption)
{
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

// The winners so far, as those who listen hear them.
QStringList winnersSoFar(QWidget *window)
{
    // A missing label and the text for "nobody yet" both give an empty list. Otherwise there is
    // one entry a line, and prize headings count as lines: one prize with three winners gives
    // four.
    QWidget *label = named(window, WinnersName);
    if (!label || label->accessibleDescription() == QStringLiteral("لا أحد بعد")) {
        return {};
    }
    return label->accessibleDescription().split(u'\n');
}

// The label that stands above the congratulation line with the draw's prize.
QLabel *prizeLine(QWidget *window)
{
    // The label is known by how its text begins, so it cannot be found before a prize has been
    // shown. Once it has, it is found even while hidden, which lets a test ask whether it is
    // visible.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("الجائزة: "))) {
            return label;
        }
    }
    return nullptr;
}

// A names window for an evening of prizes, in a folder of its own, over the
// names given; its record read at start as the program reads it.
struct EveningWindow
{
    bool load(const QStringList &names = Five)
    {
        // The names are written in Windows-1256, and the file is closed before the window starts,
        // so that the window reads all of them and not what had left the buffer. Anything a test
        // wants different in parts or seeds has to be set before this call.
        QFile file(parts.namesFile());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(testsupport::windows1256Lines(names)) < 0) {
            return false;
        }
        file.close();
        return start(parts.recorder);
    }

    // The program started again over the same folder: a record writer of
    // its own, as a new run has.
    bool restart()
    {
        // The order matters. The flush puts the last rows into the file that is about to be read
        // again, and the old window goes before the recorder and the evening it was given are
        // replaced.
        parts.recorder.flush();
        form.reset();
        again.emplace(parts.recorder.path());
        return start(*again);
    }

    // A whole draw, its timers fired at once; false when none started.
    bool draw()
    {
        form->drawButton.click();
        names::DrawWindow *window = toolkit::loadedForm<names::DrawWindow>();
        // No draw window means the draw was refused; the test can then look at the messages for
        // the reason.
        if (!window) {
            return false;
        }
        // The two timers are fired by hand in the order a draw goes through them, so no real
        // waiting is needed. The draw counts as over when the main window is visible again; if
        // that does not happen in time, the result is false.
        window->armTimer.fire();
        window->closeTimer.fire();
        return QTest::qWaitFor([this] { return form->isVisible(); });
    }

    void ask(const QString &count, const QString &prize = {})
    {
        // Both boxes are written each time, so leaving out the prize empties the one from the draw
        // before. The boxes exist once the window is loaded with an evening.
        box(&*form, CountName)->setText(count);
        box(&*form, PrizeName)->setText(prize);
    }

    QStringList shownWinners() const { return form->winnerLabel.caption().split(u'\n'); }

    QByteArray recordBytes()
    {
        // After a restart the second recorder is the one in use. It is flushed first, so the bytes
        // hold the rows of draws just made; a file that cannot be opened gives empty bytes.
        record::DrawRecorder &recorder = again ? *again : parts.recorder;
        recorder.flush();
        QFile file(recorder.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QList<record::DrawRow> rows() { return rowsOf(recordBytes()); }

    // Members are destroyed from the last to the first, so the window goes before the recorder,
    // the evening and the parts it works with. Keep it below them.
    testsupport::MainWindowParts parts;
    std::optional<names::EveningLoad> evening;
    std::optional<record::DrawRecorder> again;
    std::optional<names::MainWindow> form;
    // Set for a window whose draws take their seeds from elsewhere.
    record::DrawSeedSource *seeds = nullptr;

private:
    bool start(record::DrawRecorder &recorder)
    {
        // Reading the record comes first, and the evening must be set in parts before services()
        // is called, which is where the window gets it from.
        evening.emplace(recorder.path());
        parts.evening = &*evening;
        const names::MainWindowServices s = parts.services();
        // The services are passed on with two places exchanged: the seed source when a test has
        // set its own, and the recorder of this run. The values are given by position, so their
        // order has to follow MainWindowServices.
        form.emplace(names::MainWindowServices{
            s.folder, s.installFolder, s.random, s.launcher, s.messages, s.sound, s.namesLoad,
            seeds ? *seeds : s.seeds, recorder, s.witnessed, s.evening});
        // Switched off before loading, so that no blink falls between the steps of a test.
        form->blinkTimer.setEnabled(false);
        form->load();
        return QTest::qWaitForWindowExposed(&*form);
    }
};

QList<QByteArray> seeds(int count)
{
    QList<QByteArray> all;
    for (int i = 0; i < count; ++i) {
        // Numbers from 100 on: seeds(5) gives 100 to 104. Fixed seeds make the same names win in
        // each run, and their source counts how many were taken.
        all.append(testsupport::FixedSeeds::seedNumbered(100 + i));
    }
    return all;
}

} // namespace

class TestEveningWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each of its data rows. The end sequence is
    // replaced by one that does nothing, so an end of the program cannot take the test process
    // with it.
    void init()
    {
        toolkit::setEndSequence([](int) {});
    }
    void withoutAnEveningTheWindowHasNoneOfItsControls();
    void winnersLeaveTheDrawAndStandOnScreen();
    void severalWinnersOfOneDrawStandUnderTheirPrize();
    void aDrawThatCannotStartSaysWhy_data();
    void aDrawThatCannotStartSaysWhy();
    void theLastWinnerIsMarkedAbsentOnceConfirmed();
    void aNewEveningConfirmedPutsEveryoneBackIn();
    void aRestartGoesOnWithTheEveningOfTheRecord();
    void aTypedNameThatHasWonIsMarkedAtOnce();
    void aPublicSeedEveningIsBoundToItsList();
    void aRecordThatCannotBeReadIsTold();
    void theEveningsControlsFollowTheDrawButtonInTheTabOrder();
};

void TestEveningWindow::withoutAnEveningTheWindowHasNoneOfItsControls()
{
    // This fixture sets up a window without an evening. The controls must be missing, not merely
    // hidden, because the lookups would find hidden ones too.
    testsupport::MainWindowFixture w(testsupport::windows1256Lines(Five));
    for (const QString &name : {CountName, PrizeName, WinnersName}) {
        QVERIFY2(!named(&w.form(), name), qPrintable(name));
    }
    QVERIFY(!button(&w.form(), Absent));
    QVERIFY(!button(&w.form(), NewEvening));
}

void TestEveningWindow::winnersLeaveTheDrawAndStandOnScreen()
{
    EveningWindow w;
    w.parts.seeds.setSeeds(seeds(5));
    QVERIFY(w.load({QStringLiteral("علي"), QStringLiteral("سارة"), QStringLiteral("عمر")}));
    // The count box starts at 1, which is why tests may draw without filling it in first.
    QCOMPARE(box(&*w.form, CountName)->text(), QStringLiteral("1"));
    QVERIFY(winnersSoFar(&*w.form).isEmpty());
    QVERIFY(!button(&*w.form, Absent)->isEnabled());
    QStringList winners;
    for (int draw = 1; draw <= 3; ++draw) {
        QVERIFY(w.draw());
        const QString winner = w.form->winnerLabel.caption();
        QVERIFY2(!winners.contains(winner), qPrintable(winner));
        winners.append(winner);
        QStringList listed;
        // The expected list is built up from the winners seen: after the second draw it is "1."
        // with the first name and "2." with the second.
        for (int i = 0; i < winners.size(); ++i) {
            listed.append(QStringLiteral("%1. %2").arg(i + 1).arg(winners[i]));
        }
        QCOMPARE(winnersSoFar(&*w.form), listed);
        for (qsizetype i = 0; i < w.form->namesList.count(); ++i) {
            // Compared for each entry in both directions: winners must be marked and the others
            // must not. The three names differ, so a comparison by text is enough.
            QCOMPARE(w.form->namesList.isMarked(i), winners.contains(w.form->namesList.item(i)));
        }
    }
    QCOMPARE(w.parts.seeds.taken(), 3);
    // The fourth draw finds nobody left: it says so and starts nothing.
    w.form->drawButton.click();
    QVERIFY(!toolkit::loadedForm<names::DrawWindow>());
    // Five seeds were supplied and three used. The refused draw must not take a fourth, or the
    // seeds would no longer match the draws.
    QCOMPARE(w.parts.seeds.taken(), 3);
    QCOMPARE(w.parts.messages.prompts.size(), 1);
    QVERIFY(w.parts.messages.prompts[0].startsWith(NoNameLeft));

    const QList<record::DrawRow> rows = w.rows();
    // One opening row and three winners. The record is then verified against the list as the
    // window holds it, and the report's lines are printed if it does not hold.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].kind, QLatin1String(record::OpeningKind));
    const values::PackedTexts list = w.form->namesList.model()->items();
    const record::VerifyReport report = record::verifyDrawRecord(w.recordBytes(), "names", &list);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
}

void TestEveningWindow::severalWinnersOfOneDrawStandUnderTheirPrize()
{
    EveningWindow w;
    QVERIFY(w.load());
    QVERIFY(!prizeLine(&*w.form));
    w.ask(QStringLiteral("3"), QStringLiteral("دراجة"));
    QVERIFY(w.draw());
    // One draw window, then all three at once, each on its own row.
    QCOMPARE(w.parts.seeds.taken(), 1);
    const QStringList shown = w.shownWinners();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()).size(), 3);
    // Three names on three rows have two line breaks between them, in the label's own text as
    // well.
    QCOMPARE(w.form->winnerLabel.label()->text().count(u'\n'), 2);
    QLabel *prize = prizeLine(&*w.form);
    QVERIFY(prize && prize->isVisible());
    QCOMPARE(prize->text(), QStringLiteral("الجائزة: دراجة"));
    // Above the congratulation line, which stands above the winners.
    QVERIFY(prize->geometry().bottom() <= w.form->congratulationLine.widget()->geometry().top());
    QVERIFY(w.form->congratulationLine.widget()->geometry().bottom() <=
            w.form->winnerLabel.widget()->geometry().top());
    // One heading for the prize and then the three winners, in the order in which the window shows
    // them.
    QCOMPARE(winnersSoFar(&*w.form), (QStringList{QStringLiteral("دراجة:"), "1. " + shown[0],
                                                  "2. " + shown[1], "3. " + shown[2]}));

    const QList<record::DrawRow> rows = w.rows();
    QCOMPARE(rows.size(), 4);
    for (int place = 1; place <= 3; ++place) {
        // Row 0 is the opening, so the row index equals the place, while the shown names count
        // from 0. The shared draw number ties the three rows together as one draw.
        QCOMPARE(rows[place].result, shown[place - 1]);
        QCOMPARE(rows[place].place, QString::number(place));
        QCOMPARE(rows[place].prize, QStringLiteral("دراجة"));
        QCOMPARE(rows[place].draw, rows[1].draw);
    }
    // A draw without a prize takes the prize line away.
    w.ask(QStringLiteral("1"));
    QVERIFY(w.draw());
    // The label is still found by its text, so it was hidden and neither removed nor emptied.
    QVERIFY(!prizeLine(&*w.form)->isVisible());
}

void TestEveningWindow::aDrawThatCannotStartSaysWhy_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("drawsBefore");
    QTest::addColumn<QString>("told");
    // Five names less three draws of one leave two, the number the message must give. The row
    // below makes no draw first, so there all five are still in.
    QTest::newRow("more than are left") << "3" << 3 << "بقي في السحب 2 من الأسماء فقط";
    QTest::newRow("more than the list") << "6" << 0 << "بقي في السحب 5 من الأسماء فقط";
    // Eleven is also more than the five names, yet the message expected is the one about the range
    // from 1 to 10: the count is judged before the names are.
    QTest::newRow("more than one draw gives") << "11" << 0 << "«عدد الفائزين» عددًا من 1 إلى 10";
    QTest::newRow("none") << "0" << 0 << "«عدد الفائزين» عددًا من 1 إلى 10";
    QTest::newRow("not a number") << "كل" << 0 << "«عدد الفائزين» عددًا من 1 إلى 10";
    QTest::newRow("nobody left") << "1" << 5 << NoNameLeft;
}

void TestEveningWindow::aDrawThatCannotStartSaysWhy()
{
    QFETCH(QString, count);
    QFETCH(int, drawsBefore);
    QFETCH(QString, told);
    EveningWindow w;
    w.parts.seeds.setSeeds(seeds(5));
    QVERIFY(w.load());
    for (int i = 0; i < drawsBefore; ++i) {
        QVERIFY(w.draw());
    }
    // Read before the refused click, so that the comparison below can show the last winner still
    // standing on screen.
    const QString winner = w.form->winnerLabel.caption();
    w.ask(count);
    w.form->drawButton.click();
    QVERIFY(!toolkit::loadedForm<names::DrawWindow>());
    QCOMPARE(w.parts.seeds.taken(), drawsBefore);
    QCOMPARE(w.parts.messages.prompts.size(), 1);
    QVERIFY2(w.parts.messages.prompts[0].contains(told), qPrintable(w.parts.messages.prompts[0]));
    QCOMPARE(w.form->winnerLabel.caption(), winner);
    // Without an earlier draw the record has no rows, since a refused draw opens no evening.
    // Otherwise there is the opening and one row a draw: three draws make four rows.
    QCOMPARE(w.rows().size(), drawsBefore == 0 ? 0 : drawsBefore + 1);
}

void TestEveningWindow::theLastWinnerIsMarkedAbsentOnceConfirmed()
{
    EveningWindow w;
    QVERIFY(w.load());
    w.ask(QStringLiteral("2"));
    QVERIFY(w.draw());
    const QStringList shown = w.shownWinners();
    QPushButton *absent = button(&*w.form, Absent);
    QVERIFY(absent->isEnabled());

    // The operator declines first. The question names the second of the two winners, and
    // afterwards the button is still enabled and the record still has its three rows.
    w.parts.messages.answers = {false};
    QTest::mouseClick(absent, Qt::LeftButton);
    QCOMPARE(w.parts.messages.questions.size(), 1);
    QVERIFY(w.parts.messages.questions[0].contains(shown[1]));
    QVERIFY(absent->isEnabled());
    QCOMPARE(w.rows().size(), 3);

    w.parts.messages.answers = {true};
    QTest::mouseClick(absent, Qt::LeftButton);
    QCOMPARE(w.parts.messages.questions.size(), 2);
    QVERIFY(!absent->isEnabled());
    QCOMPARE(winnersSoFar(&*w.form).last(), "2. " + shown[1] + QStringLiteral(" (غائب)"));
    // Confirming adds a fourth row, the absence, with the draw number of the winner it belongs to,
    // and the button is disabled because that winner cannot be marked twice.
    const QList<record::DrawRow> rows = w.rows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[3].kind, QLatin1String(record::AbsentKind));
    QCOMPARE(rows[3].result, shown[1]);
    QCOMPARE(rows[3].draw, rows[2].draw);
    // Out all the same: the next draw goes on among the three left.
    w.ask(QStringLiteral("3"));
    QVERIFY(w.draw());
    const QStringList next = w.shownWinners();
    // The five names less the two winners must be exactly the three drawn now. Had absence put the
    // second winner back in, the two sets could differ.
    QCOMPARE(QSet<QString>(Five.cbegin(), Five.cend()) -
                 QSet<QString>(shown.cbegin(), shown.cend()),
             QSet<QString>(next.cbegin(), next.cend()));
}

void TestEveningWindow::aNewEveningConfirmedPutsEveryoneBackIn()
{
    EveningWindow w;
    QVERIFY(w.load());
    w.ask(QStringLiteral("5"));
    QVERIFY(w.draw());
    QPushButton *newEvening = button(&*w.form, NewEvening);

    // A declined question must change nothing: five winners are still listed, and the record keeps
    // its six rows, the opening and the five.
    w.parts.messages.answers = {false};
    QTest::mouseClick(newEvening, Qt::LeftButton);
    QCOMPARE(w.parts.messages.questions.size(), 1);
    QCOMPARE(winnersSoFar(&*w.form).size(), 5);
    QCOMPARE(w.rows().size(), 6);

    w.parts.messages.answers = {true};
    QTest::mouseClick(newEvening, Qt::LeftButton);
    QVERIFY(winnersSoFar(&*w.form).isEmpty());
    for (qsizetype i = 0; i < w.form->namesList.count(); ++i) {
        QVERIFY(!w.form->namesList.isMarked(i));
    }
    // Opened in the record at once, before any draw of it.
    QList<record::DrawRow> rows = w.rows();
    QCOMPARE(rows.size(), 7);
    QCOMPARE(rows[6].kind, QLatin1String(record::OpeningKind));
    // The second opening has to carry another evening number, or the winners of the first evening
    // would count as out in the second.
    QVERIFY(rows[6].evening != rows[0].evening);

    w.ask(QStringLiteral("1"));
    QVERIFY(w.draw());
    // Read again, because the rows taken earlier are a copy. The draw adds a single row, under the
    // evening opened by the button, and its column of names out is empty since nobody has won
    // there yet.
    rows = w.rows();
    QCOMPARE(rows.size(), 8);
    QCOMPARE(rows[7].evening, rows[6].evening);
    QCOMPARE(rows[7].out, QString());
}

void TestEveningWindow::aRestartGoesOnWithTheEveningOfTheRecord()
{
    EveningWindow w;
    w.parts.seeds.setSeeds(seeds(5));
    QVERIFY(w.load());
    QVERIFY(w.draw());
    w.ask(QStringLiteral("2"), QStringLiteral("كتاب"));
    QVERIFY(w.draw());
    const QStringList before = winnersSoFar(&*w.form);
    // Four lines for three winners: the first without a prize, then the heading and the two who
    // won it.
    QCOMPARE(before.size(), 4);

    QVERIFY(w.restart());
    // The new window has nothing but the record to go by, so equal lines show that names, numbers
    // and prize headings all came back from the file.
    QCOMPARE(winnersSoFar(&*w.form), before);
    QStringList won;
    for (qsizetype i = 0; i < w.form->namesList.count(); ++i) {
        if (w.form->namesList.isMarked(i)) {
            won.append(w.form->namesList.item(i));
        }
    }
    QCOMPARE(won.size(), 3);
    // The last winner can still be marked absent after a restart.
    QVERIFY(button(&*w.form, Absent)->isEnabled());
    w.ask(QStringLiteral("2"));
    QVERIFY(w.draw());
    const QStringList shown = w.shownWinners();
    for (const QString &winner : shown) {
        QVERIFY2(!won.contains(winner), qPrintable(winner));
    }
    const QList<record::DrawRow> rows = w.rows();
    // The opening, one winner, two more, and two after the restart make six. Row 4 is the first
    // written after it: it has the old evening's number and an empty kind, so no second opening
    // was written.
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[4].evening, rows[0].evening);
    QCOMPARE(rows[4].kind, QString());
    const values::PackedTexts list = packed(Five);
    const record::VerifyReport report = record::verifyDrawRecord(w.recordBytes(), "names", &list);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
}

void TestEveningWindow::aTypedNameThatHasWonIsMarkedAtOnce()
{
    EveningWindow w;
    QVERIFY(w.load());
    QVERIFY(w.draw());
    const QString winner = w.form->winnerLabel.caption();
    w.form->entryToggle.click();
    w.form->entryBox.setFocus();
    for (const QString &typed : {QStringLiteral("نور"), winner}) {
        testsupport::typeText(w.form->entryBox.lineEdit(), typed);
        testsupport::pressEnter(w.form->entryBox.lineEdit());
    }
    // Five names and two typed make seven. The new name stands at index 5 and stays unmarked,
    // while the earlier winner at index 6 is marked with no draw in between.
    QCOMPARE(w.form->namesList.count(), 7);
    QVERIFY(!w.form->namesList.isMarked(5));
    QVERIFY(w.form->namesList.isMarked(6));
}

void TestEveningWindow::aPublicSeedEveningIsBoundToItsList()
{
    EveningWindow w;
    record::PublicSeedSource seeds(QStringLiteral("أرقام اليانصيب 7 12 31"));
    // Set before load, because the window gets its seed source when it is started and a later
    // change would not reach it.
    w.seeds = &seeds;
    QVERIFY(w.load());
    w.ask(QStringLiteral("2"));
    QVERIFY(w.draw());
    w.ask(QStringLiteral("1"));
    QVERIFY(w.draw());

    const QList<record::DrawRow> rows = w.rows();
    QCOMPARE(rows.size(), 4);
    const values::PackedTexts list = packed(Five);
    const QString fingerprint = record::listFingerprint(list, Five.size());
    // The opening row is skipped. In the winners' rows the seed is worked out anew from the public
    // text, the sequence number and the fingerprint of the list, so a seed that did not depend on
    // this list would fail here.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        QCOMPARE(rows[i].listSha256, fingerprint);
        const quint64 sequence = rows[i].sequence.toULongLong();
        QCOMPARE(rows[i].seed,
                 QString::fromLatin1(
                     record::publicDrawSeed(rows[i].publicSeed, sequence, fingerprint).toHex()));
    }
    // The sequence counts draws and not winners: the first draw gave two rows, so the third winner
    // has sequence 2.
    QCOMPARE(rows[3].sequence, QStringLiteral("2"));
    const record::VerifyReport report = record::verifyDrawRecord(w.recordBytes(), "names", &list);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
}

void TestEveningWindow::aRecordThatCannotBeReadIsTold()
{
    EveningWindow w;
    // A folder standing where the record file belongs cannot be read as a file. It has to be there
    // before the window loads, and loading must still succeed.
    QVERIFY(QDir(w.parts.dir.path()).mkdir(QStringLiteral("draws.csv")));
    QVERIFY(w.load());
    // The message may come after the window has been shown, so the test waits for it.
    QTRY_COMPARE(w.parts.messages.prompts.size(), 1);
    QVERIFY(w.parts.messages.prompts[0].contains(QStringLiteral("سجل السحوبات")));
}

void TestEveningWindow::theEveningsControlsFollowTheDrawButtonInTheTabOrder()
{
    EveningWindow w;
    QVERIFY(w.load());
    // Keyboard focus needs an active window, so this wait comes before the first Tab.
    QVERIFY(QTest::qWaitForWindowActive(&*w.form));
    w.form->drawButton.setFocus();
    QWidget *const expected[] = {box(&*w.form, CountName), box(&*w.form, PrizeName),
                                 // "غائب" takes no focus before a winner.
                                 button(&*w.form, NewEvening), w.form->namesList.widget()};
    for (QWidget *next : expected) {
        // The key goes to whichever widget has the focus now, so each step starts from where the
        // last one ended, and one control out of order fails at its own place.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

DRAW_SOUND_TEST_MAIN(TestEveningWindow)
#include "tst_evening_window.moc"
