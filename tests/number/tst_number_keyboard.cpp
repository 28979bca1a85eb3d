// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The number window from the keyboard: Enter in the maximum box chooses, as
// "اختر" does, and Enter on a focused button presses it.
#include "number/number_window.h"
#include "record/draw_record.h"
#include "tests/number/number_window_parts.h"
#include "tests/support/fixed_seeds.h"
#include "tests/support/gui_input.h"
#include "tests/support/recording_messages.h"
#include "tests/support/sequence_random.h"
#include "toolkit/program_end.h"

#include <QTemporaryDir>
#include <QTest>

using number::NumberWindow;
using testsupport::SequenceRandom;

// Both tests build their own parts and window, load the form, send a key to one widget and then
// read the outcome from the form's controls. Nothing waits for real time: the tick timer's state
// tells whether a draw has begun, and a tick is fired by hand where a result is needed.
class TestNumberKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void enterInTheBoxChooses_data();
    void enterInTheBoxChooses();
    void enterOnNewClearsTheWindow();
};

void TestNumberKeyboard::enterInTheBoxChooses_data()
{
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<bool>("draws");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("a maximum") << QStringLiteral("7") << true << QStringList{};
    // The empty box must leave the timer stopped and give exactly one prompt, while "7" starts the
    // timer and gives none.
    QTest::newRow("empty: the message")
        << QString() << false << QStringList{QStringLiteral("من فضلك أدخل الرقم")};
}

void TestNumberKeyboard::enterInTheBoxChooses()
{
    QFETCH(QString, maximum);
    QFETCH(bool, draws);
    QFETCH(QStringList, messages);
    // Declared before the form so that it is destroyed after it, since the window's services are
    // made from its members.
    testsupport::NumberWindowParts parts;
    NumberWindow form(parts.services());
    form.load();
    form.maximumBox.setText(maximum);
    testsupport::pressEnter(form.maximumBox.widget());
    QCOMPARE(form.tickTimer.isEnabled(), draws);
    QCOMPARE(parts.messages.prompts, messages);
    // The box keeps what was typed; Enter adds nothing to it.
    QCOMPARE(form.maximumBox.text(), maximum);
}

void TestNumberKeyboard::enterOnNewClearsTheWindow()
{
    testsupport::NumberWindowParts parts;
    NumberWindow form(parts.services());
    form.load();
    form.maximumBox.setText(QStringLiteral("7"));
    form.chooseButton.click();
    form.tickTimer.fire();
    // Without a result here, the empty caption checked at the end would prove nothing about
    // clearing.
    QVERIFY(!form.resultLabel.caption().isEmpty());
    // Key_Return is the main Enter key; Qt names the keypad's Key_Enter.
    QTest::keyClick(form.newButton.widget(), Qt::Key_Return);
    QCOMPARE(form.maximumBox.text(), QString());
    QCOMPARE(form.resultLabel.caption(), QString());
}

QTEST_MAIN(TestNumberKeyboard)

#include "tst_number_keyboard.moc"
