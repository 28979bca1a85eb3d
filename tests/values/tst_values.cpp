// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/sha256.h"
#include "values/values.h"

#include <QCryptographicHash>

#include <QTest>

#include <cfloat>
#include <cmath>
#include <limits>

using values::OverflowError;

// Checks the value helpers against fixed expectations: cutting off fractions, rounding to 16 bits,
// writing and reading numbers, picking from a count, and a running SHA-256. Qt Test runs the
// private slots; a slot ending in _data fills a table first, and the slot of the same name without
// that ending then runs once for each row, fetching the columns by name. A column's name and type
// must therefore agree in both slots of a pair. The hash test has no table and takes the toolkit's
// own SHA-256 as its reference. No state passes from one test to another.
class TestValues : public QObject
{
    Q_OBJECT

private slots:
    void sha256GoesOnAfterACopyAndAResult();
    void wholeParts_data();
    void wholeParts();
    void toInt16RoundsHalfToEven_data();
    void toInt16RoundsHalfToEven();
    void toInt16Overflows_data();
    void toInt16Overflows();
    void numberText_data();
    void numberText();
    void numberTextOfNonFinite_data();
    void numberTextOfNonFinite();
    void leadingNumber_data();
    void leadingNumber();
    void leadingNumberWithDigitGroups_data();
    void leadingNumberWithDigitGroups();
    void leadingNumberOfLongText_data();
    void leadingNumberOfLongText();
    void pickFromCountNeverPassesCount_data();
    void pickFromCountNeverPassesCount();
};

void TestValues::wholeParts_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("trunc");

    QTest::newRow("positive half") << 2.5 << 2.0;
    QTest::newRow("negative half") << -2.5 << -2.0;
    // QCOMPARE does not tell minus zero from zero, so either result passes here.
    QTest::newRow("minus a half") << -0.5 << 0.0;
    QTest::newRow("negative whole") << -4.0 << -4.0;
    // The largest double below one. Adding a half, or any fuzzy rounding before the cut, would
    // give 1 instead of 0.
    QTest::newRow("just below one") << std::nextafter(1.0, 0.0) << 0.0;
    QTest::newRow("just above minus one") << std::nextafter(-1.0, 0.0) << 0.0;
    // Far outside the range of a 64-bit integer, so the cut cannot go through one and still give
    // this value back.
    QTest::newRow("beyond every fraction") << -1e300 << -1e300;
}

void TestValues::wholeParts()
{
    QFETCH(double, x);
    QFETCH(double, trunc);
    QCOMPARE(values::truncValue(x), trunc);
}

void TestValues::toInt16RoundsHalfToEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("expected");

    // An exact half goes to the even neighbour: 0.5 lies between 0 and 1 and gives 0, 1.5 lies
    // between 1 and 2 and gives 2, and 14.5 gives 14.
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("14.5") << 14.5 << 14;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("-2.5") << -2.5 << -2;
    // Only an exact half counts as a tie; a value a billionth to either side goes to its nearer
    // whole number, 14 or 15.
    QTest::newRow("below a half") << 14.499999999 << 14;
    QTest::newRow("above a half") << 14.500000001 << 15;
    QTest::newRow("negative above a half") << -14.500000001 << -15;
    // The range applies to the rounded value, not to the input: 32767.4 is above the 16-bit
    // maximum but rounds down into range, and -32768.5 ties to the even -32768.
    QTest::newRow("32767.4") << 32767.4 << 32767;
    QTest::newRow("-32768.5") << -32768.5 << -32768;
    QTest::newRow("-32768") << -32768.0 << -32768;
}

void TestValues::toInt16RoundsHalfToEven()
{
    QFETCH(double, x);
    QFETCH(int, expected);
    QCOMPARE(int(values::toInt16(x)), expected);
}

void TestValues::toInt16Overflows_data()
{
    QTest::addColumn<double>("x");

    // A tie again, but the even neighbour is 32768, one above the maximum, so this half overflows
    // where -32768.5 does not.
    QTest::newRow("32767.5") << 32767.5;
    QTest::newRow("32768") << 32768.0;
    QTest::newRow("-32768.6") << -32768.6;
    QTest::newRow("-32769") << -32769.0;
    QTest::newRow("far beyond int64") << 1e300;
    // Every ordered comparison with NaN is false, so a check that only asks whether x is too small
    // or too large would let it through.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
}

