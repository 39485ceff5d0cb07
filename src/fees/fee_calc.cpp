/*
 * Turns the fee entry form's text rows into amounts, periods, checks and records. Rows are indexed
 * by kind: rent, water, electricity, gas, other and deposit. Only the three metered kinds carry
 * readings. Water and electricity also carry a shared part, which is stored added to the metered
 * amount as one single-precision sum. The deposit has no period and is stored negative for a
 * refund. emptyFeeRow and resetFeeRow prepare a row, stepCycle, pickRowEnd, applyCycleCount and
 * applyReadings recompute it, and validateFeeForm ends with checkAmountsFit. feeRecordsToPost,
 * modifiedFeeRecord and modifiedListTexts share recordForKind and rowMoney to produce what is
 * stored and listed.
 */
#include "fees/fee_calc.h"

#include "core/cycles.h"
#include "core/helpers.h"
#include "core/numbers.h"
#include "core/peizhi.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace zuke {

namespace {

QString sp(int n)
{
    // A negative width, such as a unit longer than four characters in the receipt's head, gives no
    // padding.
    return QString(qMax(0, n), QLatin1Char(' '));
}

// The boxes' values as stored; a value beyond single precision was refused by the checks, and counts as 0
// where a row is only displayed.
float single(const QString& text)
{
    const double value = leadingNumber(text);
    return fitsSingle(value) ? float(value) : 0.0f;
}

bool isMetered(int kind)
{
    // Only these three kinds have start and end readings.
    return kind == KindWater || kind == KindElectricity || kind == KindGas;
}

// Empty or reversed periods fail; a date that cannot be read counts as no period at all.
bool endBeforeStart(const FeeRowForm& row)
{
    const QDate s = dateFromText(row.start);
    const QDate e = dateFromText(row.end);
    return !s.isValid() || !e.isValid() || e < s;
}

FeeCheck fail(FeeBox box, const char* message)
{
    return {false, box, QString::fromUtf8(message)};
}

// The stored amount of a row: metered and shared parts add up in single precision; a refund is negative.
float rowMoney(int kind, const FeeForm& form)
{
    // For example, water with a metered amount of 12.5 and a shared amount of 3.0 is stored as
    // 15.5, and a refunded deposit of 500 is stored as -500.
    const FeeRowForm& row = form.rows[kind];
    switch (kind) {
    case KindWater:
    case KindElectricity:
        return single(row.amount) + single(row.sharedAmount);
    case KindDeposit:
        return form.refund ? -single(row.amount) : single(row.amount);
    default:
        return single(row.amount);
    }
}

FeeRecord recordForKind(int kind, const FeeForm& form, const QDate& postingDay)
{
    const FeeRowForm& row = form.rows[kind];
    FeeRecord rec;
    // All rows of one payment share the form's pay date.
    rec.feeDate = dateFromText(form.payDate);
    rec.feeType = feeKindCodes().at(kind);
    rec.feeMoney = rowMoney(kind, form);
    // A deposit has no period, so its start and end are the posting day and no units are set.
    if (kind == KindDeposit) {
        rec.feeStart = postingDay;
        rec.feeEnd = postingDay;
    } else {
        rec.feeStart = dateFromText(row.start);
        rec.feeEnd = dateFromText(row.end);
        rec.feeUnits = single(row.count);
    }
    if (isMetered(kind)) {
        rec.feeQcz1 = single(row.qcz);
        rec.feeQmz1 = single(row.qmz);
    }
    rec.feeFapiao = form.invoice.trimmed();
    return rec;
}

} // namespace

int readingIndexOf(int kind)
{
    // The result is the offset from KindWater, used to index a tenancy's three stored readings;
    // any other kind gives -1.
    return isMetered(kind) ? kind - KindWater : -1;
}

