// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Both windows holding witnessed draws: the line goes up with a commitment row
// and shows the number the record gave it; a draw with the hall's value
// missing, or holding a character that cannot be seen, asks for it and does
// not start; a name typed (names) or a maximum retyped (number) after the line
// went up withdraws it and puts up a new one; the maximum stays as the draw
// was bound to it; a commitment that cannot be written starts no draw; the
// end withdraws a commitment no draw followed; another program's row between
// a commitment and its draw leaves the record whole; in an evening of
// prizes, each commitment binds who is out and how many winners its draw
// gives, and a number of them changed or a new evening puts up a new one.
#include "app/witness_line.h"
#include "names/draw_window.h"
#include "names/evening_load.h"
#include "names/main_window.h"
#include "number/number_window.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "record/draw_verify.h"
#include "record/evening.h"
#include "record/record_append.h"
#include "tests/names/main_window_fixture.h"
#include "tests/number/number_window_parts.h"
#include "tests/support/gui_input.h"
#include "tests/support/record_file.h"
#include "toolkit/form_ref.h"
#include "toolkit/program_end.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <sys/file.h>

#include <algorithm>
#include <optional>

namespace {

const QString LineRole = QStringLiteral("سطر السحب بشاهد");

// The witnessed line as those who listen to the window read it: the label
// that the line's description names, read by its name.
QString lineOf(QWidget *window)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->accessibleDescription() == LineRole) {
            return w->accessibleName();
        }
    }
    return {};
}

// The draw number the line shows, 0 while the record has given it none.
quint64 shownDraw(QWidget *window)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^السحب (\\d+) ")).match(lineOf(window));
    return m.hasMatch() ? m.captured(1).toULongLong() : 0;
}

QLineEdit *valueBox(QWidget *window)
{
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (edit->accessibleName() == QStringLiteral("قيمة القاعة")) {
            return edit;
        }
    }
    return nullptr;
}

// The first 16 hex digits of the fingerprint of the names, by the toolkit's
// own SHA-256 of each name's UTF-8 followed by LF.
QString fingerprint(const QStringList &names)
{
    QByteArray utf8;
    for (const QString &name : names) {
        utf8 += name.toUtf8() + '\n';
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(16));
}