void TestValues::toInt16Overflows()
{
    QFETCH(double, x);
    // Passes only when OverflowError is thrown; a returned value, clamped or wrapped, fails the
    // row.
    QVERIFY_THROWS_EXCEPTION(OverflowError, values::toInt16(x));
}

void TestValues::numberText_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");

    // A number without a minus has a blank in the sign's place, so 7 gives two characters, as -3
    // does.
    QTest::newRow("7") << 7.0 << " 7";
    QTest::newRow("17") << 17.0 << " 17";
    QTest::newRow("-3") << -3.0 << "-3";
    QTest::newRow("0") << 0.0 << " 0";
    // Minus zero counts as zero: it takes the blank, not the minus.
    QTest::newRow("-0") << -0.0 << " 0";
    QTest::newRow("5.5") << 5.5 << " 5.5";
    QTest::newRow("-0.25") << -0.25 << "-0.25";
    QTest::newRow("tenth without binary noise") << 0.1 << " 0.1";
    // Fractions stop at fifteen significant digits, which also keeps the binary error of 0.1 out
    // of sight.
    QTest::newRow("third to fifteen digits") << 1.0 / 3.0 << " 0.333333333333333";
    QTest::newRow("fifteen whole digits") << 123456789012345.0 << " 123456789012345";
    // Whole numbers up to 2^53 in size keep all their digits, even a sixteenth, which the limit of
    // fifteen would otherwise round away.
    QTest::newRow("sixteen whole digits") << 5203515977234056.0 << " 5203515977234056";
    QTest::newRow("2^53") << 9007199254740992.0 << " 9007199254740992";
    QTest::newRow("-2^53") << -9007199254740992.0 << "-9007199254740992";
    // This is 2^54. Past 2^53 the fifteen-digit limit holds again: 1.80143985094820 loses its
    // trailing zero and the exponent follows.
    QTest::newRow("beyond 2^53") << 18014398509481984.0 << " 1.8014398509482E+16";
    QTest::newRow("1E+20") << 1e20 << " 1E+20";
    QTest::newRow("-1E+20") << -1e20 << "-1E+20";
    QTest::newRow("largest double") << DBL_MAX << " 1.79769313486232E+308";
}

void TestValues::numberText()
{
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(values::numberText(x), expected);
}

void TestValues::numberTextOfNonFinite_data()
{
    QTest::addColumn<double>("x");

    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
}

void TestValues::numberTextOfNonFinite()
{
    QFETCH(double, x);
    // The wording for these values is left open; trimming makes sure that a sign blank alone does
    // not pass as text.
    QVERIFY(!values::numberText(x).trimmed().isEmpty());
}