FeeRowForm emptyFeeRow(int kind, const TenancyFeeView& tenancy, const PeiZhi& settings)
{
    FeeRowForm row;
    // Prices come from the tenancy for rent, other and deposit, and from the settings for the
    // metered kinds. A deposit row needs no unit, period or readings, so it returns early.
    switch (kind) {
    case KindRent:
        row.price = tenancy.zujin;
        break;
    case KindWater:
        row.price = floatText(settings.ShuiRate);
        row.sharedRate = floatText(settings.ShuiOutRate);
        break;
    case KindElectricity:
        row.price = floatText(settings.DianFengRate);
        row.sharedRate = floatText(settings.DianGuRate);
        break;
    case KindGas:
        row.price = floatText(settings.MeiRate);
        break;
    case KindOther:
        row.price = tenancy.other;
        break;
    case KindDeposit:
        row.price = tenancy.yajin;
        return row;
    default:
        return row;
    }
    // A unit outside the five (an older file) is counted in the unit it falls back on; an unknown rent unit
    // stays shown as it is and the row refuses to count until it is changed.
    const std::array<bool, kChargeKindCount> collected = {true, settings.intHaveShui != 0, settings.intHaveDian != 0,
                                                          settings.intHaveMei != 0, settings.intHaveOther != 0};
    const QString effective = effectiveCycleUnit(tenancy.units, collected, kind);
    row.unit = effective.isEmpty() ? tenancy.units[kind] : effective;
    // The tenancy's start anchors the cycle counting in stepCycle and pickRowEnd.
    row.anchor = tenancy.start;
    const QDate paidTo = dateFromText(tenancy.paidTo[kind]);
    // The new period starts on the day after the paid-to date. With an unreadable paid-to date the
    // start stays empty, and the cycle steps then do nothing.
    row.start = paidTo.isValid() ? strDateText(paidTo.addDays(1)) : QString();
    // The end equals the paid-to date, one day before the start, so the row begins as an empty
    // period of zero cycles.
    row.end = tenancy.paidTo[kind];
    if (isMetered(kind))
        row.qcz = row.qmz = tenancy.readings[readingIndexOf(kind)];
    return row;
}

void resetFeeRow(int kind, FeeRowForm& row, const TenancyFeeView& tenancy)
{
    row.amount = QStringLiteral("0.0");
    row.sharedAmount = QStringLiteral("0.0");
    if (kind == KindDeposit)
        return;
    const QDate s = dateFromText(row.start);
    // The period becomes empty again (end one day before start); an unreadable start keeps the end
    // as it was.
    row.end = s.isValid() ? strDateText(s.addDays(-1)) : row.end;
    row.count = QStringLiteral("0");
    if (isMetered(kind))
        row.qcz = row.qmz = tenancy.readings[readingIndexOf(kind)];
}

void applyCycleCount(int kind, FeeRowForm& row)
{
    // For example, rent at price 800 with a count of 3 gives "2400.0". For water and electricity
    // only the shared part follows the count, because their metered amount comes from the
    // readings.
    const double count = leadingNumber(row.count);
    switch (kind) {
    case KindRent:
    case KindOther:
        row.amount = oneDecimalText(leadingNumber(row.price) * count);
        break;
    case KindWater:
    case KindElectricity:
        row.sharedAmount = oneDecimalText(count * leadingNumber(row.sharedRate));
        break;
    default:
        break;
    }
}

void applyReadings(int kind, FeeRowForm& row)
{
    if (!isMetered(kind))
        return;
    // The usage and the amount are computed in single precision, as they are stored. For example,
    // price 2.5 with readings 100 and 112 gives 30.0.
    const float used = single(row.qmz) - single(row.qcz);
    const float amount = single(row.price) * used;
    row.amount = oneDecimalText(amount);
}

QString unknownUnitMessage(int kind)
{
    static const char* const names[] = {"房租", "水费", "电费", "煤气费", "其它费"};
    // A kind outside the five periodic kinds falls back to the rent's name.
    const QString name = QString::fromUtf8(kind >= 0 && kind < kChargeKindCount ? names[kind] : names[0]);
    return name + QStringLiteral("的周期单位无效，请先在改租中选择周期单位！");
}

