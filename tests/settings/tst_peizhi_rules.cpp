// The settings rules without a window: what counts as a day, a limit and a rate, the order of the checks,
// how stored values reach the window and back, and the template editor's text rules.
#include "settings/peizhi_rules.h"

#include <QtTest>

using namespace zuke;

// Declaring PeiZhiField as a metatype lets checks_data use it as a column type and lets checks
// fetch it with QFETCH.
Q_DECLARE_METATYPE(zuke::PeiZhiField)

namespace {

// A form that passes every check.
PeiZhiForm goodForm()
{
    // Baseline for the checks: the days are in order (passDays 0 is not above endDays 3),
    // reminders are on with a non-empty template, printing is on with a company name, and every
    // rate parses. Each checks row spoils only one or two boxes, so the check it targets is the
    // one that reports.
    PeiZhiForm f;
    f.dxTail = QStringLiteral("金橘子");
    f.dxDayLim = QStringLiteral("100");
    f.dxSendTime = QStringLiteral("08:00");
    f.dxStackKeep = QStringLiteral("3");
    f.zjUnit = f.shuiUnit = f.dianUnit = f.meiUnit = f.otherUnit = QStringLiteral("月");
    f.haveShui = f.haveDian = f.haveMei = true;
    f.shuiRate = QStringLiteral("2.5");
    f.shuiOutRate = QStringLiteral("0");
    f.dianFengRate = QStringLiteral("0.6");
    f.dianGuRate = QStringLiteral("1");
    f.meiRate = QStringLiteral("3");
    f.passDays = QStringLiteral("0");
    f.endDays = QStringLiteral("3");
    f.dxCharge = true;
    f.content = QStringLiteral("{承租人}您好");
    f.print = 1;
    f.company = QStringLiteral("金橘子公寓");
    return f;
}

} // namespace

class PeiZhiRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dayValue_data();
    void dayValue();
    void dayLimit_data();
    void dayLimit();
    void rateValue_data();
    void rateValue();
    void checks_data();
    void checks();
    void disabledChargeKeepsStoredRate();
    void storedValuesOutsideTheLists_data();
    void storedValuesOutsideTheLists();
    void roundTrip();
    void backupPath_data();
    void backupPath();
    void cleanTemplate_data();
    void cleanTemplate();
    void insertPlaceholder_data();
    void insertPlaceholder();
};

// A day value is an optional single sign followed by ASCII digits with no leading zero, worth -10
// to 10, with blanks around the text ignored; "07" fails although 7 is in range, so the text form
// is checked and not only the number, while "+0" and "-0" both pass.
void PeiZhiRulesTest::dayValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("0") << "0" << true;
    QTest::newRow("+0") << "+0" << true;
    QTest::newRow("-0") << "-0" << true;
    QTest::newRow("+7") << "+7" << true;
    QTest::newRow("10") << "10" << true;
    QTest::newRow("-10") << "-10" << true;
    QTest::newRow("blanks around") << " 5 " << true;
    QTest::newRow("leading zero") << "07" << false;
    QTest::newRow("11") << "11" << false;
    QTest::newRow("-11") << "-11" << false;
    QTest::newRow("fraction") << "1.5" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("sign alone") << "-" << false;
    QTest::newRow("two signs") << "+-1" << false;
    QTest::newRow("inner blank") << "- 1" << false;
    // A full-width digit is refused, so only ASCII digits count.
    QTest::newRow("full-width digit") << "５" << false;
}

void PeiZhiRulesTest::dayValue()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(isDayValue(text), ok);
}

// A limit is a whole number from 1 to 29999 with blanks around it ignored; a sign, a fraction or
// letters are refused.
void PeiZhiRulesTest::dayLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("29999") << "29999" << true;
    QTest::newRow("blanks around") << " 100 " << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("30000") << "30000" << false;
    // 99999 is past 65535, the most an unsigned 16-bit value holds, and is refused.
    QTest::newRow("past 16 bits") << "99999" << false;
    QTest::newRow("negative") << "-5" << false;
    QTest::newRow("fraction") << "10.5" << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("empty") << "" << false;
}

