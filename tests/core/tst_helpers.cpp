/*
 * Runs the date, colour, placeholder, number-reading and number-formatting helpers against tables
 * of inputs and expected outputs, one data slot per test slot. The date rows run round trips: a
 * QDate to field text and back, and field text to picker text and back. Each pair of converters
 * must therefore undo the other on every row.
 */
#include "core/helpers.h"

#include <QtTest>

using namespace zuke;

class HelpersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dateTexts_data();
    void dateTexts();
    void pickToDateWithoutBlank();
    void hexColor_data();
    void hexColor();
    void canInsertField_data();
    void canInsertField();
    void leadingNumber_data();
    void leadingNumber();
    void dateTextPadding_data();
    void dateTextPadding();
    void floatText_data();
    void floatText();
    void oneDecimal_data();
    void oneDecimal();
};

void HelpersTest::dateTexts_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pick");
    QTest::newRow("padded month and day") << QDate(2015, 1, 5) << "2015-01-05"
                                          << "公历2015年 01月05日";
    QTest::newRow("two-digit month and day") << QDate(2014, 12, 31) << "2014-12-31"
                                             << "公历2014年 12月31日";
    QTest::newRow("first year of the picker") << QDate(1901, 2, 19) << "1901-02-19"
                                              << "公历1901年 02月19日";
}

void HelpersTest::dateTexts()
{
    QFETCH(QDate, date);
    QFETCH(QString, field);
    QFETCH(QString, pick);
    // The four checks chain, so a row passes only if field text and picker text each convert back
    // exactly.
    QCOMPARE(strDateText(date), field);
    QCOMPARE(dateFromText(field), date);
    QCOMPARE(strDateToPick(field), pick);
    QCOMPARE(strPickToDate(pick), field);
}

void HelpersTest::dateTextPadding_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("field");
    // Years below 1000 are zero-padded to four digits.
    QTest::newRow("year before 1000") << QDate(999, 3, 7) << "0999-03-07";
    QTest::newRow("year 1") << QDate(1, 1, 1) << "0001-01-01";
    QTest::newRow("last four-digit day") << QDate(9999, 12, 31) << "9999-12-31";
    // A five-digit year is written in full rather than cut.
    QTest::newRow("five-digit year") << QDate(10000, 1, 2) << "10000-01-02";
    // An invalid QDate gives empty text, not a made-up date.
    QTest::newRow("no date") << QDate() << "";
}

void HelpersTest::dateTextPadding()
{
    QFETCH(QDate, date);
    QFETCH(QString, field);
    QCOMPARE(strDateText(date), field);
}

void HelpersTest::pickToDateWithoutBlank()
{
    // Picker text is still read when the blank between year and month is missing.
    QCOMPARE(strPickToDate(QStringLiteral("公历2014年09月03日")), QStringLiteral("2014-09-03"));
    // Empty field text gives empty picker text.
    QCOMPARE(strDateToPick(QString()), QString());
}

void HelpersTest::hexColor_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("value");
    // Hex pairs are read in order as red, green and blue and packed with red in the low byte: FF
    // gives 255, E0 gives 224·256 and C0 gives 192·65536.
    QTest::newRow("editable fields") << "FFE0C0" << (255 + 256 * 224 + 65536 * 192);
    QTest::newRow("mixed case") << "Dbd187" << (219 + 256 * 209 + 65536 * 135);
    QTest::newRow("empty is black") << "" << 0;
    // Only the red pair is present, so green and blue count as 0.
    QTest::newRow("short text: missing pairs are 0") << "FF" << 255;
    // The bad green pair ZZ counts as 0, and the red and blue pairs are still read.
    QTest::newRow("a pair that is not hexadecimal") << "FFZZ10" << (255 + 65536 * 16);
    // The pair "-1" counts as 0, while both FF pairs give 255.
    QTest::newRow("a sign is not hexadecimal") << "-1FFFF" << (256 * 255 + 65536 * 255);
}

void HelpersTest::hexColor()
{
    QFETCH(QString, hex);
    QFETCH(int, value);
    QCOMPARE(lngHexColor(hex), value);
}