QString stepCycle(int kind, FeeRowForm& row, bool add)
{
    const QDate s = dateFromText(row.start);
    const QDate e = dateFromText(row.end);
    // An unreadable start or end changes nothing and reports nothing.
    if (!s.isValid() || !e.isValid())
        return {};
    // A unit of zero months cannot be counted, so the row is left as it was and the message is
    // returned.
    if (GetCycleMonths(row.unit) == 0)
        return unknownUnitMessage(kind);
    // Stepping back from an empty period (end on or before the day before start) keeps it empty
    // and only resets the count.
    if (!add && e <= s.addDays(-1)) {
        row.count = QStringLiteral("0");
        return {};
    }
    const CycleCount step = stepTenancyCycle(dateFromText(row.anchor), s, e, row.unit, add);
    row.end = strDateText(step.end);
    row.count = step.countText;
    // The new count drives the amount, so the amount is recomputed after every step.
    applyCycleCount(kind, row);
    return {};
}

QString pickRowEnd(int kind, FeeRowForm& row, const QDate& picked)
{
    const QDate s = dateFromText(row.start);
    if (!s.isValid() || !picked.isValid())
        return {};
    const bool known = GetCycleMonths(row.unit) != 0;
    // Without a unit nothing can be counted, so the picked date must not stay to post a period of no cycles.
    const CycleCount c = known ? countTenancyCycles(dateFromText(row.anchor), s, picked, row.unit)
                               : CycleCount{s.addDays(-1), 0, QStringLiteral("0")};
    row.end = strDateText(c.end);
    row.count = c.countText;
    // A date picked before the empty period, or a row without a known unit, posts nothing. The
    // amount that follows the count is zeroed, while the end and count from above are kept.
    if (!known || picked < s.addDays(-1)) {
        if (kind == KindRent || kind == KindOther)
            row.amount = QStringLiteral("0.0");
        else if (kind == KindWater || kind == KindElectricity)
            row.sharedAmount = QStringLiteral("0.0");
        return known ? QString() : unknownUnitMessage(kind);
    }
    applyCycleCount(kind, row);
    return {};
}

namespace {

// A box as the total reads it, like Val(): a number at its start counts, anything after it does not, and an
// exponent is text, so "1e39" counts as 1.
double boxNumber(const QString& text)
{
    // The text is cut at its first 'e' before reading, so "12e3" counts as 12.
    const qsizetype e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    return leadingNumber(e < 0 ? text : text.left(e));
}

} // namespace

QString totalText(const FeeForm& form)
{
    const auto& r = form.rows;
    // Summed in single precision as the amounts are stored; amounts that a float holds can add up beyond it,
    // and the total then shows the sum itself, never "inf".
    const double metered = boxNumber(r[KindRent].amount) + boxNumber(r[KindWater].amount) +
                           boxNumber(r[KindWater].sharedAmount) + boxNumber(r[KindElectricity].amount) +
                           boxNumber(r[KindElectricity].sharedAmount);
    const double periodic = metered + boxNumber(r[KindGas].amount) + boxNumber(r[KindOther].amount);
    const double deposit = boxNumber(r[KindDeposit].amount);
    const double exact = form.refund ? periodic - deposit : periodic + deposit;
    // When any partial sum is beyond single precision, the exact double sum is shown.
    if (!fitsSingle(metered) || !fitsSingle(periodic) || !fitsSingle(exact))
        return oneDecimalText(exact);
    // The sum is rounded to single precision after each of three stages (metered with shared, then
    // gas and other, then the deposit), so the shown total follows single-precision arithmetic
    // rather than the exact sum.
    float total = float(metered);
    total = float(double(total) + boxNumber(r[KindGas].amount) + boxNumber(r[KindOther].amount));
    total = float(form.refund ? double(total) - deposit : double(total) + deposit);
    return oneDecimalText(total);
}

