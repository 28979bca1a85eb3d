// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/shown_name.h"

#include <QTest>

using values::HiddenMarkShown;

namespace {

const QChar Isolate(0x2067);
const QChar LeftToRightIsolate(0x2066);
const QChar EndOfIsolate(0x2069);

} // namespace

// A name is shown as what it is: nothing hidden in it may pass it off as
// another name, or turn the words around it.
class TestShownName : public QObject
{
    Q_OBJECT

private slots:
    void hiddenMarksAreShownAndTheNameIsIsolated_data();
    void hiddenMarksAreShownAndTheNameIsIsolated();
    void aPlainNameIsShownAsItIs();
    void aNameReadsRightToLeftInItsIsolate_data();
    void aNameReadsRightToLeftInItsIsolate();
};

void TestShownName::hiddenMarksAreShownAndTheNameIsIsolated_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("key");

    const QString mark(HiddenMarkShown);
    QTest::newRow("right-to-left override")
        << QString::fromUtf16(u"\u202Enhoj") << mark + "nhoj" << QStringLiteral("nhoj");
    QTest::newRow("left-to-right override")
        << QString::fromUtf16(u"\u202Dيلع") << mark + QStringLiteral("يلع")
        << QStringLiteral("يلع");
    QTest::newRow("zero-width joiner inside")
        << QString::fromUtf16(u"عل\u200Dي") << QStringLiteral("عل") + mark + QStringLiteral("ي")
        << QStringLiteral("علي");
    QTest::newRow("marks and isolates of its own")
        << QString::fromUtf16(u"\u200Fa\u2066b\u2069\uFEFF")
        << mark + "a" + mark + "b" + mark + mark << QStringLiteral("ab");
    QTest::newRow("Arabic letter mark") << QString::fromUtf16(u"\u061Cسارة")
                                        << mark + QStringLiteral("سارة") << QStringLiteral("سارة");

    // Whatever else a screen shows as nothing: the default-ignorable code
    // points, the format characters, the controls.
    const QString fatima = QStringLiteral("فاطمة");
    const QString fa = QStringLiteral("فا");
    const QString tima = QStringLiteral("طمة");
    QTest::newRow("soft hyphen") << QString::fromUtf16(u"فا\u00ADطمة") << fa + mark + tima
                                 << fatima;
    QTest::newRow("combining grapheme joiner")
        << QString::fromUtf16(u"فا\u034Fطمة") << fa + mark + tima << fatima;
    QTest::newRow("Mongolian vowel separator")
        << QString::fromUtf16(u"فاطمة\u180E") << fatima + mark << fatima;
    QTest::newRow("variation selector")
        << QString::fromUtf16(u"فاطمة\uFE0F") << fatima + mark << fatima;
    QTest::newRow("Hangul filler") << QString::fromUtf16(u"\u3164فاطمة") << mark + fatima << fatima;
    QTest::newRow("a tag beyond the Basic Multilingual Plane, one mark for its pair")
        << QString::fromUtf16(u"فاطمة\U000E0061\U000E007F") << fatima + mark + mark << fatima;
    QTest::newRow("a musical format control")
        << QString::fromUtf16(u"فا\U0001D173طمة") << fa + mark + tima << fatima;
    QTest::newRow("interlinear annotation")
        << QString::fromUtf16(u"\uFFF9فاطمة\uFFFB") << mark + fatima + mark << fatima;
    QTest::newRow("NUL") << fatima + QChar(u'\0') << fatima + mark << fatima;
    QTest::newRow("tab and a C1 control")
        << fa + QChar(u'\t') + tima + QChar(0x85) << fa + mark + tima + mark << fatima;
}

void TestShownName::hiddenMarksAreShownAndTheNameIsIsolated()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(QString, key);
    QVERIFY(values::hasHiddenMarks(name));
    QCOMPARE(values::shownName(name), Isolate + shown + EndOfIsolate);
    QCOMPARE(values::shownText(name), Isolate + shown + EndOfIsolate);
    // Names that differ in hidden marks alone get the same key, as the override before "nhoj" is
    // dropped.
    QCOMPARE(values::lookAlikeKey(name), key);
}

void TestShownName::aPlainNameIsShownAsItIs()
{
    // What is seen is shown as it is: spaces, the marks on the letters, a
    // character beyond the Basic Multilingual Plane, a lone half of a pair
    // (drawn as a box), and the format characters that are drawn, the Arabic
    // number sign and end of ayah around their digits.
    for (const QString &name :
         {QStringLiteral("سارة"), QStringLiteral("Omar, \"the\" first"), QStringLiteral("-2"),
          QString(), QString::fromUtf16(u"فاطمة الزهراء\u00A0\u3000"), QString::fromUtf16(u"مُحَمَّد"),
          QString::fromUtf16(u"سارة \U0001F600"), QStringLiteral("سارة") + QChar(0xD800),
          QString::fromUtf16(u"\u0600١٢ \u06DD٣")}) {
        QVERIFY(!values::hasHiddenMarks(name));
        QCOMPARE(values::shownText(name), name);
        QCOMPARE(values::lookAlikeKey(name), name);
    }
    // A very long one is cut as ever.
    const QString longName(500, QChar(u'ب'));
    QVERIFY(values::shownText(longName).endsWith(QChar(0x2026)));
}

void TestShownName::aNameReadsRightToLeftInItsIsolate_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("isolated");
    const QString john = QString::fromUtf16(u"John Smith محمد");
    QTest::newRow("Arabic") << QStringLiteral("سارة")
                            << Isolate + QStringLiteral("سارة") + EndOfIsolate;
    QTest::newRow("a Latin word first") << john << Isolate + john + EndOfIsolate;
    QTest::newRow("Latin alone") << QStringLiteral("Omar")
                                 << Isolate + QStringLiteral("Omar") + EndOfIsolate;
    QTest::newRow("a number") << QStringLiteral("-2")
                              << LeftToRightIsolate + QStringLiteral("-2") + EndOfIsolate;
    QTest::newRow("empty") << QString() << QString(LeftToRightIsolate) + EndOfIsolate;
    // Shown with its marks, it has its isolate already.
    QTest::newRow("shown with a mark")
        << values::shownText(QString::fromUtf16(u"\u202EJohn محمد"))
        << Isolate + QString(HiddenMarkShown) + QString::fromUtf16(u"John محمد") + EndOfIsolate;
    QTest::newRow("a number shown with a mark")
        << values::shownText(QString::fromUtf16(u"\u200F-2"))
        << LeftToRightIsolate + QString(HiddenMarkShown) + QStringLiteral("-2") + EndOfIsolate;
}

void TestShownName::aNameReadsRightToLeftInItsIsolate()
{
    QFETCH(QString, shown);
    QFETCH(QString, isolated);
    QCOMPARE(values::nameInIsolate(shown), isolated);
    QCOMPARE(values::nameInIsolate(values::nameInIsolate(shown)), isolated);
    // Told to a screen reader without it; its own marks of hidden
    // characters stay.
    QCOMPARE(values::withoutIsolate(isolated), isolated.mid(1).chopped(1));
}

QTEST_APPLESS_MAIN(TestShownName)
#include "tst_shown_name.moc"
