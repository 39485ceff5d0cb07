/*
 * Checks the text-to-number readers: parseInt32, parseInt16 and parseByte for whole columns,
 * parseSingle for floats, and readTypedNumber for a NumberRule that sets range, decimal places and
 * float precision. The readers return a NumberFit or TypedFit code, which the rows hold as int.
 * When a value is refused, the tests check that the 32-bit target and the typed output keep their
 * earlier values. typedNumberMessage is checked to give text for every refusal and none for a fit.
 */
#include "core/numbers.h"

#include <QtTest>

#include <limits>

using namespace zuke;

class NumbersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wholeNumbers_data();
    void wholeNumbers();
    void singles_data();
    void singles();
    void typedNumbers_data();
    void typedNumbers();
};

// Each row: the text, then the fit and value for 32-bit, 16-bit and byte columns.
void NumbersTest::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fit32");
    QTest::addColumn<qint64>("value32");
    QTest::addColumn<int>("fit16");
    QTest::addColumn<int>("fitByte");
    // The two whole-number tests share these three codes; the byte reader has no separate code for
    // values below its range.
    const int ok = int(NumberFit::Fits), big = int(NumberFit::TooLarge), nan = int(NumberFit::NotANumber);
    // 1500 fits 32 and 16 bits but is above the byte maximum of 255.
    QTest::newRow("plain") << "1500" << ok << qint64(1500) << ok << big;
    QTest::newRow("blanks and plus") << " +12 " << ok << qint64(12) << ok << ok;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    QTest::newRow("half rounds away") << "2.5" << ok << qint64(3) << ok << ok;
    // -3 is outside the unsigned byte range and is reported as TooLarge.
    QTest::newRow("negative half") << "-2.5" << ok << qint64(-3) << ok << big;
    QTest::newRow("largest 32-bit") << "2147483647" << ok << qint64(2147483647) << big << big;
    QTest::newRow("one past 32-bit") << "2147483648" << big << qint64(0) << big << big;
    // The value 2147483647.5 is in range, but it rounds to 2147483648, so the rounded value
    // decides the fit.
    QTest::newRow("rounds past 32-bit") << "2147483647.5" << big << qint64(0) << big << big;
    QTest::newRow("smallest 32-bit") << "-2147483648" << ok << qint64(-2147483648LL) << big << big;
    QTest::newRow("2^32") << "4294967296" << big << qint64(0) << big << big;
    QTest::newRow("1e20 in digits") << QString("1" + QString(20, u'0')) << big << qint64(0) << big << big;
    QTest::newRow("twenty nines") << "99999999999999999999" << big << qint64(0) << big << big;
    // Even a value past the largest double is TooLarge rather than NotANumber.
    QTest::newRow("beyond double") << QString("1" + QString(330, u'0')) << big << qint64(0) << big << big;
    // Exponent notation is refused: only plain decimal text counts as a number here.
    QTest::newRow("exponent") << "1e5" << nan << qint64(0) << nan << nan;
    // A value smaller than the smallest double still fits and reads as 0.
    QTest::newRow("below double") << QString("0." + QString(340, u'0') + "1") << ok << qint64(0) << ok << ok;
    QTest::newRow("16-bit edge") << "32767" << ok << qint64(32767) << ok << big;
    QTest::newRow("70000") << "70000" << ok << qint64(70000) << big << big;
    QTest::newRow("byte edge") << "255" << ok << qint64(255) << ok << ok;
    QTest::newRow("byte 257") << "257" << ok << qint64(257) << ok << big;
    QTest::newRow("letters") << "abc" << nan << qint64(0) << nan << nan;
    // Trailing letters refuse the whole text, unlike leadingNumber, which keeps the numeric
    // prefix.
    QTest::newRow("number then letters") << "12abc" << nan << qint64(0) << nan << nan;
    QTest::newRow("empty") << "" << nan << qint64(0) << nan << nan;
    QTest::newRow("infinity word") << "inf" << nan << qint64(0) << nan << nan;
    QTest::newRow("nan word") << "nan" << nan << qint64(0) << nan << nan;
    QTest::newRow("hexadecimal") << "0x10" << nan << qint64(0) << nan << nan;
    QTest::newRow("comma decimal") << "1,5" << nan << qint64(0) << nan << nan;
    QTest::newRow("exponent without digits") << "1e" << nan << qint64(0) << nan << nan;
    QTest::newRow("full-width digits") << "１２" << nan << qint64(0) << nan << nan;
}