QString BuildFpInfo(const FeeForm& form)
{
    // Lines of the receipt text end in CR LF.
    const QString nl = QStringLiteral("\r\n");
    QString text = QStringLiteral("类别 周期 费用区间") + sp(14) + QStringLiteral("周期数") + sp(3) +
                   QStringLiteral("价格(元)") + sp(4) + QStringLiteral("期初值") + sp(2) + QStringLiteral("期末值") +
                   sp(2) + QStringLiteral("费用(元)");
    const auto& r = form.rows;
    auto head = [&](int kind, const char* name) {
        const FeeRowForm& row = r[kind];
        // The unit is padded to four characters, so that the period columns line up.
        return nl + QString::fromUtf8(name) + QStringLiteral(" ") + row.unit + sp(4 - int(row.unit.size())) +
               row.start + QStringLiteral(" ") + row.end + QStringLiteral(" ") + row.count + sp(8);
    };
    auto meters = [&](const FeeRowForm& row, const QString& unit) {
        return row.qcz + unit + QStringLiteral(" ") + row.qmz + unit + QStringLiteral("  ") + row.amount;
    };
    auto shared = [&](const FeeRowForm& row) {
        return nl + sp(40) + QStringLiteral(" 平摊:") + row.sharedRate + QStringLiteral("/") + row.unit + sp(21) +
               row.sharedAmount;
    };
    if (r[KindRent].checked)
        text += head(KindRent, "房租") + r[KindRent].price + QStringLiteral("/") + r[KindRent].unit + sp(26) +
                r[KindRent].amount;
    if (r[KindWater].checked)
        text += head(KindWater, "水费") + QStringLiteral("费率:") + r[KindWater].price + QStringLiteral("/立方 ") +
                meters(r[KindWater], QStringLiteral("立方")) + shared(r[KindWater]);
    if (r[KindElectricity].checked)
        text += head(KindElectricity, "电费") + QStringLiteral("费率:") + r[KindElectricity].price +
                QStringLiteral("/度 ") + meters(r[KindElectricity], QStringLiteral("度")) + shared(r[KindElectricity]);
    if (r[KindGas].checked)
        text += head(KindGas, "煤费") + r[KindGas].price + QStringLiteral("/立方 ") +
                meters(r[KindGas], QStringLiteral("立方"));
    if (r[KindOther].checked)
        text += head(KindOther, "其它") + r[KindOther].price + QStringLiteral("/") + r[KindOther].unit + sp(26) +
                r[KindOther].amount;
    if (r[KindDeposit].checked)
        text += nl + QStringLiteral("押金 ") + sp(15) + (form.refund ? QStringLiteral("退") : QStringLiteral("收")) +
                sp(19) + r[KindDeposit].price + sp(26) + r[KindDeposit].amount;
    // The total is taken from the form as it stands and is not recomputed here.
    text += nl + QStringLiteral("合计 ") + sp(65) + form.total;
    return text;
}

void fillRowFromListRow(int kind, FeeRowForm& row, bool& refund, const QStringList& listRow)
{
    // A list row with fewer than 9 columns leaves the form row untouched. Columns 2 to 7 hold
    // start, end, count, money and the two readings.
    if (listRow.size() < 9)
        return;
    row.checked = true;
    if (kind == KindDeposit) {
        // The sign of the stored money sets the refund flag, and the box gets its magnitude: -500
        // becomes a refund of "500".
        const float a = single(listRow[5]);
        refund = a < 0;
        row.amount = floatText(std::fabs(a));
        return;
    }
    row.start = listRow[2];
    row.end = listRow[3];
    row.count = listRow[4];
    if (isMetered(kind)) {
        row.qcz = listRow[6];
        row.qmz = listRow[7];
    }
    if (kind == KindWater || kind == KindElectricity) {
        // The metered part is recomputed from the readings with the row's current price, and the
        // shared part is the stored money minus it. For example, 45.5 stored with 30.0 from the
        // readings gives a shared part of 15.5.
        applyReadings(kind, row);
        row.sharedAmount = oneDecimalText(leadingNumber(listRow[5]) - leadingNumber(row.amount));
    } else {
        row.amount = listRow[5];
    }
}