void PeiZhiRulesTest::dayLimit()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(isDayLimit(text), ok);
}

// A rate is a non-negative decimal: an optional plus sign, digits with at most one point that may
// start or end the text, at most four places after the point, and blanks around it ignored;
// commas, units, exponents and a lone point are refused.
void PeiZhiRulesTest::rateValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("0") << "0" << true;
    QTest::newRow("decimal") << "0.1" << true;
    QTest::newRow("no leading digit") << ".5" << true;
    QTest::newRow("trailing point") << "5." << true;
    QTest::newRow("plus sign") << "+1.5" << true;
    QTest::newRow("blanks around") << " 2 " << true;
    QTest::newRow("negative") << "-1" << false;
    QTest::newRow("letters after") << "1.5元" << false;
    QTest::newRow("comma") << "1,5" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("point alone") << "." << false;
    QTest::newRow("exponent") << "1e5" << false;
    // Forty nines exceed the largest float, about 3.4e38, so the text cannot be held as a float
    // and is refused.
    QTest::newRow("beyond a float") << QString(40, QLatin1Char('9')) << false;
    // Eleven digits are more than the roughly seven significant digits a float keeps, so this
    // value would not come back as typed and is refused.
    QTest::newRow("more digits than a float keeps") << "99999999999" << false;
    // 1.35 has no exact binary float form but is still accepted, as is a fourth place such as
    // 0.5283; only a fifth place is refused.
    QTest::newRow("1.35 kept as typed") << "1.35" << true;
    QTest::newRow("four places") << "0.5283" << true;
    QTest::newRow("five places") << "0.52831" << false;
}

void PeiZhiRulesTest::rateValue()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(isRateValue(text), ok);
}