void NumbersTest::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, fit32);
    QFETCH(qint64, value32);
    QFETCH(int, fit16);
    QFETCH(int, fitByte);
    // The target starts at a value no refused row should produce, so a refusal that writes to it
    // is seen.
    qint32 v32 = -7;
    QCOMPARE(int(parseInt32(text, v32)), fit32);
    if (fit32 == int(NumberFit::Fits))
        QCOMPARE(qint64(v32), value32);
    else
        QCOMPARE(v32, -7); // a refused value leaves the target alone
    // For 16-bit and byte targets only the fit code is checked, not the value.
    qint16 v16 = 0;
    QCOMPARE(int(parseInt16(text, v16)), fit16);
    quint8 vb = 0;
    QCOMPARE(int(parseByte(text, vb)), fitByte);
}

void NumbersTest::singles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fit");
    QTest::addColumn<float>("value");
    const int ok = int(NumberFit::Fits), big = int(NumberFit::TooLarge), nan = int(NumberFit::NotANumber);
    const float max = std::numeric_limits<float>::max();
    QTest::newRow("decimal") << "12.35" << ok << 12.35f;
    // Exponent text is refused even for a small value, while the same value written out in full
    // fits.
    QTest::newRow("exponent") << "1e-05" << nan << 0.0f;
    QTest::newRow("small decimal") << "0.00001" << ok << 1e-05f;
    QTest::newRow("leading point") << ".5" << ok << 0.5f;
    QTest::newRow("largest float") << QString("34028235" + QString(31, u'0')) << ok << max;
    // 3.40282356e38 is above the float maximum but rounds down to it, so the fit is judged after
    // rounding to float.
    QTest::newRow("just above, rounds to largest") << QString("340282356" + QString(30, u'0')) << ok << max;
    QTest::newRow("negative largest") << QString("-34028235" + QString(31, u'0')) << ok << -max;
    QTest::newRow("3.5e38") << QString("35" + QString(37, u'0')) << big << 0.0f;
    QTest::newRow("1e39") << QString("1" + QString(39, u'0')) << big << 0.0f;
    QTest::newRow("1e308") << QString("1" + QString(308, u'0')) << big << 0.0f;
    // A negative value beyond the double range is also TooLarge, with no code of its own for the
    // sign.
    QTest::newRow("beyond double") << QString("-1" + QString(330, u'0')) << big << 0.0f;
    // A 401-character text is refused as not a number, while a 332-character one with a sign and
    // digits is TooLarge.
    QTest::newRow("longer than any number") << QString(401, u'1') << nan << 0.0f;
    // A value that underflows to 0 as a float still fits.
    QTest::newRow("underflows to zero") << QString("0." + QString(50, u'0') + "1") << ok << 0.0f;
    QTest::newRow("inf") << "inf" << nan << 0.0f;
    QTest::newRow("-inf") << "-inf" << nan << 0.0f;
    QTest::newRow("nan") << "nan" << nan << 0.0f;
    QTest::newRow("abc") << "abc" << nan << 0.0f;
    // A sign alone or a point alone has no digits and is not a number.
    QTest::newRow("sign only") << "-" << nan << 0.0f;
    QTest::newRow("point only") << "." << nan << 0.0f;
}

void NumbersTest::singles()
{
    QFETCH(QString, text);
    QFETCH(int, fit);
    QFETCH(float, value);
    float v = 0;
    QCOMPARE(int(parseSingle(text, v)), fit);
    // The value is compared only on a fit; a refusal leaves v's content unchecked here.
    if (fit == int(NumberFit::Fits))
        QCOMPARE(v, value);
}

