// What a confirmed tenancy edit accepts and how the typed texts become stored values.
#include "rooms/tenancy_input.h"

#include <QtTest>

using namespace zuke;

Q_DECLARE_METATYPE(zuke::TenancyField)

class TenancyInputTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void checks_data();
    void checks();
    void mobileNumbers_data();
    void mobileNumbers();
    void wholeYuanRounding_data();
    void wholeYuanRounding();
    void storedValues();
};

namespace {

// A set of texts that passes every check (the valid row expects no field). Each row changes only
// one field, so the reported field and message belong to that change.
TenancyTexts validTexts()
{
    TenancyTexts t;
    t.name = QStringLiteral("张三");
    t.sex = QStringLiteral("先生");
    t.start = QStringLiteral("2014-09-01");
    t.end = QStringLiteral("2015-08-31");
    // Every money and reading field starts as 0, which is numeric, non-negative and whole.
    t.yajin = t.zujin = t.shui = t.dianFeng = t.mei = t.other = QStringLiteral("0");
    return t;
}

} // namespace

void TenancyInputTest::checks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expectedField");
    QTest::addColumn<QString>("message");

    const auto none = int(TenancyField::None);
    QTest::newRow("valid") << ""
                           << "" << none << "";
    QTest::newRow("blank name") << "name"
                                << "   " << int(TenancyField::Name) << "承租人姓名不能为空！";
    // Ten digits not starting with 1 fail the mobile format.
    QTest::newRow("bad mobile") << "tel"
                                << "0380013800" << int(TenancyField::Tel) << "移动电话要么空着,要么格式正确！";
    QTest::newRow("end before start") << "end"
                                      << "2014-08-31" << int(TenancyField::End) << "截止日期不能早于起租日期！";
    // An end date equal to the start date is accepted; only an earlier one is refused.
    QTest::newRow("end equals start") << "end"
                                      << "2014-09-01" << none << "";
    QTest::newRow("four-character title") << "sex"
                                          << "老板先生" << int(TenancyField::Sex) << "称谓不能多于3个字符！";
    // Blanks around the title are dropped before counting, so three characters remain.
    QTest::newRow("three-character title, blanks around") << "sex"
                                                          << " 老先生 " << none << "";
    QTest::newRow("deposit not a number") << "yajin"
                                          << "abc" << int(TenancyField::Yajin) << "押金必须是数字！";
    // An empty amount counts as not a number rather than as zero.
    QTest::newRow("deposit empty") << "yajin"
                                   << "" << int(TenancyField::Yajin) << "押金必须是数字！";
    QTest::newRow("deposit too large") << "yajin"
                                       << "9999999999" << int(TenancyField::Yajin) << "押金数额过大！";
    QTest::newRow("rent with trailing text") << "zujin"
                                             << "800元" << int(TenancyField::Zujin) << "房租必须是数字！";
    QTest::newRow("water reading") << "shui"
                                   << "12..5" << int(TenancyField::Shui) << "用水读数必须是数字！";
    QTest::newRow("electricity reading") << "dianFeng"
                                         << "-" << int(TenancyField::DianFeng) << "用电读数必须是数字！";
    QTest::newRow("gas reading") << "mei"
                                 << "1,5" << int(TenancyField::Mei) << "煤气读数必须是数字！";
    QTest::newRow("other charge") << "other"
                                  << " " << int(TenancyField::Other) << "其它费必须是数字！";
    // Exponent forms such as 1e-05 and 1e5 are refused even though they denote valid numbers.
    QTest::newRow("an exponent is not a plain number") << "mei"
                                                       << "1e-05" << int(TenancyField::Mei) << "煤气读数必须是数字！";
    QTest::newRow("reading typed as 1e5") << "shui"
                                          << "1e5" << int(TenancyField::Shui) << "用水读数必须是数字！";
    QTest::newRow("deposit in the billions") << "yajin"
                                             << "3000000000" << int(TenancyField::Yajin) << "押金数额过大！";
    // A leading sign, blanks around, and no digits before the point are all accepted.
    QTest::newRow("decimals and sign are numbers") << "other"
                                                   << " +.5 " << none << "";
    // 2147483648 is one past the largest qint32, 2147483647, which wholeYuanRounding shows is
    // still accepted.
    QTest::newRow("deposit 2^31") << "yajin"
                                  << "2147483648" << int(TenancyField::Yajin) << "押金数额过大！";
    QTest::newRow("rent 1e20") << "zujin"
                               << "100000000000000000000" << int(TenancyField::Zujin) << "房租数额过大！";
    // Readings are limited by the float range. 1e39 and 3.5e38 lie above the largest float, about
    // 3.4028235e38, so they are refused.
    QTest::newRow("water reading 1e39") << "shui"
                                        << "1000000000000000000000000000000000000000" << int(TenancyField::Shui)
                                        << "用水读数数值过大！";
    QTest::newRow("electricity reading 3.5e38")
        << "dianFeng"
        << "350000000000000000000000000000000000000" << int(TenancyField::DianFeng) << "用电读数数值过大！";
    // The other charge is not a whole-yuan field but still gets the 数额过大 message, not the 数值过大
    // used for readings.
    QTest::newRow("other charge 1e308")
        << "other"
        << "10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
           "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
           "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        << int(TenancyField::Other) << "其它费数额过大！";
    // inf is refused as not a number, before any range check.
    QTest::newRow("gas reading inf") << "mei"
                                     << "inf" << int(TenancyField::Mei) << "煤气读数必须是数字！";
    // The largest float written out in full is accepted, so the range limit is inclusive.
    QTest::newRow("largest float reading") << "mei"
                                           << "340282350000000000000000000000000000000" << none << "";
    QTest::newRow("negative rent") << "zujin"
                                   << "-800" << int(TenancyField::Zujin) << "房租不能为负数！";
    QTest::newRow("negative deposit") << "yajin"
                                      << "-1" << int(TenancyField::Yajin) << "押金不能为负数！";
    QTest::newRow("negative water reading") << "shui"
                                            << "-0.5" << int(TenancyField::Shui) << "用水读数不能为负数！";
    QTest::newRow("negative electricity reading") << "dianFeng"
                                                  << "-3" << int(TenancyField::DianFeng) << "用电读数不能为负数！";
    QTest::newRow("negative gas reading") << "mei"
                                          << " -0.0001 " << int(TenancyField::Mei) << "煤气读数不能为负数！";
    QTest::newRow("negative other charge") << "other"
                                           << "-.5" << int(TenancyField::Other) << "其它费不能为负数！";
    // -0 is not treated as negative.
    QTest::newRow("minus zero is zero") << "zujin"
                                        << "-0" << none << "";
    // What the panel shows after confirming is what is stored.
    QTest::newRow("deposit with a half yuan") << "yajin"
                                              << "1000.5" << int(TenancyField::Yajin) << "押金必须是整数！";
    // Zeros after the point are allowed because the value is still whole.
    QTest::newRow("rent with zeros after the point") << "zujin"
                                                     << "800.00" << none << "";
    QTest::newRow("reading to four places") << "shui"
                                            << "123.4567" << none << "";
    // Readings allow up to four decimal places; 0.00001 has five.
    QTest::newRow("reading to five places")
        << "dianFeng"
        << "0.00001" << int(TenancyField::DianFeng) << "用电读数最多只能有4位小数！";
    // The other charge allows two decimal places; 30.125 has three.
    QTest::newRow("other charge to three places")
        << "other"
        << "30.125" << int(TenancyField::Other) << "其它费最多只能有2位小数！";
    // 1.35 is not exact as a float but reads back as 1.35, so it is accepted.
    QTest::newRow("other charge 1.35 reads back") << "other"
                                                  << "1.35" << none << "";
    // 99999999999 has eleven significant digits. A float's 24-bit mantissa cannot hold it exactly,
    // so it would not read back as typed.
    QTest::newRow("reading a float cannot keep")
        << "shui"
        << "99999999999" << int(TenancyField::Shui) << "用水读数的有效数字过多，无法按原样保存！";
    // 16777216 is 2^24 and stored exactly. 16777217 is 2^24 + 1, the first integer a float cannot
    // hold.
    QTest::newRow("reading a float keeps exactly") << "mei"
                                                   << "16777216" << none << "";
    QTest::newRow("one more than a float keeps")
        << "mei"
        << "16777217" << int(TenancyField::Mei) << "煤气读数的有效数字过多，无法按原样保存！";
}