QByteArray recordOf(record::DrawRecorder &recorder)
{
    recorder.flush();
    QFile file(recorder.path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<record::DrawRow> rowsOf(record::DrawRecorder &recorder)
{
    return testsupport::rowsOf(recordOf(recorder));
}

// The rows as kind, draw number and what the row is about, to compare at a glance.
QStringList summaryOf(const QList<record::DrawRow> &rows)
{
    QStringList summary;
    for (const record::DrawRow &row : rows) {
        const QString kind = row.kind.isEmpty() ? QStringLiteral("draw") : row.kind;
        const QString about = row.kind == QLatin1String(record::WithdrawnKind) ? row.result
                              : row.program == QLatin1String("names")          ? row.entries
                                                                               : row.maximumText;
        summary.append(QStringLiteral("%1 %2 %3").arg(kind, row.draw, about));
    }
    return summary;
}

// The seed that the row's secret, the hall's value, what the draw is bound
// to and the draw's number give.
QString seedOf(const record::DrawRow &row, const QString &witness, const QString &binding)
{
    return QString::fromLatin1(
        record::witnessedDrawSeed(row.secret, witness, binding, row.draw.toULongLong()).toHex());
}

values::PackedTexts packed(const QStringList &names)
{
    values::PackedTexts list;
    for (const QString &name : names) {
        list.append(name);
    }
    return list;
}

// The names window holding witnessed draws over a names file of the names
// given, loaded and in sight.
struct WitnessedNames
{
    bool load(const QStringList &names)
    {
        QFile file(parts.namesFile());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(testsupport::windows1256Lines(names)) < 0) {
            return false;
        }
        file.close();
        parts.witnessed = &seeds;
        form.emplace(parts.services());
        form->blinkTimer.setEnabled(false);
        form->load();
        return QTest::qWaitForWindowExposed(&*form);
    }

    // The same window holding an evening of prizes, from the record.
    bool loadEvening(const QStringList &names)
    {
        evening.emplace(parts.recorder.path());
        parts.evening = &*evening;
        return load(names);
    }

    // Once the line shows its number, types the hall's value and presses
    // Enter in its box; the draw window is let run to its end.
    bool drawWith(const QString &value)
    {
        QLineEdit *box = valueBox(&*form);
        if (!box || !QTest::qWaitFor([this] { return shownDraw(&*form) > 0; })) {
            return false;
        }
        box->setText(value);
        QTest::keyClick(box, Qt::Key_Return);
        names::DrawWindow *draw = toolkit::loadedForm<names::DrawWindow>();
        if (!draw) {
            return false;
        }
        draw->armTimer.fire();
        draw->closeTimer.fire();
        return QTest::qWaitFor([this] { return form->isVisible(); });
    }

    void typeName(const QString &name)
    {
        if (!form->entryBox.isVisible()) {
            form->entryToggle.click();
        }
        form->entryBox.setFocus();
        testsupport::typeText(form->entryBox.lineEdit(), name);
        testsupport::pressEnter(form->entryBox.lineEdit());
    }

    testsupport::MainWindowParts parts;
    record::WitnessedSeedSource seeds;
    std::optional<names::EveningLoad> evening;
    std::optional<names::MainWindow> form;
};

QLineEdit *countBox(QWidget *window)
{
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (edit->accessibleName() == QStringLiteral("عدد الفائزين")) {
            return edit;
        }
    }
    return nullptr;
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

struct WitnessedNumber
{
    WitnessedNumber()
    {
        parts.witnessed = &seeds;
        form.emplace(parts.services());
        form->load();
        form->showForm();
        form->activateWindow();
        exposed = QTest::qWaitForWindowActive(&*form);
    }

    // Types the maximum and confirms it with Enter.
    void typeMaximum(const QString &maximum)
    {
        form->maximumBox.setFocus();
        form->maximumBox.lineEdit()->selectAll();
        testsupport::typeText(form->maximumBox.lineEdit(), maximum);
        testsupport::pressEnter(form->maximumBox.lineEdit());
    }

    void tickToTheEnd()
    {
        while (form->tickTimer.isEnabled()) {
            form->tickTimer.fire();
        }
    }

    testsupport::NumberWindowParts parts;
    record::WitnessedSeedSource seeds;
    std::optional<number::NumberWindow> form;
    bool exposed = false;
};

} // namespace

class TestWitnessedWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        toolkit::setEndSequence([](int) {});
    }
    void namesLineShowsTheRecordsNumberAndAsksForTheHallsValue();
    void aNameTypedAfterTheLineWentUpWithdrawsItAndPutsUpANewOne();
    void namesTypedWhileTheCommitmentIsWrittenWithdrawItOnceWritten();
    void theHallsValueAsItIsHeard_data();
    void theHallsValueAsItIsHeard();
    void numberLineGoesUpForTheMaximumTyped();
    void theMaximumCannotChangeBetweenTheClickAndTheResult();
    void aCommitmentThatCannotBeWrittenStartsNoDraw();
    void theEndWithdrawsACommitmentNoDrawFollowed();
    void anotherProgramsRowBetweenCommitmentAndDraw();
    void anEveningsCommitmentBindsWhoIsOutAndHowManyWin();
    void namesTakesAPastedValueAsSeenAndItsRecordHolds();
    void numberTakesPastedCellsAsSeenAndItsRecordHolds();
};