void HelpersTest::canInsertField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("allowed");
    const QString t = QStringLiteral("abc{承租人}");
    // In "abc{承租人}", caret 5 lies after "{承", inside a placeholder, so no field may be inserted
    // there.
    QTest::newRow("inside after brace and one char") << t << 5 << false;
    QTest::newRow("just after the opening brace") << t << 4 << false;
    QTest::newRow("at the very end") << t << int(t.size()) << true;
    QTest::newRow("just before the opening brace") << t << 3 << true;
    QTest::newRow("at the start") << t << 0 << true;
    // Caret 5 lies after the first "}" and before the next "{", so it is outside both
    // placeholders.
    QTest::newRow("between two placeholders") << "{房间号}{承租人}" << 5 << true;
    QTest::newRow("after a closed placeholder") << "{房间号}您好" << 6 << true;
    // This "{" has no closing "}" after it, so it does not open a placeholder and the caret just
    // after it is allowed, unlike caret 4 in the row above.
    QTest::newRow("unclosed opening before") << "a{bc" << 2 << true;
}

void HelpersTest::canInsertField()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, allowed);
    QCOMPARE(blnCanInsertField(text, caret), allowed);
}

void HelpersTest::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "1500" << 1500.0;
    QTest::newRow("decimal") << "32.5" << 32.5;
    QTest::newRow("trailing text") << "12.5元" << 12.5;
    // Blanks are dropped even between digits, so " 1 2 " reads as 12.
    QTest::newRow("blanks inside") << " 1 2 " << 12.0;
    QTest::newRow("negative") << "-500" << -500.0;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    // Reading stops at the second point, giving 1.2.
    QTest::newRow("two points") << "1.2.3" << 1.2;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // An "e" with no digits after it is ignored, and the number before it stands.
    QTest::newRow("dangling exponent") << "2e" << 2.0;
    // Only ASCII digits count, so full-width digits read as 0.
    QTest::newRow("full-width digits are not digits") << "１２" << 0.0;
}

void HelpersTest::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(zuke::leadingNumber(text), value);
}

void HelpersTest::floatText_data()
{
    // Expected texts use no exponent form: 1e7f is written as all its digits and 1e-7f as its full
    // decimal.
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("tenth") << 0.1f << "0.1";
    QTest::newRow("half") << 123.5f << "123.5";
    QTest::newRow("whole") << 4.0f << "4";
    QTest::newRow("rate") << 0.55f << "0.55";
    QTest::newRow("negative deposit") << -500.0f << "-500";
    QTest::newRow("large reading") << 12345.6f << "12345.6";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("rate 2.5") << 2.5f << "2.5";
    QTest::newRow("hundred thousand") << 100000.0f << "100000";
    QTest::newRow("large amount") << 123456.7f << "123456.7";
    QTest::newRow("ten thousandth") << 0.0001f << "0.0001";
    QTest::newRow("ten million") << 1e7f << "10000000";
    QTest::newRow("tiny reading") << 1e-7f << "0.0000001";
}

void HelpersTest::floatText()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(zuke::floatText(value), text);
    // The text must also read back to the very same float, so the shortest text that does so is
    // expected.
    QCOMPARE(text.toFloat(), value);
}

void HelpersTest::oneDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 4500.0 << "4500.0";
    // Halves round away from zero on both signs: 2.25 gives 2.3 and -0.25 gives -0.3.
    QTest::newRow("half up") << 2.25 << "2.3";
    QTest::newRow("half away from zero, negative") << -0.25 << "-0.3";
    // 32.5f + 8.0f is exactly 40.5, so the float sum formats with no stray digits.
    QTest::newRow("float sum") << double(32.5f + 8.0f) << "40.5";
    // -0.01 rounds to zero and is written without a minus sign.
    QTest::newRow("small negative rounds to zero") << -0.01 << "0.0";
    QTest::newRow("refund") << -500.0 << "-500.0";
}

void HelpersTest::oneDecimal()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(oneDecimalText(value), text);
}

QTEST_GUILESS_MAIN(HelpersTest)
#include "tst_helpers.moc"