void TestValues::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // Reading stops at the first character that cannot continue the number, and what was read so
    // far counts. Text that does not start with a number gives 0, not an error.
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("fraction") << "5.5" << 5.5;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("leading blanks") << "  7" << 7.0;
    QTest::newRow("leading tab") << "\t-8 names" << -8.0;
    QTest::newRow("no whole part") << ".5" << 0.5;
    QTest::newRow("negative without whole part") << "-.25" << -0.25;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    // One sign at most, directly before the digits or the point; otherwise nothing has been read
    // and the result is 0.
    QTest::newRow("two signs") << "+-3" << 0.0;
    QTest::newRow("blank after sign") << "- 3" << 0.0;
    QTest::newRow("trailing point") << "9." << 9.0;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("comma ends it") << "1,5" << 1.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("capital exponent with sign") << "2.5E+2" << 250.0;
    QTest::newRow("negative exponent") << "5e-1" << 0.5;
    // An e belongs to the number only when exponent digits follow it, after a sign or not; without
    // them the value before the e stands.
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "1e+" << 1.0;
    QTest::newRow("exponent then letter") << "4ex" << 4.0;
    // The zero is read and the x ends it, so this is 0 and not 16.
    QTest::newRow("hexadecimal is not read") << "0x10" << 0.0;
    QTest::newRow("infinity is not read") << "inf" << 0.0;
    QTest::newRow("NaN is not read") << "nan" << 0.0;
    QTest::newRow("Arabic-Indic") << QString::fromUtf8("٤٢") << 42.0;
    QTest::newRow("Eastern Arabic") << QString::fromUtf8("۱۲۰") << 120.0;
    QTest::newRow("Arabic decimal separator") << QString::fromUtf8("٣٫٥") << 3.5;
    // Each digit is taken by its own value, so three scripts in one number still make 123.
    QTest::newRow("mixed digits") << QString::fromUtf8("1٢۳") << 123.0;
    QTest::newRow("Arabic digits then a word") << QString::fromUtf8("٧ جوائز") << 7.0;
    QTest::newRow("Arabic exponent digits") << QString::fromUtf8("2e٣") << 2000.0;
    QTest::newRow("too small for a double") << "1e-999" << 0.0;
    // Too large a value ends at the largest double with its sign kept, never at infinity.
    QTest::newRow("too large for a double") << "1e999" << DBL_MAX;
    QTest::newRow("too large, negative") << "-1e999" << -DBL_MAX;
    // The exponent itself overflows a 64-bit integer here. A counter that wrapped round could
    // change sign and turn the largest value into zero.
    QTest::newRow("exponent beyond int64") << "1e99999999999999999999999" << DBL_MAX;
    QTest::newRow("large whole part, very negative exponent")
        << "123456e-99999999999999999999999" << 0.0;
    QTest::newRow("thousand digits") << QString(1000, u'9') << DBL_MAX;
    // The digits alone exceed a double's range, yet the value is 0.111..., or 1/9. Limiting the
    // range before the exponent is applied would lose it.
    QTest::newRow("thousand digits brought back by the exponent")
        << QString(1000, u'1') + "e-1000" << 1.0 / 9.0;
    // The 1 stands at the thousandth decimal place, and the exponent moves it back to exactly 1.
    QTest::newRow("thousand leading zeros") << "0." + QString(999, u'0') + "1e1000" << 1.0;
}

void TestValues::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    const double value = values::leadingNumber(text);
    QVERIFY(std::isfinite(value));
    QCOMPARE(value, expected);
}

void TestValues::leadingNumberWithDigitGroups_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // A separator joins groups only if one to three digits stand before the first one and exactly
    // three follow each: 1,000 is 1000, but 1,2345 ends at 1.
    QTest::newRow("comma") << "1,000" << 1000.0;
    QTest::newRow("blank") << "1 000" << 1000.0;
    QTest::newRow("no-break space") << QString::fromUtf8("1\u00A0000") << 1000.0;
    QTest::newRow("narrow no-break space") << QString::fromUtf8("1\u202F000") << 1000.0;
    QTest::newRow("Arabic separator, Arabic-Indic digits") << QString::fromUtf8("١٬٠٠٠") << 1000.0;
    QTest::newRow("Arabic separator, ASCII digits") << QString::fromUtf8("1٬000") << 1000.0;
    QTest::newRow("several groups") << "12,345,678" << 12345678.0;
    QTest::newRow("three-digit first group") << "250 000" << 250000.0;
    QTest::newRow("negative") << "-1,500" << -1500.0;
    QTest::newRow("with a fraction") << "1,000.5" << 1000.5;
    QTest::newRow("with the Arabic decimal separator") << QString::fromUtf8("١٬٠٠٠٫٥") << 1000.5;
    QTest::newRow("then a word") << QString::fromUtf8("1,000 جائزة") << 1000.0;
    QTest::newRow("then letters") << "2,000abc" << 2000.0;
    // Not groups: the separator ends the number as before.
    QTest::newRow("one digit after the comma") << "12,5" << 12.0;
    QTest::newRow("two digits after the comma") << "1,25" << 1.0;
    QTest::newRow("single digits") << "1,2" << 1.0;
    QTest::newRow("four digits after the comma") << "1,2345" << 1.0;
    QTest::newRow("four-digit first group") << "1234,567" << 1234.0;
    QTest::newRow("two numbers with a blank") << "5 10" << 5.0;
    // The first group is complete and stays; the second has only two digits, so reading ends
    // before its comma.
    QTest::newRow("a broken later group keeps the good ones") << "1,000,00" << 1000.0;
    // The first separator settles which one the number uses, so the blank after 1,000 ends it.
    QTest::newRow("separators mixed") << "1,000 000" << 1000.0;
    QTest::newRow("two separators") << "1,,000" << 1.0;
    QTest::newRow("separator before the digits") << ",000" << 0.0;
    QTest::newRow("fraction digits are not grouped") << "0.5,000" << 0.5;
    QTest::newRow("trailing separator") << "7," << 7.0;
}

