/*
 * Checks that readableText() returns a text of up to ReadableLength UTF-16 units unchanged and
 * cuts a longer one, ending it with an ellipsis. The rows are built from that constant, so they
 * follow it when it changes.
 */
#include "values/readable_text.h"

#include <QTest>

class TestReadableText : public QObject
{
    Q_OBJECT

private slots:
    void cutsOnlyLongTextsAtACharacter_data();
    void cutsOnlyLongTextsAtACharacter();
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
    QTest::newRow("one letter more") << full + u"ب"_qs << full + ellipsis;
    // A shadda on the letter at the cut, or a pair of surrogates across it,
    // stays with its letter or goes with it.
    const QString marked = QString(n - 1, u'ا') + u"بّ"_qs + u"ت"_qs;
    // The letter is unit n and its shadda unit n + 1, so both go and n - 1 letters remain before
    // the ellipsis.
    QTest::newRow("a mark across the cut") << marked << QString(n - 1, u'ا') + ellipsis;
    const QString pair = QString(n - 1, u'a') + u"😀"_qs + u"b"_qs;
    // The emoji takes two units, n and n + 1; a cut between them would leave half of it.
    QTest::newRow("a surrogate pair across the cut") << pair << QString(n - 1, u'a') + ellipsis;
}

void TestReadableText::cutsOnlyLongTextsAtACharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(values::readableText(text), shown);
    QCOMPARE(values::readableText(QStringView(text)), shown);
}

QTEST_GUILESS_MAIN(TestReadableText)
#include "tst_readable_text.moc"