// Each row spoils one or more boxes of a good form; the first check in order must report.
void PeiZhiRulesTest::checks_data()
{
    // box and value, then box2 and value2, name form fields that setBox overwrites in that order,
    // and an empty name leaves the form as it is; field and message give the first problem
    // expected, and None with an empty message means the form passes.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("box2");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<PeiZhiField>("field");
    QTest::addColumn<QString>("message");

    const QString passFormat = QStringLiteral("过期后第多少天开始短信欠费提醒值格式错误！");
    const QString endFormat = QStringLiteral("过期后提醒租户最迟缴费天数值格式错误！");
    const QString order = QStringLiteral("过期后提醒租户最迟缴费天数值不应小于过期后第多少天开始短信欠费提醒值！");
    const QString empty = QStringLiteral("如果启动了短信欠费提醒,短信内容模板不能为空!");
    const QString company = QStringLiteral("打印收据时,要输入单位名称!");

    // The paired rows fix the order of the checks: the start-day format before the end-day format,
    // the day order before the template, the template before the company, and the company before
    // the daily limit; each rate row spoils one box and only shows which rate is named.
    QTest::newRow("all good") << ""
                              << ""
                              << ""
                              << "" << PeiZhiField::None << "";
    QTest::newRow("start day bad") << "passDays"
                                   << "07"
                                   << ""
                                   << "" << PeiZhiField::PassDays << passFormat;
    QTest::newRow("both days bad: start first") << "passDays"
                                                << "x"
                                                << "endDays"
                                                << "x" << PeiZhiField::PassDays << passFormat;
    QTest::newRow("end day bad") << "endDays"
                                 << "11"
                                 << ""
                                 << "" << PeiZhiField::EndDays << endFormat;
    // Equal days pass, so the end day only has to be no smaller than the start day; 4 against 3
    // fails.
    QTest::newRow("start equals end") << "passDays"
                                      << "3"
                                      << "endDays"
                                      << "3" << PeiZhiField::None << "";
    QTest::newRow("start after end") << "passDays"
                                     << "4"
                                     << "endDays"
                                     << "3" << PeiZhiField::PassDays << order;
    QTest::newRow("numeric, not text order") << "passDays"
                                             << "-10"
                                             << "endDays"
                                             << "-9" << PeiZhiField::None << "";
    // passDays 5 against endDays 3 and an empty template are both faults here, and the order
    // problem is the one reported.
    QTest::newRow("order before template") << "passDays"
                                           << "5"
                                           << "content"
                                           << "" << PeiZhiField::PassDays << order;
    // A template of blanks only, or of line breaks only, counts as empty.
    QTest::newRow("empty template") << "content"
                                    << "  "
                                    << ""
                                    << "" << PeiZhiField::Content << empty;
    QTest::newRow("template of line breaks") << "content"
                                             << "\r\n\n"
                                             << ""
                                             << "" << PeiZhiField::Content << empty;
    // setBox turns "0" into false, so with reminders off an empty template is allowed.
    QTest::newRow("empty template, reminders off") << "content"
                                                   << ""
                                                   << "dxCharge"
                                                   << "0" << PeiZhiField::None << "";
    QTest::newRow("template before company") << "content"
                                             << ""
                                             << "company"
                                             << "" << PeiZhiField::Content << empty;
    QTest::newRow("no company") << "company"
                                << " "
                                << ""
                                << "" << PeiZhiField::Company << company;
    // Print value 2 needs a company just as 1 does; only 0 lets the company be empty.
    QTest::newRow("no company, A4") << "company"
                                    << ""
                                    << "print"
                                    << "2" << PeiZhiField::Company << company;
    QTest::newRow("no company, no printing") << "company"
                                             << ""
                                             << "print"
                                             << "0" << PeiZhiField::None << "";
    QTest::newRow("company before limit") << "company"
                                          << ""
                                          << "dxDayLim"
                                          << "0" << PeiZhiField::Company << company;
    QTest::newRow("day limit 0") << "dxDayLim"
                                 << "0"
                                 << ""
                                 << "" << PeiZhiField::DayLim << "每天短信限量应为1到29999之间的整数！";
    QTest::newRow("water rate") << "shuiRate"
                                << "abc"
                                << ""
                                << "" << PeiZhiField::ShuiRate << "水费费率应为不小于0的数值！";
    QTest::newRow("water shared") << "shuiOutRate"
                                  << "-1"
                                  << ""
                                  << "" << PeiZhiField::ShuiOutRate << "水费平摊应为不小于0的数值！";
    // With haveShui off the water rate is not checked at all, so "abc" passes; haveMei does the
    // same for the gas rate below.
    QTest::newRow("water off, rate ignored") << "shuiRate"
                                             << "abc"
                                             << "haveShui"
                                             << "0" << PeiZhiField::None << "";
    // An empty rate is refused like any other text that is not a number.
    QTest::newRow("electricity rate") << "dianFengRate"
                                      << ""
                                      << ""
                                      << "" << PeiZhiField::DianFengRate << "电费费率应为不小于0的数值！";
    QTest::newRow("electricity shared") << "dianGuRate"
                                        << "1元"
                                        << ""
                                        << "" << PeiZhiField::DianGuRate << "电费平摊应为不小于0的数值！";
    QTest::newRow("gas rate") << "meiRate"
                              << "-0.5"
                              << ""
                              << "" << PeiZhiField::MeiRate << "煤气费率应为不小于0的数值！";
    QTest::newRow("gas off, rate ignored") << "meiRate"
                                           << "x"
                                           << "haveMei"
                                           << "0" << PeiZhiField::None << "";
}