void TestWitnessedWindows::namesLineShowsTheRecordsNumberAndAsksForTheHallsValue()
{
    WitnessedNames window;
    QVERIFY(window.load({QStringLiteral("علي"), QStringLiteral("سارة")}));
    names::MainWindow &form = *window.form;
    // The record holds the commitment before the line shows its number.
    QTRY_COMPARE(shownDraw(&form), quint64(1));
    const QString before = lineOf(&form);
    QVERIFY2(before.contains(record::shownCommitment(window.seeds.commitment())),
             qPrintable(before));
    QVERIFY(before.contains(QStringLiteral("السحب 1 — 2 اسمًا")));
    const QList<record::DrawRow> rows = rowsOf(window.parts.recorder);
    QCOMPARE(summaryOf(rows), QStringList{QStringLiteral("commitment 1 2")});
    QCOMPARE(rows[0].commitment, window.seeds.commitment());

    form.drawButton.click();
    QCOMPARE(window.parts.messages.prompts, QStringList{app::AskForTheHallsValue});
    QVERIFY(!toolkit::loadedForm<names::DrawWindow>());

    QVERIFY(window.drawWith(QStringLiteral("4711")));
    // The next draw: its own number and secret, an empty box, and under it
    // the value as hashed and the record's head after the draw.
    QTRY_COMPARE(shownDraw(&form), quint64(2));
    // The hash of the draw's line, as the next row chains to it.
    const QString head = rowsOf(window.parts.recorder).at(2).previous.left(16);
    QTRY_VERIFY2(lineOf(&form).contains(QStringLiteral("رأس السجل: السحب 1، ") + head),
                 qPrintable(lineOf(&form)));
    const QString after = lineOf(&form);
    QVERIFY(after.contains(QStringLiteral("قيمة القاعة للسحب 1: 4711")));
    QVERIFY(!after.contains(before.section(u'\n', 1, 1)));
    QVERIFY(valueBox(&form)->text().isEmpty());
    QCOMPARE(summaryOf(rowsOf(window.parts.recorder)),
             (QStringList{QStringLiteral("commitment 1 2"), QStringLiteral("draw 1 2"),
                          QStringLiteral("commitment 2 2")}));
}

// The operator, who may know the secret, hears the hall's value and adds a
// name to steer the draw: the commitment the hall saw is withdrawn in the
// record, a new one goes up for the longer list, and the value given for the
// old one is gone.
void TestWitnessedWindows::aNameTypedAfterTheLineWentUpWithdrawsItAndPutsUpANewOne()
{
    QStringList names{QStringLiteral("علي"), QStringLiteral("سارة")};
    WitnessedNames window;
    QVERIFY(window.load(names));
    names::MainWindow &form = *window.form;
    QTRY_COMPARE(shownDraw(&form), quint64(1));
    const QString firstCommitment = window.seeds.commitment();
    QVERIFY(lineOf(&form).contains(fingerprint(names)));
    valueBox(&form)->setText(QStringLiteral("4711"));

    names.append(QStringLiteral("ليلى"));
    window.typeName(names.last());
    QTRY_COMPARE(shownDraw(&form), quint64(2));
    const QString line = lineOf(&form);
    QVERIFY2(line.contains(QStringLiteral("السحب 2 — 3 اسمًا")), qPrintable(line));
    QVERIFY(line.contains(fingerprint(names)));
    QVERIFY(window.seeds.commitment() != firstCommitment);
    QVERIFY(line.contains(record::shownCommitment(window.seeds.commitment())));
    QVERIFY(valueBox(&form)->text().isEmpty());
    QList<record::DrawRow> rows = rowsOf(window.parts.recorder);
    QCOMPARE(summaryOf(rows),
             (QStringList{QStringLiteral("commitment 1 2"),
                          QStringLiteral("withdrawn 1 ") + record::ListChangedReason,
                          QStringLiteral("commitment 2 3")}));
    QCOMPARE(rows[1].commitment, firstCommitment);

    // The draw that follows is bound to the list the line shows now.
    QVERIFY(window.drawWith(QStringLiteral("4711")));
    rows = rowsOf(window.parts.recorder);
    QCOMPARE(rows.size(), 5);
    QCOMPARE(summaryOf(rows).at(3), QStringLiteral("draw 2 3"));
    QCOMPARE(rows[3].seed, seedOf(rows[3], QStringLiteral("4711"), rows[2].listSha256));
    // The end withdraws the commitment that went up after the last draw.
    form.finishWitnessedDraw();
    const values::PackedTexts list = packed(names);
    const record::VerifyReport report =
        record::verifyDrawRecord(recordOf(window.parts.recorder), "names", &list);
    QVERIFY2(report.status() == record::RecordHolds, qPrintable(report.lines.join(u'\n')));
}