void TestValues::leadingNumberWithDigitGroups()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(values::leadingNumber(text), expected);
}

void TestValues::leadingNumberOfLongText_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QChar>("repeated");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<double>("expected");

    // Fifty million characters: quadratic work on them would not finish in the test's time.
    QTest::newRow("digits") << "" << QChar(u'3') << "" << DBL_MAX;
    QTest::newRow("Arabic-Indic digits") << "" << QChar(0x0663) << "x" << DBL_MAX;
    QTest::newRow("leading zeros") << "" << QChar(u'0') << "7" << 7.0;
    // The value is 2.555..., which is 2 + 5/9 = 23/9; digits beyond a double's precision must
    // neither spoil it nor slow it down.
    QTest::newRow("fraction digits") << "2." << QChar(u'5') << "" << 23.0 / 9.0;
    QTest::newRow("blanks") << "" << QChar(u' ') << "6" << 6.0;
}

void TestValues::leadingNumberOfLongText()
{
    QFETCH(QString, head);
    QFETCH(QChar, repeated);
    QFETCH(QString, tail);
    QFETCH(double, expected);
    const QString text = head + QString(50'000'000, repeated) + tail;
    QCOMPARE(values::leadingNumber(text), expected);
}

void TestValues::pickFromCountNeverPassesCount_data()
{
    QTest::addColumn<double>("count");

    for (int power = 0; power <= 31; ++power) {
        const double twoToPower = std::ldexp(1.0, power);
        // For power 0 this would be a count of 0, which has nothing to pick, and for power 1 it
        // would repeat the count 1.
        if (power > 1)
            QTest::addRow("2^%d-1", power) << twoToPower - 1.0;
        QTest::addRow("2^%d", power) << twoToPower;
        QTest::addRow("2^%d+1", power) << twoToPower + 1.0;
    }
    QTest::newRow("7") << 7.0;
    QTest::newRow("1000") << 1000.0;
    QTest::newRow("32767") << 32767.0;
    QTest::newRow("100000000") << 100000000.0;
}

void TestValues::pickFromCountNeverPassesCount()
{
    QFETCH(double, count);
    // The highest draw below one must pick the last item and a draw of 0 the first: with a count
    // of 7 the picks are 7 and 1.
    const double largestBelowOne = std::nextafter(1.0, 0.0);
    // Compared as whole numbers: a fuzzy double comparison could let count + 1 pass.
    QCOMPARE(qint64(values::pickFromCount(count, largestBelowOne)), qint64(count));
    QCOMPARE(qint64(values::pickFromCount(count, 0.0)), qint64(1));
}

void TestValues::sha256GoesOnAfterACopyAndAResult()
{
    const auto toolkit = [](QByteArrayView bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    };
    QCOMPARE(values::Sha256::of({}), toolkit({}));
    values::Sha256 hash;
    hash.add("قائمة\n");
    // Taken before any result is asked for, so that the copy's own state is tested further down.
    const values::Sha256 partWay = hash;
    QCOMPARE(hash.result(), toolkit("قائمة\n"));
    // Added after a result was taken, so result() must leave the running state open. The length
    // also carries the input across many of SHA-256's 64-byte blocks.
    hash.add(QByteArray(100000, 'x'));
    QCOMPARE(hash.result(), toolkit("قائمة\n" + QByteArray(100000, 'x')));
    // The copy stands where the hash stood when it was taken.
    values::Sha256 other = partWay;
    other.add("y");
    QCOMPARE(other.result(), toolkit("قائمة\ny"));
    // Still the old digest: neither the bytes added to the original nor those added to the second
    // copy may reach this one.
    QCOMPARE(partWay.result(), toolkit("قائمة\n"));
}

QTEST_APPLESS_MAIN(TestValues)
#include "tst_values.moc"
