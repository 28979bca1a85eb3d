// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Both windows holding witnessed draws: a draw with the hall's value missing
// asks for it and does not start; Enter in the value's box starts it, as the
// draw button does; each draw shows a new commitment after it; a pasted value
// goes in as it is seen.
#include "app/witness_line.h"
#include "names/draw_window.h"
#include "names/main_window.h"
#include "number/number_window.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "record/draw_verify.h"
#include "tests/names/main_window_fixture.h"
#include "tests/number/number_window_parts.h"
#include "tests/support/gui_input.h"
#include "toolkit/form_ref.h"
#include "toolkit/program_end.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <optional>

namespace {

// The controls of the witnessed line, found by their names for screen readers.
QWidget *byName(QWidget *window, const QString &name)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->accessibleName() == name) {
            return w;
        }
    }
    return nullptr;
}

QString lineOf(QWidget *window)
{
    QWidget *line = byName(window, QStringLiteral("سطر السحب بشاهد"));
    return line ? line->accessibleDescription() : QString();
}

QLineEdit *valueBox(QWidget *window)
{
    QWidget *box = byName(window, QStringLiteral("قيمة القاعة"));
    auto *edit = qobject_cast<QLineEdit *>(box);
    return edit || !box ? edit : box->findChild<QLineEdit *>();
}

// The first 16 hex digits of the fingerprint the line shows for the names,
// by the toolkit's own SHA-256 of each name's UTF-8 followed by LF.
QString shownFingerprint(const QStringList &names)
{
    QByteArray utf8;
    for (const QString &name : names) {
        utf8 += name.toUtf8() + '\n';
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(16));
}

// The record's bytes once the rows of the draws so far are written.
QByteArray recordOf(record::DrawRecorder &recorder)
{
    recorder.flush();
    QFile file(recorder.path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

    testsupport::MainWindowParts parts;
    record::WitnessedSeedSource seeds;
    std::optional<names::MainWindow> form;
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
    void namesAsksForTheHallsValue();
    void namesLineFollowsTypedNames();
    void numberAsksForTheHallsValue();
    void namesTakesAPastedValueAsSeenAndItsRecordHolds();
    void numberTakesPastedCellsAsSeenAndItsRecordHolds();
};

void TestWitnessedWindows::namesAsksForTheHallsValue()
{
    WitnessedNames window;
    QVERIFY(window.load({QStringLiteral("علي"), QStringLiteral("سارة")}));
    names::MainWindow &form = *window.form;
    record::WitnessedSeedSource &seeds = window.seeds;
    testsupport::MainWindowParts &parts = window.parts;
    const QString before = lineOf(&form);
    QVERIFY2(before.contains(record::shownCommitment(seeds.commitment())), qPrintable(before));
    QVERIFY(before.contains(QStringLiteral("السحب 1 — 2 اسمًا")));

    form.drawButton.click();
    QCOMPARE(parts.messages.prompts, QStringList{app::AskForTheHallsValue});
    QVERIFY(!toolkit::loadedForm<names::DrawWindow>());
    QVERIFY(form.isVisible());

    QLineEdit *box = valueBox(&form);
    QVERIFY(box);
    box->setText(QStringLiteral("4711"));
    QTest::keyClick(box, Qt::Key_Return);
    names::DrawWindow *draw = toolkit::loadedForm<names::DrawWindow>();
    QVERIFY(draw);
    draw->closeTimer.fire();
    QTRY_VERIFY(form.isVisible());
    // The next draw: its own number and secret, and an empty box.
    const QString after = lineOf(&form);
    QVERIFY2(after.contains(QStringLiteral("السحب 2 — 2 اسمًا")), qPrintable(after));
    QVERIFY(!after.contains(before.section(u'\n', 1)));
    QVERIFY(box->text().isEmpty());
}

// Each name typed joins the list that the line shows and the draw is bound to.
void TestWitnessedWindows::namesLineFollowsTypedNames()
{
    QStringList names{QStringLiteral("علي"), QStringLiteral("سارة")};
    WitnessedNames window;
    QVERIFY(window.load(names));
    names::MainWindow &form = *window.form;
    QVERIFY2(lineOf(&form).contains(shownFingerprint(names)), qPrintable(lineOf(&form)));

    form.entryToggle.click();
    form.entryBox.setFocus();
    for (const QString &typed : {QStringLiteral("ليلى"), QStringLiteral("عمر")}) {
        testsupport::typeText(form.entryBox.lineEdit(), typed);
        testsupport::pressEnter(form.entryBox.lineEdit());
        names.append(typed);
        const QString line = lineOf(&form);
        QVERIFY2(line.contains(shownFingerprint(names)), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("— %1 اسمًا").arg(names.size())), qPrintable(line));
    }
}