void TenancyInputTest::checks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, expectedField);
    QFETCH(QString, message);
    TenancyTexts t = validTexts();
    // The valid row names no field, so target stays null and the texts remain unchanged.
    QString* target = field == "name"       ? &t.name
                      : field == "tel"      ? &t.tel
                      : field == "end"      ? &t.end
                      : field == "sex"      ? &t.sex
                      : field == "yajin"    ? &t.yajin
                      : field == "zujin"    ? &t.zujin
                      : field == "shui"     ? &t.shui
                      : field == "dianFeng" ? &t.dianFeng
                      : field == "mei"      ? &t.mei
                      : field == "other"    ? &t.other
                                            : nullptr;
    if (target)
        *target = value;
    const TenancyCheck check = checkTenancyTexts(t);
    QCOMPARE(int(check.field), expectedField);
    QCOMPARE(check.message, message);
}

void TenancyInputTest::mobileNumbers_data()
{
    QTest::addColumn<QString>("tel");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("eleven digits from 1") << "13800138000" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks only") << "   " << true;
    QTest::newRow("ten digits") << "1380013800" << false;
    QTest::newRow("leading 0") << "03800138000" << false;
    QTest::newRow("blanks around") << " 1380013800 " << false;
    QTest::newRow("letter") << "1380013800a" << false;
}

