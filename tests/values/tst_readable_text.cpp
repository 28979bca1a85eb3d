// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/readable_text.h"
#include "values/reading_order.h"

#include <QTest>

// Checks two helpers for showing text. readableText shortens a text beyond ReadableLength and adds
// an ellipsis, and readingOrderOf picks a reading direction from the text and the direction of the
// control that shows it. Each has a table of cases and one comparison run over it.
class TestReadableText : public QObject
{
    Q_OBJECT

private slots:
    void cutsOnlyLongTextsAtACharacter_data();
    void cutsOnlyLongTextsAtACharacter();
    void aTextReadsInItsControlsOrderButANumberLeftToRight_data();
    void aTextReadsInItsControlsOrderButANumberLeftToRight();
};

void TestReadableText::cutsOnlyLongTextsAtACharacter_data()
{
    constexpr qsizetype n = values::ReadableLength;
    const QString ellipsis(QChar(0x2026));
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const QString full(n, u'ا');
    QTest::newRow("short") << u"سارة"_qs << u"سارة"_qs;
    QTest::newRow("just the length") << full << full;
    // The ellipsis comes on top of the limit: n + 1 letters are shown as n letters and the
    // ellipsis.
    QTest::newRow("one letter more") << full + u"ب"_qs << full + ellipsis;
    // A shadda on the letter at the cut, or a pair of surrogates across it,
    // stays with its letter or goes with it.
    const QString marked = QString(n - 1, u'ا') + u"بّ"_qs + u"ت"_qs;
    // The letter is the n-th character and its shadda the one after, so a plain cut at n would
    // part them; both go, and n - 1 letters stay.
    QTest::newRow("a mark across the cut") << marked << QString(n - 1, u'ا') + ellipsis;
    const QString pair = QString(n - 1, u'a') + u"😀"_qs + u"b"_qs;
    // The emoji fills places n and n + 1, and a cut at n would leave half of it behind.
    QTest::newRow("a surrogate pair across the cut") << pair << QString(n - 1, u'a') + ellipsis;
}

void TestReadableText::cutsOnlyLongTextsAtACharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(values::readableText(text), shown);
    // A view of the same text must be cut in the same way.
    QCOMPARE(values::readableText(QStringView(text)), shown);
}

void TestReadableText::aTextReadsInItsControlsOrderButANumberLeftToRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::LayoutDirection>("control");
    QTest::addColumn<Qt::LayoutDirection>("order");
    const auto rtl = Qt::RightToLeft;
    const auto ltr = Qt::LeftToRight;
    QTest::newRow("an Arabic name") << u"فاطمة الزهراء"_qs << rtl << rtl;
    // In a right-to-left list the number goes to the name's left.
    QTest::newRow("a number before a name") << u"-3 علي"_qs << rtl << rtl;
    QTest::newRow("a name after a mark") << u"\u200Fعلي"_qs << rtl << rtl;
    // Letters of any script make it a name, digits or not, so it keeps the control's order.
    QTest::newRow("a Latin name") << u"Omar 12"_qs << rtl << rtl;
    // The control decides for a name; Arabic letters don't turn a left-to-right control round.
    QTest::newRow("a name in a left-to-right control") << u"علي"_qs << ltr << ltr;
    QTest::newRow("a number") << u"-2"_qs << rtl << ltr;
    QTest::newRow("Arabic-Indic digits") << u"٣٤٥"_qs << rtl << ltr;
    // Separators don't make it a name: without letters it reads as a number.
    QTest::newRow("a date") << u"19/12/2026"_qs << rtl << ltr;
    // An empty text has no letters either, and goes with the numbers.
    QTest::newRow("nothing") << QString() << rtl << ltr;
}

void TestReadableText::aTextReadsInItsControlsOrderButANumberLeftToRight()
{
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, control);
    QFETCH(Qt::LayoutDirection, order);
    QCOMPARE(values::readingOrderOf(text, control), order);
}

QTEST_GUILESS_MAIN(TestReadableText)
#include "tst_readable_text.moc"