void TestWitnessedWindows::numberAsksForTheHallsValue()
{
    testsupport::NumberWindowParts parts;
    record::WitnessedSeedSource seeds;
    parts.witnessed = &seeds;
    number::NumberWindow form(parts.services());
    form.load();
    form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.maximumBox.setText(QStringLiteral("9"));
    form.chooseButton.click();
    QCOMPARE(parts.messages.prompts, QStringList{app::AskForTheHallsValue});
    QVERIFY(!form.tickTimer.isEnabled());

    const QString before = lineOf(&form);
    QLineEdit *box = valueBox(&form);
    QVERIFY(box);
    box->setText(QStringLiteral("42"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(form.tickTimer.isEnabled());
    for (int i = 0; i < 31; ++i) {
        form.tickTimer.fire();
    }
    QVERIFY(lineOf(&form).contains(QStringLiteral("السحب 2")));
    QVERIFY(lineOf(&form) != before);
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

    const QByteArray bytes = recordOf(window.parts.recorder);
    values::PackedTexts list;
    for (const QString &name : names) {
        list.append(name);
    }
    const record::VerifyReport report = record::verifyDrawRecord(bytes, "names", &list);
    QVERIFY2(report.status() == record::RecordHolds, qPrintable(report.lines.join(u'\n')));
    QCOMPARE(report.checked, 1);
    const QList<record::RecordLine> rows = record::parseDrawRecord(bytes).rows;
    QCOMPARE(rows.size(), 1);
    QCOMPARE(record::DrawRow::fromFields(rows[0].fields).witness, QStringLiteral("4711"));
}

void TestWitnessedWindows::numberTakesPastedCellsAsSeenAndItsRecordHolds()
{
    testsupport::NumberWindowParts parts;
    record::WitnessedSeedSource seeds;
    parts.witnessed = &seeds;
    number::NumberWindow form(parts.services());
    form.load();
    form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    testsupport::pasteText(form.maximumBox.lineEdit(), QStringLiteral("1000\n"));
    QLineEdit *box = valueBox(&form);
    QVERIFY(box);
    testsupport::pasteText(box, QStringLiteral("4711\r\n"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(form.tickTimer.isEnabled());
    for (int i = 0; i < 31; ++i) {
        form.tickTimer.fire();
    }

    const QByteArray bytes = recordOf(parts.recorder);
    const record::VerifyReport report = record::verifyDrawRecord(bytes, "number", nullptr);
    QVERIFY2(report.status() == record::RecordHolds, qPrintable(report.lines.join(u'\n')));
    QCOMPARE(report.checked, 1);
    const QList<record::RecordLine> rows = record::parseDrawRecord(bytes).rows;
    QCOMPARE(rows.size(), 1);
    const record::DrawRow row = record::DrawRow::fromFields(rows[0].fields);
    QCOMPARE(row.maximumText, QStringLiteral("1000"));
    QCOMPARE(row.witness, QStringLiteral("4711"));
}

QTEST_MAIN(TestWitnessedWindows)
#include "tst_witnessed_windows.moc"