// Names typed while the record's lock is held by another writer: the
// commitment that was on its way is withdrawn once the record has it, and
// the one that goes up then is for the list as it stands.
void TestWitnessedWindows::namesTypedWhileTheCommitmentIsWrittenWithdrawItOnceWritten()
{
    QStringList names{QStringLiteral("علي"), QStringLiteral("سارة")};
    WitnessedNames window;
    QFile record(window.parts.recorder.path());
    QVERIFY(record.open(QIODevice::WriteOnly));
    QCOMPARE(::flock(record.handle(), LOCK_EX | LOCK_NB), 0);
    QVERIFY(window.load(names));
    names::MainWindow &form = *window.form;
    QVERIFY2(lineOf(&form).contains(QStringLiteral("يُكتب في السجل")), qPrintable(lineOf(&form)));
    for (const QString &name : {QStringLiteral("ليلى"), QStringLiteral("عمر")}) {
        names.append(name);
        window.typeName(name);
    }
    // No draw starts on a commitment that the record does not hold yet.
    valueBox(&form)->setText(QStringLiteral("4711"));
    form.drawButton.click();
    QVERIFY(!toolkit::loadedForm<names::DrawWindow>());
    QCOMPARE(shownDraw(&form), quint64(0));

    QCOMPARE(::flock(record.handle(), LOCK_UN), 0);
    QTRY_COMPARE(shownDraw(&form), quint64(2));
    QVERIFY(lineOf(&form).contains(QStringLiteral("السحب 2 — 4 اسمًا")));
    QVERIFY(lineOf(&form).contains(fingerprint(names)));
    QCOMPARE(summaryOf(rowsOf(window.parts.recorder)),
             (QStringList{QStringLiteral("commitment 1 2"),
                          QStringLiteral("withdrawn 1 ") + record::ListChangedReason,
                          QStringLiteral("commitment 2 4")}));
}

void TestWitnessedWindows::theHallsValueAsItIsHeard_data()
{
    QTest::addColumn<QString>("typed");
    // Empty: refused, as holding a character that cannot be seen.
    QTest::addColumn<QString>("heard");

    QTest::newRow("zero width space") << QStringLiteral("47\u200B11") << QString();
    QTest::newRow("word joiner") << QStringLiteral("4711\u2060") << QString();
    QTest::newRow("zero width joiner") << QStringLiteral("\u200D4711") << QString();
    QTest::newRow("right-to-left mark") << QStringLiteral("47\u200F11") << QString();
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٤٧١١") << QStringLiteral("4711");
    QTest::newRow("Extended Arabic-Indic digits")
        << QStringLiteral("۴۷۱۱") << QStringLiteral("4711");
    QTest::newRow("spaces as heard") << QStringLiteral("  ٤٧  0815 ") << QStringLiteral("47 0815");
}

// The same value typed another way gives the same seed; a value that looks
// like another but holds a character nobody sees starts nothing.
void TestWitnessedWindows::theHallsValueAsItIsHeard()
{
    QFETCH(QString, typed);
    QFETCH(QString, heard);
    const QStringList names{QStringLiteral("علي"), QStringLiteral("سارة"), QStringLiteral("عمر")};
    WitnessedNames window;
    QVERIFY(window.load(names));
    names::MainWindow &form = *window.form;
    QTRY_COMPARE(shownDraw(&form), quint64(1));
    QLineEdit *box = valueBox(&form);
    box->setText(typed);
    form.drawButton.click();
    if (heard.isEmpty()) {
        QCOMPARE(window.parts.messages.prompts, QStringList{app::HallsValueHasHiddenMarks});
        QVERIFY(!toolkit::loadedForm<names::DrawWindow>());
        QCOMPARE(box->text(), typed);
        QCOMPARE(summaryOf(rowsOf(window.parts.recorder)),
                 QStringList{QStringLiteral("commitment 1 3")});
        return;
    }
    names::DrawWindow *draw = toolkit::loadedForm<names::DrawWindow>();
    QVERIFY(draw);
    draw->armTimer.fire();
    draw->closeTimer.fire();
    QTRY_VERIFY(form.isVisible());
    const QList<record::DrawRow> rows = rowsOf(window.parts.recorder);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1].witness, heard);
    QCOMPARE(rows[1].seed, seedOf(rows[1], heard, rows[0].listSha256));
    QTRY_VERIFY2(lineOf(&form).contains(QStringLiteral("قيمة القاعة للسحب 1: ") + heard),
                 qPrintable(lineOf(&form)));
}