namespace {
// Writes one data-row value into the named form field. Switch fields are true only for "1", and
// print is read with toInt. An empty name does nothing, so single-box rows leave box2 alone, and
// an unknown name fails the running test through QFAIL, which catches a misspelled name in the
// data rows.
void setBox(PeiZhiForm& f, const QString& box, const QString& value)
{
    if (box.isEmpty())
        return;
    if (box == QLatin1String("passDays"))
        f.passDays = value;
    else if (box == QLatin1String("endDays"))
        f.endDays = value;
    else if (box == QLatin1String("content"))
        f.content = value;
    else if (box == QLatin1String("dxCharge"))
        f.dxCharge = value == QLatin1String("1");
    else if (box == QLatin1String("company"))
        f.company = value;
    else if (box == QLatin1String("print"))
        f.print = value.toInt();
    else if (box == QLatin1String("dxDayLim"))
        f.dxDayLim = value;
    else if (box == QLatin1String("shuiRate"))
        f.shuiRate = value;
    else if (box == QLatin1String("shuiOutRate"))
        f.shuiOutRate = value;
    else if (box == QLatin1String("haveShui"))
        f.haveShui = value == QLatin1String("1");
    else if (box == QLatin1String("dianFengRate"))
        f.dianFengRate = value;
    else if (box == QLatin1String("dianGuRate"))
        f.dianGuRate = value;
    else if (box == QLatin1String("meiRate"))
        f.meiRate = value;
    else if (box == QLatin1String("haveMei"))
        f.haveMei = value == QLatin1String("1");
    else
        QFAIL(qPrintable(QStringLiteral("unknown box ") + box));
}
} // namespace

void PeiZhiRulesTest::checks()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, box2);
    QFETCH(QString, value2);
    QFETCH(PeiZhiField, field);
    QFETCH(QString, message);
    PeiZhiForm f = goodForm();
    setBox(f, box, value);
    setBox(f, box2, value2);
    // checkPeiZhiForm returns a single problem, the first in check order, or field None with an
    // empty message when the form passes.
    const PeiZhiProblem p = checkPeiZhiForm(f);
    QCOMPARE(p.field, field);
    QCOMPARE(p.message, message);
}

void PeiZhiRulesTest::disabledChargeKeepsStoredRate()
{
    // The record already holds rates, so the asserts below can tell a kept stored rate from one
    // taken from the form.
    PeiZhi rec;
    rec.ShuiRate = 2.5f;
    rec.MeiRate = 3.0f;
    PeiZhiForm f = goodForm();
    f.haveShui = false;
    f.shuiRate = QStringLiteral("abc"); // typed, then water switched off
    f.haveMei = false;
    f.meiRate = QStringLiteral("4.5"); // a number: taken even though gas is off
    // Both switched-off rates skip their checks, so the form passes even with "abc" in the water
    // box.
    QVERIFY(checkPeiZhiForm(f).ok());
    applyPeiZhiForm(f, rec);
    QCOMPARE(rec.intHaveShui, quint8(0));
    QCOMPARE(rec.ShuiRate, 2.5f);
    QCOMPARE(rec.MeiRate, 4.5f);
}

// Each row gives stored values and the texts the window should show. In "hour without zero",
// "9:00" is not a list item and shows "06:00". In "out of range", history keep 5, stack keep 16
// and an unknown unit show 0, "1" and the first unit, and 255 and 0 do the same in "empty and
// zero".
void PeiZhiRulesTest::storedValuesOutsideTheLists_data()
{
    QTest::addColumn<QString>("sendTime");
    QTest::addColumn<int>("histKeep");
    QTest::addColumn<int>("stackKeep");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("shownSendTime");
    QTest::addColumn<int>("shownHistKeep");
    QTest::addColumn<QString>("shownStackKeep");
    QTest::addColumn<QString>("shownUnit");
    QTest::newRow("all items") << "22:00" << 4 << 15 << "半年"
                               << "22:00" << 4 << "15"
                               << "半年";
    QTest::newRow("hour without zero") << "9:00" << 1 << 1 << "季"
                                       << "06:00" << 1 << "1"
                                       << "季";
    QTest::newRow("out of range") << "23:00" << 5 << 16 << "周"
                                  << "06:00" << 0 << "1"
                                  << "月";
    QTest::newRow("empty and zero") << "" << 255 << 0 << ""
                                    << "06:00" << 0 << "1"
                                    << "月";
}