bool isNumericText(const QString& text)
{
    // Plain decimals only: an exponent is no way to write an amount or a reading.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

FeeCheck validateFeeForm(const FeeForm& form)
{
    const auto& r = form.rows;
    bool any = false;
    // The deposit row counts too, so a form with only a deposit passes this check.
    for (const FeeRowForm& row : r)
        any = any || row.checked;
    if (!any)
        return fail(FeeBox::None, "没有选中任何费用，确定没意义！");
    // Units are checked for all periodic rows before any period, so an unknown unit is reported
    // first.
    for (int kind = KindRent; kind <= KindOther; ++kind) {
        if (r[kind].checked && GetCycleMonths(r[kind].unit) == 0)
            return {false, FeeBox::None, unknownUnitMessage(kind)};
    }
    // The readings are compared as numbers; whether they are numbers at all is checked by
    // checkReadingsAreNumbers.
    auto readingsReversed = [](const FeeRowForm& row) { return leadingNumber(row.qcz) > leadingNumber(row.qmz); };

    if (r[KindRent].checked) {
        if (endBeforeStart(r[KindRent]))
            return fail(FeeBox::None, "房租没有设定费用区间！");
        if (!isNumericText(r[KindRent].amount))
            return fail(FeeBox::Zj, "房租非数字！");
    }
    if (r[KindWater].checked) {
        if (endBeforeStart(r[KindWater]))
            return fail(FeeBox::None, "水费没有设定费用区间！");
        if (readingsReversed(r[KindWater]))
            return fail(FeeBox::None, "用水量期末值不应少于期初值！");
        if (!isNumericText(r[KindWater].amount))
            return fail(FeeBox::Shui, "按用量计算水费非数字！");
        if (!isNumericText(r[KindWater].sharedAmount))
            return fail(FeeBox::ShuiOut, "平摊水费非数字！");
    }
    if (r[KindElectricity].checked) {
        if (endBeforeStart(r[KindElectricity]))
            return fail(FeeBox::None, "电费没有设定费用区间！");
        if (readingsReversed(r[KindElectricity]))
            return fail(FeeBox::None, "电量(峰)期末值不应少于期初值！");
        if (!isNumericText(r[KindElectricity].amount))
            return fail(FeeBox::DianFeng, "按用量计算电费非数字！");
        if (!isNumericText(r[KindElectricity].sharedAmount))
            return fail(FeeBox::DianGu, "平摊电费非数字！");
    }
    if (r[KindGas].checked) {
        if (endBeforeStart(r[KindGas]))
            return fail(FeeBox::None, "煤气费没有设定费用区间！");
        if (readingsReversed(r[KindGas]))
            return fail(FeeBox::None, "煤气量期末值不应少于期初值！");
        if (!isNumericText(r[KindGas].amount))
            return fail(FeeBox::Mei, "煤气费非数字！");
    }
    if (r[KindOther].checked) {
        if (endBeforeStart(r[KindOther]))
            return fail(FeeBox::None, "其它费没有设定费用区间！");
        if (!isNumericText(r[KindOther].amount))
            return fail(FeeBox::Other, "其他费非数字！");
    }
    if (r[KindDeposit].checked) {
        // The sign is checked before the format, so "-5" gets the negative message.
        if (leadingNumber(r[KindDeposit].amount) < 0)
            return fail(FeeBox::Yj, "押金不能为负数！");
        if (!isNumericText(r[KindDeposit].amount))
            return fail(FeeBox::Yj, "押金非数字！");
    }
    // Range and precision are checked only after every row passed its format checks.
    return checkAmountsFit(form);
}

namespace {

// Amounts and readings as the boxes take them: plain decimals to two places (readings four) that a float gives
// back as typed; the sign is checked where it matters.
constexpr double kSingleMax = std::numeric_limits<float>::max();
constexpr NumberRule kAmountRule{-kSingleMax, kSingleMax, 2, true};
constexpr NumberRule kReadingRule{-kSingleMax, kSingleMax, 4, true};

// Refuses a box whose number does not fit: too large with the box's own message, anything else naming it.
FeeCheck checkBox(const QString& text, const NumberRule& rule, FeeBox box, const char* name, const char* tooLarge)
{
    double value = 0;
    // Only the classification is used here; the value read is discarded.
    const TypedFit fit = readTypedNumber(text, rule, value);
    if (fit == TypedFit::Fits)
        return {};
    // A value above the range gets the box's own message, and every other misfit gets a message
    // built from the box's name and the rule.
    if (fit == TypedFit::AboveRange)
        return fail(box, tooLarge);
    return {false, box, typedNumberMessage(fit, QString::fromUtf8(name), rule)};
}

} // namespace

FeeCheck checkAmountsFit(const FeeForm& form)
{
    // A single-precision amount beyond its range would be stored as infinity, and one with more digits than a
    // float keeps would be stored as another amount than the one shown.
    struct Amount
    {
        int kind;
        bool shared;
        FeeBox box;
        const char* name;
        const char* message;
    };
    // The table's order decides which box is reported when several misfit.
    static const Amount amounts[] = {
        {KindRent, false, FeeBox::Zj, "房租", "房租数额过大！"},
        {KindWater, false, FeeBox::Shui, "按用量计算水费", "按用量计算水费数额过大！"},
        {KindWater, true, FeeBox::ShuiOut, "平摊水费", "平摊水费数额过大！"},
        {KindElectricity, false, FeeBox::DianFeng, "按用量计算电费", "按用量计算电费数额过大！"},
        {KindElectricity, true, FeeBox::DianGu, "平摊电费", "平摊电费数额过大！"},
        {KindGas, false, FeeBox::Mei, "煤气费", "煤气费数额过大！"},
        {KindOther, false, FeeBox::Other, "其他费", "其他费数额过大！"},
        {KindDeposit, false, FeeBox::Yj, "押金", "押金数额过大！"},
    };
    for (const Amount& a : amounts) {
        const FeeRowForm& row = form.rows[a.kind];
        if (!row.checked)
            continue;
        const FeeCheck check =
            checkBox(a.shared ? row.sharedAmount : row.amount, kAmountRule, a.box, a.name, a.message);
        if (!check.ok)
            return check;
    }
    // The metered and the shared part are stored as one amount.
    for (const Amount& a : amounts) {
        const FeeRowForm& row = form.rows[a.kind];
        // The metered and shared parts may each fit while their sum does not; such a sum is
        // reported on the shared box.
        if (a.shared && row.checked && !fitsSingle(leadingNumber(row.amount) + leadingNumber(row.sharedAmount)))
            return fail(a.box, a.message);
    }
    return {};
}

FeeCheck checkReadingsAreNumbers(const FeeForm& form)
{
    struct Meter
    {
        int kind;
        FeeBox qcz, qmz;
        const char* startMessage;
        const char* endMessage;
        const char* startTooLarge;
        const char* endTooLarge;
        const char* startName;
        const char* endName;
    };
    static const Meter meters[] = {
        {KindWater, FeeBox::ShuiQcz, FeeBox::ShuiQmz, "用水量期初值不是数字，请改正！",
         "用水量期末值不是数字，请改正！", "用水量期初值过大，请改正！", "用水量期末值过大，请改正！", "用水量期初值",
         "用水量期末值"},
        {KindElectricity, FeeBox::DianFengQcz, FeeBox::DianFengQmz, "电量(峰)期初值不是数字，请改正！",
         "电量(峰)期末值不是数字，请改正！", "电量(峰)期初值过大，请改正！", "电量(峰)期末值过大，请改正！",
         "电量(峰)期初值", "电量(峰)期末值"},
        {KindGas, FeeBox::MeiQcz, FeeBox::MeiQmz, "煤气量期初值不是数字，请改正！", "煤气量期末值不是数字，请改正！",
         "煤气量期初值过大，请改正！", "煤气量期末值过大，请改正！", "煤气量期初值", "煤气量期末值"},
    };
    for (const Meter& m : meters) {
        const FeeRowForm& row = form.rows[m.kind];
        if (!row.checked)
            continue;
        // Each row is checked for format before range, and its start reading before its end
        // reading.
        if (!isNumericText(row.qcz))
            return fail(m.qcz, m.startMessage);
        if (!isNumericText(row.qmz))
            return fail(m.qmz, m.endMessage);
        FeeCheck check = checkBox(row.qcz, kReadingRule, m.qcz, m.startName, m.startTooLarge);
        if (check.ok)
            check = checkBox(row.qmz, kReadingRule, m.qmz, m.endName, m.endTooLarge);
        if (!check.ok)
            return check;
    }
    return {};
}

QVector<FeeRecord> feeRecordsToPost(const FeeForm& form, qint64 tenancyId, const QDate& postingDay)
{
    QVector<FeeRecord> out;
    // Records follow the kind order, deposit included, and only checked rows give a record.
    for (int kind = 0; kind < KindCount; ++kind) {
        if (!form.rows[kind].checked)
            continue;
        FeeRecord rec = recordForKind(kind, form, postingDay);
        // Only new records get the tenancy here; modifiedFeeRecord leaves czID1 as the record's
        // default.
        rec.czID1 = tenancyId;
        out.push_back(rec);
    }
    return out;
}

FeeRecord modifiedFeeRecord(int kind, const FeeForm& form, const QDate& postingDay)
{
    return recordForKind(kind, form, postingDay);
}

QStringList modifiedListTexts(int kind, const FeeForm& form, const QStringList& oldRow)
{
    QStringList row = oldRow;
    // The row is padded to 9 columns so that the fixed indices below exist.
    while (row.size() < 9)
        row << QString();
    const FeeRowForm& f = form.rows[kind];
    row[0] = form.payDate;
    row[8] = form.invoice.trimmed();
    if (kind == KindDeposit) {
        row[5] = floatText(rowMoney(kind, form));
        return row;
    }
    row[2] = f.start;
    row[3] = f.end;
    row[4] = f.count;
    // Water and electricity show their combined stored money, while the other kinds show the
    // amount box as typed, trimmed.
    row[5] = (kind == KindWater || kind == KindElectricity) ? floatText(rowMoney(kind, form)) : f.amount.trimmed();
    if (isMetered(kind)) {
        row[6] = f.qcz;
        row[7] = f.qmz;
    }
    return row;
}

bool anyPeriodicChecked(const FeeForm& form)
{
    // The deposit is not periodic and does not count here.
    for (int kind = KindRent; kind <= KindOther; ++kind)
        if (form.rows[kind].checked)
            return true;
    return false;
}

TenancyPaidTo paidToFromForm(const FeeForm& form)
{
    TenancyPaidTo t;
    // Every periodic kind gets the end of its row, whether or not the row is checked.
    for (int kind = KindRent; kind <= KindOther; ++kind)
        t.paidTo[kind] = dateFromText(form.rows[kind].end);
    // For every metered kind, checked or not, the end reading becomes the stored reading.
    for (int kind = KindWater; kind <= KindGas; ++kind)
        t.readings[readingIndexOf(kind)] = single(form.rows[kind].qmz);
    return t;
}

} // namespace zuke