// Each row: the text, the rule's places and whether it is single, the fit, the value when it fits.
void NumbersTest::typedNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("places");
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("fit");
    QTest::addColumn<double>("value");
    const int ok = int(TypedFit::Fits), nan = int(TypedFit::NotANumber), below = int(TypedFit::BelowRange),
              above = int(TypedFit::AboveRange), places = int(TypedFit::TooManyPlaces),
              inexact = int(TypedFit::NotExact);
    QTest::newRow("whole") << "1500" << 0 << false << ok << 1500.0;
    QTest::newRow("blanks and plus") << " +12.5 " << 2 << true << ok << 12.5;
    // Zeros beyond the allowed places do not count, so "1000.500" fits a one-place rule.
    QTest::newRow("zeros after the places") << "1000.500" << 1 << false << ok << 1000.5;
    QTest::newRow("whole with zeros") << "3.000" << 0 << false << ok << 3.0;
    // A whole field (0 places) refuses any nonzero fraction.
    QTest::newRow("a half in a whole field") << "1000.5" << 0 << false << places << 0.0;
    QTest::newRow("three places of two") << "1.125" << 2 << true << places << 0.0;
    QTest::newRow("exponent") << "1e5" << 4 << true << nan << 0.0;
    QTest::newRow("exponent in a whole field") << "1E3" << 0 << false << nan << 0.0;
    QTest::newRow("inf") << "inf" << 4 << true << nan << 0.0;
    QTest::newRow("nan") << "nan" << 4 << true << nan << 0.0;
    QTest::newRow("empty") << "" << 4 << true << nan << 0.0;
    // The rule's lower bound is 0, so -1 is BelowRange, while "-0" in the next row equals the
    // bound and fits.
    QTest::newRow("negative") << "-1" << 2 << true << below << 0.0;
    QTest::newRow("minus zero") << "-0" << 2 << true << ok << 0.0;
    // 10000001 is above the double column's limit of 1e7.
    QTest::newRow("above the rule") << "10000001" << 0 << false << above << 0.0;
    QTest::newRow("beyond a float") << QString(40, QLatin1Char('9')) << 0 << true << above << 0.0;
    QTest::newRow("1.35 reads back") << "1.35" << 2 << true << ok << 1.35;
    QTest::newRow("0.1 reads back") << "0.1" << 2 << true << ok << 0.1;
    // As a float, 99999999999 becomes 99999997952 (floats near 1e11 are 8192 apart), so it is
    // refused as not exact.
    QTest::newRow("99999999999 does not") << "99999999999" << 0 << true << inexact << 0.0;
    // A float carries 24 bits of significand: 2^24 is exact, and 2^24 + 1 rounds to 2^24.
    QTest::newRow("2^24 exactly") << "16777216" << 0 << true << ok << 16777216.0;
    QTest::newRow("2^24 + 1") << "16777217" << 0 << true << inexact << 0.0;
    // As a float, 1234567.89 becomes 1234567.875 (floats there are 0.125 apart); the same text
    // fits a double column.
    QTest::newRow("seven digits and a fraction") << "1234567.89" << 2 << true << inexact << 0.0;
    QTest::newRow("a double column keeps it") << "1234567.89" << 2 << false << ok << 1234567.89;
}

void NumbersTest::typedNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, places);
    QFETCH(bool, single);
    QFETCH(double, value);
    // The single column's range is a float's; a double column here holds up to ten million.
    const NumberRule rule{0, single ? double(std::numeric_limits<float>::max()) : 1e7, places, single};
    // The output starts at -1, which no fitting row yields, so a refusal that writes to it is
    // seen.
    double out = -1;
    const TypedFit fit = readTypedNumber(text, rule, out);
    // QTEST reads the "fit" column directly, so it needs no QFETCH.
    QTEST(int(fit), "fit");
    if (fit == TypedFit::Fits)
        QCOMPARE(out, value);
    else
        QCOMPARE(out, -1.0); // untouched
    // The message is empty exactly when the text fits, so every refusal code must produce some
    // text.
    QCOMPARE(typedNumberMessage(fit, QStringLiteral("押金"), rule).isEmpty(), fit == TypedFit::Fits);
}

QTEST_GUILESS_MAIN(NumbersTest)
#include "tst_numbers.moc"