// The maximum is typed, and bound, before the hall's value is asked for: the
// line goes up when it is confirmed and shows it; retyped, the commitment is
// withdrawn and a new one goes up.
void TestWitnessedWindows::numberLineGoesUpForTheMaximumTyped()
{
    WitnessedNumber window;
    QVERIFY(window.exposed);
    number::NumberWindow &form = *window.form;
    QCOMPARE(shownDraw(&form), quint64(0));
    // "اختر" with no line up puts it up, and draws nothing.
    form.maximumBox.setText(QStringLiteral("10"));
    valueBox(&form)->setText(QStringLiteral("4711"));
    form.chooseButton.click();
    QVERIFY(!form.tickTimer.isEnabled());
    QTRY_COMPARE(shownDraw(&form), quint64(1));
    QVERIFY2(lineOf(&form).contains(QStringLiteral("السحب 1 — الحد الأقصى 10")),
             qPrintable(lineOf(&form)));
    QVERIFY(valueBox(&form)->text().isEmpty());

    valueBox(&form)->setText(QStringLiteral("4711"));
    window.typeMaximum(QStringLiteral("010"));
    QVERIFY(!form.tickTimer.isEnabled());
    QTRY_COMPARE(shownDraw(&form), quint64(2));
    QVERIFY(lineOf(&form).contains(QStringLiteral("السحب 2 — الحد الأقصى 010")));
    QVERIFY(valueBox(&form)->text().isEmpty());
    // Leaving the box after retyping puts the next one up as Enter does.
    form.maximumBox.setFocus();
    form.maximumBox.lineEdit()->selectAll();
    testsupport::typeText(form.maximumBox.lineEdit(), QStringLiteral("12"));
    valueBox(&form)->setFocus();
    QTRY_COMPARE(shownDraw(&form), quint64(3));
    QCOMPARE(summaryOf(rowsOf(window.parts.recorder)),
             (QStringList{QStringLiteral("commitment 1 10"),
                          QStringLiteral("withdrawn 1 ") + record::MaximumChangedReason,
                          QStringLiteral("commitment 2 010"),
                          QStringLiteral("withdrawn 2 ") + record::MaximumChangedReason,
                          QStringLiteral("commitment 3 12")}));
    // The maximum confirmed as it stands: Enter chooses, and asks for the value.
    window.typeMaximum(QStringLiteral("12"));
    QCOMPARE(window.parts.messages.prompts, QStringList{app::AskForTheHallsValue});
    QCOMPARE(shownDraw(&form), quint64(3));
}

// A space after the maximum, or a zero before it, during the draw was
// another maximum bound at the last tick.
void TestWitnessedWindows::theMaximumCannotChangeBetweenTheClickAndTheResult()
{
    WitnessedNumber window;
    number::NumberWindow &form = *window.form;
    window.typeMaximum(QStringLiteral("10"));
    QTRY_COMPARE(shownDraw(&form), quint64(1));
    valueBox(&form)->setText(QStringLiteral("4711"));
    form.chooseButton.click();
    QVERIFY(form.tickTimer.isEnabled());
    form.tickTimer.fire();
    QLineEdit *maximum = form.maximumBox.lineEdit();
    maximum->setFocus();
    maximum->end(false);
    QTest::keyClicks(maximum, QStringLiteral(" 0"));
    maximum->home(false);
    QTest::keyClicks(maximum, QStringLiteral("0"));
    QTest::keyClick(maximum, Qt::Key_Delete);
    QCOMPARE(form.maximumBox.text(), QStringLiteral("10"));
    QVERIFY(!form.newButton.isEnabled());
    form.newButton.click();
    QCOMPARE(form.maximumBox.text(), QStringLiteral("10"));
    window.tickToTheEnd();

    const QList<record::DrawRow> rows = rowsOf(window.parts.recorder);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1].maximumText, QStringLiteral("10"));
    QCOMPARE(rows[1].seed, seedOf(rows[1], QStringLiteral("4711"), QStringLiteral("10")));
    QVERIFY(rows[1].result.toInt() >= 1 && rows[1].result.toInt() <= 10);
    // The result is on show: the maximum may change again.
    QVERIFY(form.newButton.isEnabled());
    QVERIFY(!maximum->isReadOnly());
    form.finishWitnessedDraw();
    const record::VerifyReport report =
        record::verifyDrawRecord(recordOf(window.parts.recorder), "number", nullptr);
    QVERIFY2(report.status() == record::RecordHolds, qPrintable(report.lines.join(u'\n')));
}

