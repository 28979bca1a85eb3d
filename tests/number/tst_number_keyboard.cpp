// The number window from the keyboard: Enter in the maximum box chooses, as
// "اختر" does, and Enter on a focused button presses it.
#include "number/number_window.h"
#include "tests/support/gui_input.h"
#include "tests/support/recording_messages.h"
#include "tests/support/sequence_random.h"

#include <QTest>

using number::Form1;
using testsupport::SequenceRandom;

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
    QTest::newRow("empty: the message")
        << QString() << false << QStringList{QStringLiteral("من فضلك أدخل الرقم")};
}

void TestNumberKeyboard::enterInTheBoxChooses()
{
    QFETCH(QString, maximum);
    QFETCH(bool, draws);
    QFETCH(QStringList, messages);
    SequenceRandom random({0.5});
    testsupport::RecordingMessages shown;
    Form1 form(random, shown);
    form.load();
    form.Text1.setText(maximum);
    testsupport::pressEnter(form.Text1.widget());
    QCOMPARE(form.Timer1.isEnabled(), draws);
    QCOMPARE(shown.prompts, messages);
    // The box keeps what was typed; Enter adds nothing to it.
    QCOMPARE(form.Text1.text(), maximum);
}

void TestNumberKeyboard::enterOnNewClearsTheWindow()
{
    SequenceRandom random({0.5});
    testsupport::RecordingMessages shown;
    Form1 form(random, shown);
    form.load();
    form.Text1.setText(QStringLiteral("7"));
    form.Command1.click();
    form.Timer1.fire();
    QVERIFY(!form.Label2.caption().isEmpty());
    QTest::keyClick(form.Command2.widget(), Qt::Key_Return);
    QCOMPARE(form.Text1.text(), QString());
    QCOMPARE(form.Label2.caption(), QString());
}

QTEST_MAIN(TestNumberKeyboard)

#include "tst_number_keyboard.moc"