void TenancyInputTest::mobileNumbers()
{
    QFETCH(QString, tel);
    QFETCH(bool, accepted);
    QCOMPARE(isMobileOrBlank(tel), accepted);
}

void TenancyInputTest::wholeYuanRounding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("yuan");
    // Halves round to the even neighbour: 1500.5 goes to 1500, 1501.5 to 1502, 2.5 to 2 and 3.5 to
    // 4.
    QTest::newRow("half down to even") << "1500.5" << 1500;
    QTest::newRow("half up to even") << "1501.5" << 1502;
    QTest::newRow("2.5") << "2.5" << 2;
    QTest::newRow("3.5") << "3.5" << 4;
    QTest::newRow("blanks") << " 800 " << 800;
    QTest::newRow("largest") << "2147483647" << 2147483647;
}

void TenancyInputTest::wholeYuanRounding()
{
    QFETCH(QString, text);
    QFETCH(int, yuan);
    // Preset to -1, a value no row expects, so a call that reports success without writing out
    // fails the comparison.
    qint32 out = -1;
    QVERIFY(wholeYuan(text, out));
    QCOMPARE(out, yuan);
}

void TenancyInputTest::storedValues()
{
    TenancyTexts t = validTexts();
    t.name = QStringLiteral(" O'Brien\t");
    t.sex = QStringLiteral(" 女士 ");
    t.tel = QStringLiteral("   ");
    // chuZuFromTexts converts without checking. checkTenancyTexts would refuse 1500.5, yet here it
    // rounds half to even, giving 1500, and 1501.5 gives 1502.
    t.yajin = QStringLiteral("1500.5");
    t.zujin = QStringLiteral("1501.5");
    t.shui = QStringLiteral("123.5");
    t.other = QStringLiteral("0.1");
    t.zjUnit = QStringLiteral("季");
    // A rent paid-to date before the start date is still converted as typed.
    t.zjTo = QStringLiteral("2014-08-31");
    // Expected below: the CR LF and LF line breaks vanish and the tab becomes a space.
    t.beizhu = QStringLiteral("第一行\r\n第二行\n第三行\t完");

    // With true the title is trimmed; with false, used for a change, it is kept as typed, as the
    // last comparison shows.
    const ChuZuRow rentOut = chuZuFromTexts(t, true);
    // The tab becomes a space, while the leading blank is kept.
    QCOMPARE(rentOut.czName, QStringLiteral(" O'Brien "));
    QCOMPARE(rentOut.czSex, QStringLiteral("女士"));
    QCOMPARE(rentOut.czTel, QStringLiteral("   ")); // blanks only are stored as typed
    QCOMPARE(rentOut.czYajin, 1500);
    QCOMPARE(rentOut.czZujin, 1502);
    // Readings are stored as float, so they are compared with float literals.
    QCOMPARE(rentOut.czShui, 123.5f);
    QCOMPARE(rentOut.czOther, 0.1f);
    QCOMPARE(rentOut.czZjUnit, QStringLiteral("季"));
    QCOMPARE(rentOut.czStart, QDate(2014, 9, 1));
    QCOMPARE(rentOut.czZjTo, QDate(2014, 8, 31));
    QCOMPARE(rentOut.czBeizhu, QStringLiteral("第一行第二行第三行 完"));

    // A change keeps the form of address as typed.
    QCOMPARE(chuZuFromTexts(t, false).czSex, QStringLiteral(" 女士 "));
}

QTEST_GUILESS_MAIN(TenancyInputTest)
#include "tst_tenancy_input.moc"