// The record cannot take the commitment (a folder stands where the file
// goes): the line says so and no draw starts; once it can, a click writes it.
void TestWitnessedWindows::aCommitmentThatCannotBeWrittenStartsNoDraw()
{
    WitnessedNames window;
    const QString path = window.parts.recorder.path();
    QVERIFY(QDir().mkdir(path));
    QVERIFY(window.load({QStringLiteral("علي"), QStringLiteral("سارة")}));
    names::MainWindow &form = *window.form;
    QTRY_VERIFY2(lineOf(&form).contains(QStringLiteral("تعذّرت كتابة الالتزام")),
                 qPrintable(lineOf(&form)));
    valueBox(&form)->setText(QStringLiteral("4711"));
    form.drawButton.click();
    QVERIFY(!toolkit::loadedForm<names::DrawWindow>());
    QTRY_VERIFY(lineOf(&form).contains(QStringLiteral("تعذّرت كتابة الالتزام")));

    QVERIFY(QDir().rmdir(path));
    form.drawButton.click();
    QVERIFY(!toolkit::loadedForm<names::DrawWindow>());
    QTRY_VERIFY(shownDraw(&form) > 0);
    QCOMPARE(summaryOf(rowsOf(window.parts.recorder)),
             QStringList{QStringLiteral("commitment %1 2").arg(shownDraw(&form))});
    QVERIFY(window.drawWith(QStringLiteral("4711")));
    QCOMPARE(rowsOf(window.parts.recorder).size(), 3);
}

// The program's end with the line up and nothing drawn on it: the record
// says that the commitment was given up.
void TestWitnessedWindows::theEndWithdrawsACommitmentNoDrawFollowed()
{
    WitnessedNames names;
    QVERIFY(names.load({QStringLiteral("علي"), QStringLiteral("سارة")}));
    QVERIFY(names.drawWith(QStringLiteral("4711")));
    names.form->finishWitnessedDraw();
    QCOMPARE(summaryOf(rowsOf(names.parts.recorder)),
             (QStringList{QStringLiteral("commitment 1 2"), QStringLiteral("draw 1 2"),
                          QStringLiteral("commitment 2 2"),
                          QStringLiteral("withdrawn 2 ") + record::ProgramEndedReason}));

    // number: the line went up for a maximum, and the program ends.
    WitnessedNumber number;
    number.typeMaximum(QStringLiteral("75"));
    number.form->finishWitnessedDraw();
    QCOMPARE(summaryOf(rowsOf(number.parts.recorder)),
             (QStringList{QStringLiteral("commitment 1 75"),
                          QStringLiteral("withdrawn 1 ") + record::ProgramEndedReason}));
}

// A number draw made by the other program while the names line is up takes
// the next number; the names draws keep their commitments' numbers, and the
// whole record holds.
void TestWitnessedWindows::anotherProgramsRowBetweenCommitmentAndDraw()
{
    const QStringList names{QStringLiteral("علي"), QStringLiteral("سارة"), QStringLiteral("عمر")};
    WitnessedNames window;
    QVERIFY(window.load(names));
    names::MainWindow &form = *window.form;
    QTRY_COMPARE(shownDraw(&form), quint64(1));
    record::SystemSeedSource system;
    const auto numberDraw = [&] {
        const record::DrawSeed seed = system.nextSeed();
        const quint64 k = record::decidingValue(seed.bytes);
        return record::appendDrawRow(
            window.parts.recorder.path(),
            record::numberRow(QDateTime::currentDateTime(), seed, k, QStringLiteral("10"), 10,
                              QString::number(record::numberFromDecidingValue(10, k))));
    };
    QVERIFY(numberDraw());
    QVERIFY(window.drawWith(QStringLiteral("4711")));
    QTRY_COMPARE(shownDraw(&form), quint64(3));
    QVERIFY(numberDraw());
    QVERIFY(window.drawWith(QStringLiteral("0815")));
    QTRY_COMPARE(shownDraw(&form), quint64(5));

    const QList<record::DrawRow> rows = rowsOf(window.parts.recorder);
    QCOMPARE(summaryOf(rows),
             (QStringList{QStringLiteral("commitment 1 3"), QStringLiteral("draw 2 10"),
                          QStringLiteral("draw 1 3"), QStringLiteral("commitment 3 3"),
                          QStringLiteral("draw 4 10"), QStringLiteral("draw 3 3"),
                          QStringLiteral("commitment 5 3")}));
    // The end withdraws the commitment that went up after the last draw.
    form.finishWitnessedDraw();
    const values::PackedTexts list = packed(names);
    const record::VerifyReport report =
        record::verifyDrawRecord(recordOf(window.parts.recorder), "names", &list);
    QVERIFY2(report.status() == record::RecordHolds, qPrintable(report.lines.join(u'\n')));
}