// A stored value that is not an item shows the first item, and saving then stores that item.
void PeiZhiRulesTest::storedValuesOutsideTheLists()
{
    QFETCH(QString, sendTime);
    QFETCH(int, histKeep);
    QFETCH(int, stackKeep);
    QFETCH(QString, unit);
    QFETCH(QString, shownSendTime);
    QFETCH(int, shownHistKeep);
    QFETCH(QString, shownStackKeep);
    QFETCH(QString, shownUnit);
    PeiZhi rec;
    rec.DxSendTime = sendTime;
    rec.DxHistKeep = quint8(histKeep);
    rec.DxStackKeep = quint8(stackKeep);
    // One unit value goes into all five unit fields, so each row checks all five unit lists at
    // once.
    rec.strZjUnit = rec.strShuiUnit = rec.strDianUnit = rec.strMeiUnit = rec.strOtherUnit = unit;
    rec.DxDayLim = 100;
    const PeiZhiForm f = formFromPeiZhi(rec, QStringLiteral("/data/zuke1.mdb"));
    QCOMPARE(f.dxSendTime, shownSendTime);
    QCOMPARE(f.dxHistKeep, shownHistKeep);
    QCOMPARE(f.dxStackKeep, shownStackKeep);
    for (const QString& u : {f.zjUnit, f.shuiUnit, f.dianUnit, f.meiUnit, f.otherUnit})
        QCOMPARE(u, shownUnit);
    // saved starts as a copy of rec, so only the fields the form carries can change; the saved
    // texts are compared trimmed, so padding in the stored form does not count.
    PeiZhi saved = rec;
    applyPeiZhiForm(f, saved);
    QCOMPARE(saved.DxSendTime.trimmed(), shownSendTime);
    QCOMPARE(int(saved.DxHistKeep), shownHistKeep);
    // Stack keep is shown as text and stored as a number, so "15" on screen is 15 in the record.
    QCOMPARE(QString::number(saved.DxStackKeep), shownStackKeep);
    QCOMPARE(saved.strShuiUnit.trimmed(), shownUnit);
    QCOMPARE(saved.strOtherUnit.trimmed(), shownUnit);
}

// Loading a record into the window's texts and saving them unchanged gives the same record.
void PeiZhiRulesTest::roundTrip()
{
    PeiZhi rec;
    // Every field the form carries gets a value unlike its default, so a field that is not loaded
    // or not saved breaks a comparison below.
    rec.intAutoBkup = 1;
    rec.strAutoBkup = QStringLiteral("/mnt/usb/备份.txt");
    rec.DxUserFlag = QStringLiteral("1");
    rec.DxUser = QStringLiteral("WAVECOM");
    // The trailing blank does not survive the round trip: rec.DxTail is trimmed before the
    // compare, so saved must hold the tail without it.
    rec.DxTail = QStringLiteral("金橘子 ");
    rec.DxDayLim = 29999;
    rec.DxSendTime = QStringLiteral("06:00");
    rec.DxHistKeep = 2;
    rec.DxStackKeep = 15;
    rec.strZjUnit = QStringLiteral("年");
    rec.intHaveShui = 1;
    // 0.1f is not exactly 0.1, yet the form shows "0.1", and saving that text must give back the
    // same float, which the ShuiRate compare checks.
    rec.ShuiRate = 0.1f;
    rec.ShuiOutRate = 123.5f;
    rec.strShuiUnit = QStringLiteral("月");
    rec.DianFengRate = 0.58f;
    rec.strDianUnit = QStringLiteral("2月");
    rec.intHaveMei = 1;
    rec.MeiRate = 3.3f;
    rec.strMeiUnit = QStringLiteral("季");
    rec.strOtherUnit = QStringLiteral("半年");
    rec.intDxCharge = 1;
    rec.intDxPassDays = -3;
    rec.intDxEndDays = 10;
    rec.strDxContent = QStringLiteral("{承租人}{称谓}您好");
    rec.intPrint = 2;
    rec.strCompany = QStringLiteral("金橘子公寓");

    const PeiZhiForm f = formFromPeiZhi(rec, QStringLiteral("/data/zuke1.mdb"));
    QCOMPARE(f.passDays, QStringLiteral("-3"));
    QCOMPARE(f.shuiRate, QStringLiteral("0.1"));
    QCOMPARE(f.shuiOutRate, QStringLiteral("123.5"));
    QCOMPARE(f.print, 2);
    QVERIFY(checkPeiZhiForm(f).ok());

    PeiZhi saved;
    // DxUserFlag is "0" before applying and must still read "0" after, so applyPeiZhiForm leaves
    // it alone; it and DxUser are then copied from rec so that only the window's fields remain to
    // compare.
    saved.DxUserFlag = QStringLiteral("0");
    applyPeiZhiForm(f, saved);
    QCOMPARE(saved.DxUserFlag.text(), QStringLiteral("0")); // the device fields are not the window's
    saved.DxUserFlag = rec.DxUserFlag;
    saved.DxUser = rec.DxUser;
    rec.DxTail = rec.DxTail.trimmed();
    QCOMPARE(saved.intAutoBkup, rec.intAutoBkup);
    QCOMPARE(saved.strAutoBkup, rec.strAutoBkup);
    QCOMPARE(saved.DxTail, rec.DxTail);
    QCOMPARE(saved.DxDayLim, rec.DxDayLim);
    QCOMPARE(saved.DxSendTime, rec.DxSendTime);
    QCOMPARE(saved.DxHistKeep, rec.DxHistKeep);
    QCOMPARE(saved.DxStackKeep, rec.DxStackKeep);
    QCOMPARE(saved.strZjUnit, rec.strZjUnit);
    QCOMPARE(saved.ShuiRate, rec.ShuiRate);
    QCOMPARE(saved.ShuiOutRate, rec.ShuiOutRate);
    QCOMPARE(saved.strDianUnit, rec.strDianUnit);
    QCOMPARE(saved.intHaveDian, rec.intHaveDian);
    QCOMPARE(saved.DianFengRate, rec.DianFengRate);
    QCOMPARE(saved.MeiRate, rec.MeiRate);
    QCOMPARE(saved.strOtherUnit, rec.strOtherUnit);
    QCOMPARE(saved.intDxCharge, rec.intDxCharge);
    QCOMPARE(saved.intDxPassDays, rec.intDxPassDays);
    QCOMPARE(saved.intDxEndDays, rec.intDxEndDays);
    QCOMPARE(saved.strDxContent, rec.strDxContent);
    QCOMPARE(saved.intPrint, rec.intPrint);
    QCOMPARE(saved.strCompany, rec.strCompany);
}

