/*
 * Checks how names with invisible characters, such as direction marks, are displayed and compared.
 * shownName() puts a visible mark in place of each hidden one and wraps the result in an isolate.
 * shownText() gives the same for such names but leaves plain ones as they are, and lookAlikeKey()
 * drops the hidden marks.
 */
#include "values/shown_name.h"

#include <QTest>

using values::HiddenMarkShown;

namespace {

// Unicode's first strong isolate and its closing mark: the text between them takes its direction
// from its own first strong letter and does not reorder the text around it.
const QChar Isolate(0x2068);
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
    // Four hidden marks among two letters: each is replaced singly, even the two neighbours at the
    // end, and the key keeps just the letters.
    QTest::newRow("marks and isolates of its own")
        << QString::fromUtf16(u"\u200Fa\u2066b\u2069\uFEFF")
        << mark + "a" + mark + "b" + mark + mark << QStringLiteral("ab");
    QTest::newRow("Arabic letter mark") << QString::fromUtf16(u"\u061Cسارة")
                                        << mark + QStringLiteral("سارة") << QStringLiteral("سارة");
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
    for (const QString &name : {QStringLiteral("سارة"), QStringLiteral("Omar, \"the\" first"),
                                QStringLiteral("-2"), QString()}) {
        QVERIFY(!values::hasHiddenMarks(name));
        QCOMPARE(values::shownText(name), name);
        QCOMPARE(values::lookAlikeKey(name), name);
    }
    // A very long one is cut as ever.
    const QString longName(500, QChar(u'ب'));
    QVERIFY(values::shownText(longName).endsWith(QChar(0x2026)));
}

QTEST_APPLESS_MAIN(TestShownName)
#include "tst_shown_name.moc"