// A value copied from elsewhere (a spreadsheet's cell, a message) comes with
// a line end, which the box would show as a blank: the draw is bound to the
// value as seen, and the record of it holds, as --verify reads it.
void TestWitnessedWindows::namesTakesAPastedValueAsSeenAndItsRecordHolds()
{
    const QStringList names{QStringLiteral("علي"), QStringLiteral("سارة")};
    WitnessedNames window;
    QVERIFY(window.load(names));
    names::MainWindow &form = *window.form;
    QTRY_COMPARE(shownDraw(&form), quint64(1));
    QLineEdit *box = valueBox(&form);
    QVERIFY(box);
    testsupport::pasteText(box, QStringLiteral("4711\n"));
    QCOMPARE(box->text(), QStringLiteral("4711"));
    QTest::keyClick(box, Qt::Key_Return);
    names::DrawWindow *draw = toolkit::loadedForm<names::DrawWindow>();
    QVERIFY(draw);
    draw->armTimer.fire();
    draw->closeTimer.fire();
    QTRY_VERIFY(form.isVisible());

    form.finishWitnessedDraw();
    const QByteArray bytes = recordOf(window.parts.recorder);
    const values::PackedTexts list = packed(names);
    const record::VerifyReport report = record::verifyDrawRecord(bytes, "names", &list);
    QVERIFY2(report.status() == record::RecordHolds, qPrintable(report.lines.join(u'\n')));
    QCOMPARE(report.checked, 1);
    const QList<record::DrawRow> rows = rowsOf(window.parts.recorder);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[1].witness, QStringLiteral("4711"));
}