void PeiZhiRulesTest::backupPath_data()
{
    QTest::addColumn<int>("on");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("whenOn");
    // The default is a fixed file name in the database's folder. shownBackupPath gives the trimmed
    // stored path, or the default only when backup is on; backupPathWhenOn falls back to the
    // default whenever nothing is stored, and three blanks count as nothing stored.
    const QString def = QStringLiteral("/data/zuke/自动备份.txt");
    QTest::newRow("on, none stored") << 1 << "   " << def << def;
    QTest::newRow("on, stored") << 1 << " /mnt/usb/b.txt "
                                << "/mnt/usb/b.txt"
                                << "/mnt/usb/b.txt";
    QTest::newRow("off, none stored") << 0 << ""
                                      << "" << def;
    QTest::newRow("off, stored") << 0 << "/mnt/usb/b.txt"
                                 << "/mnt/usb/b.txt"
                                 << "/mnt/usb/b.txt";
}

void PeiZhiRulesTest::backupPath()
{
    QFETCH(int, on);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, whenOn);
    PeiZhi rec;
    rec.intAutoBkup = quint8(on);
    rec.strAutoBkup = stored;
    const QString db = QStringLiteral("/data/zuke/zuke1.mdb");
    // fromNativeSeparators turns backslashes into slashes, so the compares also hold on Windows.
    QCOMPARE(QDir::fromNativeSeparators(shownBackupPath(rec, db)), shown);
    QCOMPARE(QDir::fromNativeSeparators(backupPathWhenOn(rec, db)), whenOn);
}

