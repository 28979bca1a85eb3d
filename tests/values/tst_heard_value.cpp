// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The hall's value as it is heard: the same digits whatever their script,
// the spaces as one hears them, and nothing that cannot be seen.
#include "values/heard_value.h"

#include <QTest>

#include <optional>

// Runs typed texts through values::heardValue and checks which are refused and what becomes of the
// others. A refusal is an empty optional, which is not the same as an accepted value that happens
// to be an empty string.
class TestHeardValue : public QObject
{
    Q_OBJECT

private slots:
    void aValueIsTakenAsItIsHeard_data();
    void aValueIsTakenAsItIsHeard();
};

void TestHeardValue::aValueIsTakenAsItIsHeard_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("heard");
    QTest::newRow("ASCII digits") << "4711" << false << "4711";
    QTest::newRow("Arabic-Indic digits") << "٤٧١١" << false << "4711";
    QTest::newRow("Extended Arabic-Indic digits") << "۴۷۱۱" << false << "4711";
    QTest::newRow("the scripts mixed") << "٤7۱1" << false << "4711";
    QTest::newRow("spaces collapsed and trimmed") << "  47   11 " << false << "47 11";
    // Two different kinds of space side by side become one plain space. The escape takes exactly
    // four hex digits, so the 11 after it is text.
    QTest::newRow("a tab and a no-break space") << "47\t\u00A011" << false << "47 11";
    QTest::newRow("words kept") << "سبعة  عشر" << false << "سبعة عشر";
    // One letter stored as two surrogates: a proper pair is kept, while the lone half in the last
    // row is refused.
    QTest::newRow("a letter beyond the basic plane") << "47\U0001D49C" << false << "47\U0001D49C";
    // Trimmed down to nothing, but still accepted.
    QTest::newRow("spaces alone") << "   " << false << "";
    QTest::newRow("zero width space") << "47\u200B11" << true << "";
    QTest::newRow("word joiner") << "4711\u2060" << true << "";
    QTest::newRow("zero width joiner") << "\u200D4711" << true << "";
    QTest::newRow("right-to-left mark") << "47\u200F11" << true << "";
    // Refused as a whole; the invisible character is not dropped along with the spaces around it.
    QTest::newRow("an invisible character between spaces") << "47 \u200B 11" << true << "";
    QTest::newRow("a tag beyond the basic plane") << "4711\U000E0041" << true << "";
    // Put together from pieces because a hex escape in a literal would swallow the digits after
    // it.
    QTest::newRow("a control character")
        << QStringLiteral("47") + QChar(0x01) + QStringLiteral("11") << true << "";
    QTest::newRow("half of a surrogate pair") << QString(u'4') + QChar(0xD800) << true << "";
}

void TestHeardValue::aValueIsTakenAsItIsHeard()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, heard);
    const std::optional<QString> value = values::heardValue(typed);
    QCOMPARE(!value.has_value(), refused);
    // For a refused text the heard column is not looked at.
    if (value) {
        QCOMPARE(*value, heard);
        // Heard again, it stays as it is.
        QCOMPARE(values::heardValue(*value), value);
    }
}

QTEST_GUILESS_MAIN(TestHeardValue)
#include "tst_heard_value.moc"