void TestWitnessedWindows::numberTakesPastedCellsAsSeenAndItsRecordHolds()
{
    WitnessedNumber window;
    number::NumberWindow &form = *window.form;
    testsupport::pasteText(form.maximumBox.lineEdit(), QStringLiteral("1000\n"));
    QLineEdit *box = valueBox(&form);
    QVERIFY(box);
    box->setFocus();
    QTRY_COMPARE(shownDraw(&form), quint64(1));
    testsupport::pasteText(box, QStringLiteral("4711\r\n"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(form.tickTimer.isEnabled());
    window.tickToTheEnd();
    form.finishWitnessedDraw();

    const QByteArray bytes = recordOf(window.parts.recorder);
    const record::VerifyReport report = record::verifyDrawRecord(bytes, "number", nullptr);
    QVERIFY2(report.status() == record::RecordHolds, qPrintable(report.lines.join(u'\n')));
    QCOMPARE(report.checked, 1);
    const QList<record::DrawRow> rows = rowsOf(window.parts.recorder);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[1].maximumText, QStringLiteral("1000"));
    QCOMPARE(rows[1].witness, QStringLiteral("4711"));
}

// An evening of two draws of two winners each, and a new evening between:
// each commitment says who is out of its draw and how many it gives, and a
// number of winners typed after the line went up, or a new evening, puts up
// another before the hall gives its value.
void TestWitnessedWindows::anEveningsCommitmentBindsWhoIsOutAndHowManyWin()
{
    const QStringList names{QStringLiteral("علي"), QStringLiteral("سارة"), QStringLiteral("عمر"),
                            QStringLiteral("ليلى"), QStringLiteral("علي")};
    WitnessedNames window;
    QVERIFY(window.loadEvening(names));
    names::MainWindow &form = *window.form;
    // The evening opens with the first commitment, in the same write.
    QTRY_COMPARE(shownDraw(&form), quint64(2));
    QVERIFY2(lineOf(&form).contains(QStringLiteral("عدد الفائزين 1")), qPrintable(lineOf(&form)));

    QLineEdit *count = countBox(&form);
    QVERIFY(count);
    count->setFocus();
    count->selectAll();
    testsupport::typeText(count, QStringLiteral("2"));
    testsupport::pressEnter(count);
    QTRY_COMPARE(shownDraw(&form), quint64(3));
    QVERIFY(lineOf(&form).contains(QStringLiteral("عدد الفائزين 2")));
    QVERIFY(window.drawWith(QStringLiteral("4711")));
    // The next commitment goes up with both winners out, the second علي too.
    QTRY_COMPARE(shownDraw(&form), quint64(4));
    QList<record::DrawRow> rows = rowsOf(window.parts.recorder);
    QCOMPARE(summaryOf(rows),
             (QStringList{QStringLiteral("evening 1 "), QStringLiteral("commitment 2 5"),
                          QStringLiteral("withdrawn 2 ") + record::WinnersChangedReason,
                          QStringLiteral("commitment 3 5"), QStringLiteral("draw 3 5"),
                          QStringLiteral("draw 3 5"), QStringLiteral("commitment 4 5")}));
    for (const int i : {1, 3, 4, 5, 6}) {
        QCOMPARE(rows[i].evening, QStringLiteral("1"));
    }
    QCOMPARE(rows[3].place, QStringLiteral("2"));
    QCOMPARE(rows[3].out, QString());
    QCOMPARE(rows[4].out, rows[3].out);
    QList<qsizetype> out = *record::readOutText(rows[5].out);
    out += record::entriesWithText(packed(names), names.size(), rows[5].result);
    std::sort(out.begin(), out.end());
    QCOMPARE(rows[6].out, record::outText(out));
    QVERIFY(lineOf(&form).contains(
        QStringLiteral("خارج السحب %1").arg(record::readOutText(rows[6].out)->size())));

    // The last winner absent: the commitment up stays, as who is out does.
    window.parts.messages.answers = {true};
    QTest::mouseClick(button(&form, QStringLiteral("غائب")), Qt::LeftButton);
    rows = rowsOf(window.parts.recorder);
    QCOMPARE(summaryOf(rows).mid(7), QStringList{QStringLiteral("absent 3 ")});
    QCOMPARE(shownDraw(&form), quint64(4));

    // A new evening, confirmed: its opening row, then the commitment up is
    // withdrawn and one goes up in the new evening, with nobody out.
    window.parts.messages.answers = {true};
    QTest::mouseClick(button(&form, QStringLiteral("أمسية جديدة")), Qt::LeftButton);
    QTRY_COMPARE(shownDraw(&form), quint64(6));
    rows = rowsOf(window.parts.recorder);
    QCOMPARE(summaryOf(rows).mid(8),
             (QStringList{QStringLiteral("evening 5 "),
                          QStringLiteral("withdrawn 4 ") + record::EveningChangedReason,
                          QStringLiteral("commitment 6 5")}));
    QCOMPARE(rows[10].evening, QStringLiteral("5"));
    QCOMPARE(rows[10].out, QString());
    QVERIFY(window.drawWith(QStringLiteral("٤٧١١")));
    form.finishWitnessedDraw();
    rows = rowsOf(window.parts.recorder);
    QCOMPARE(summaryOf(rows).mid(11, 2),
             (QStringList{QStringLiteral("draw 6 5"), QStringLiteral("draw 6 5")}));
    QCOMPARE(rows[11].witness, QStringLiteral("4711"));

    const values::PackedTexts list = packed(names);
    const record::VerifyReport report =
        record::verifyDrawRecord(recordOf(window.parts.recorder), "names", &list);
    QVERIFY2(report.status() == record::RecordHolds, qPrintable(report.lines.join(u'\n')));
}

QTEST_MAIN(TestWitnessedWindows)
#include "tst_witnessed_windows.moc"