void PeiZhiRulesTest::cleanTemplate_data()
{
    // cleanTemplate drops line breaks, turns a tab into a blank and cuts the text to 167
    // characters. templateLength ignores blanks at both ends but counts inner ones, so padded text
    // counts 2 and "a b" counts 3; in "line breaks removed" a placeholder counts by its own
    // characters, 2 + 5 = 7.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");
    QTest::addColumn<int>("length");
    QTest::newRow("plain") << "您好"
                           << "您好" << 2;
    QTest::newRow("line breaks removed") << "您好\r\n{承租人}\n"
                                         << "您好{承租人}" << 7;
    QTest::newRow("blanks kept, not counted") << "  您好  "
                                              << "  您好  " << 2;
    QTest::newRow("tab as blank") << "a\tb"
                                  << "a b" << 3;
    QTest::newRow("cut to the record") << QString(170, QLatin1Char('x')) << QString(167, QLatin1Char('x')) << 167;
}

void PeiZhiRulesTest::cleanTemplate()
{
    QFETCH(QString, text);
    QFETCH(QString, clean);
    QFETCH(int, length);
    QCOMPARE(zuke::cleanTemplate(text), clean);
    QCOMPARE(templateLength(zuke::cleanTemplate(text)), length);
}

void PeiZhiRulesTest::insertPlaceholder_data()
{
    // A placeholder goes in at the caret or replaces the selection, and the new caret sits right
    // after it. The room placeholder is 5 characters: "middle" inserts at 3 and gives caret 8, and
    // "replaces the selection" drops positions 2 to 4 and leaves caret 2 + 5 = 7.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selEnd");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<bool>("inserted");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("newCaret");
    const QString room = QStringLiteral("{房间号}");
    QTest::newRow("empty template") << "" << 0 << 0 << 0 << room << true << "{房间号}" << 5;
    QTest::newRow("middle") << "您好,的费" << 3 << 3 << 3 << room << true << "您好,{房间号}的费" << 8;
    QTest::newRow("replaces the selection") << "您好XX的" << 2 << 4 << 4 << room << true << "您好{房间号}的" << 7;
    // A placeholder already in the text is not added again, and a caret inside another placeholder
    // (5 lies within the one spanning 3 to 8) is refused; a caret just before its brace or after
    // its closing brace is allowed. Refused inserts return the text and caret unchanged.
    QTest::newRow("already there") << "{房间号}您好" << 7 << 7 << 7 << room << false << "{房间号}您好" << 7;
    QTest::newRow("caret inside another") << "abc{承租人}" << 5 << 5 << 5 << room << false << "abc{承租人}" << 5;
    QTest::newRow("caret before the brace")
        << "abc{承租人}" << 3 << 3 << 3 << room << true << "abc{房间号}{承租人}" << 8;
    QTest::newRow("caret at the end") << "abc{承租人}" << 8 << 8 << 8 << room << true << "abc{承租人}{房间号}" << 13;
    QTest::newRow("between two placeholders")
        << "{承租人}{称谓}" << 5 << 5 << 5 << room << true << "{承租人}{房间号}{称谓}" << 10;
    // 163 + 5 = 168 would pass the 167 limit and is refused, while 162 + 5 = 167 is accepted, so
    // the limit includes 167.
    QTest::newRow("would pass the limit")
        << QString(163, QLatin1Char('x')) << 0 << 0 << 0 << room << false << QString(163, QLatin1Char('x')) << 0;
    QTest::newRow("exactly at the limit") << QString(162, QLatin1Char('x')) << 162 << 162 << 162 << room << true
                                          << QString(162, QLatin1Char('x')) + room << 167;
}

void PeiZhiRulesTest::insertPlaceholder()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selEnd);
    QFETCH(int, caret);
    QFETCH(QString, placeholder);
    QFETCH(bool, inserted);
    QFETCH(QString, result);
    QFETCH(int, newCaret);
    // insertPlaceholder takes the caret before the selection bounds, unlike the order of the data
    // columns.
    const PlaceholderInsert r = zuke::insertPlaceholder(text, caret, selStart, selEnd, placeholder);
    QCOMPARE(r.inserted, inserted);
    QCOMPARE(r.text, result);
    QCOMPARE(r.caret, newCaret);
}

QTEST_GUILESS_MAIN(PeiZhiRulesTest)
#include "tst_peizhi_rules.moc"
