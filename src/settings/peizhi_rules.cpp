/*
 * Converts between the stored settings record PeiZhi and PeiZhiForm, the texts and choices the
 * settings window shows, and checks a form before it is written back. formFromPeiZhi fills the
 * window, checkPeiZhiForm refuses the first bad entry, and applyPeiZhiForm writes the form into
 * the record, leaving the device fields alone. Both directions pass list values through listItem,
 * so a value that is not one of its list's items becomes the list's first item. The item lists are
 * built once on first use and shared by both directions and by the window.
 */
#include "settings/peizhi_rules.h"

#include "core/cycles.h"
#include "core/helpers.h"
#include "core/numbers.h"
#include "core/startup.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace zuke {

const QStringList& sendTimeItems()
{
    // Built once by the lambda on the first call: hours 6 to 22, zero-padded, give 17 items, 6
    // becoming "06:00".
    static const QStringList items = [] {
        QStringList l;
        for (int hour = 6; hour <= 22; ++hour)
            l << QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
        return l;
    }();
    return items;
}

const QStringList& stackKeepItems()
{
    static const QStringList items = [] {
        QStringList l;
        // Fifteen items, "1" to "15"; the record keeps a number, so listItem compares the number's
        // text.
        for (int day = 1; day <= 15; ++day)
            l << QString::number(day);
        return l;
    }();
    return items;
}

const QStringList& histKeepItems()
{
    static const QStringList items = {QStringLiteral("长期有效"), QStringLiteral("保留1年"), QStringLiteral("保留半年"),
                                      QStringLiteral("保留3月"), QStringLiteral("保留1月")};
    return items;
}

const QStringList& templatePlaceholders()
{
    static const QStringList items = {QStringLiteral("{房间号}"), QStringLiteral("{承租人}"), QStringLiteral("{称谓}"),
                                      QStringLiteral("{费用名称}"), QStringLiteral("{最迟缴费日期}")};
    return items;
}

namespace {

// The item equal to `value`, or the first item when the stored value is none of them.
QString listItem(const QStringList& items, const QString& value)
{
    // items must not be empty. Example: a stored send time of "05:00" is not an item, so "06:00"
    // is used.
    return items.contains(value) ? value : items.first();
}

// Rates are kept to four places, as a float gives them back.
constexpr NumberRule kRateRule{0, std::numeric_limits<float>::max(), 4, true};

std::optional<float> rateValue(const QString& text)
{
    double value = 0;
    // Any result but Fits gives no value; a fitting double is narrowed to float.
    if (readTypedNumber(text, kRateRule, value) != TypedFit::Fits)
        return std::nullopt;
    return float(value);
}

float rateOr(const QString& text, float stored)
{
    // A box that does not hold a rate keeps the record's value: text "abc" with a stored 2.5 gives
    // 2.5.
    return rateValue(text).value_or(stored);
}

} // namespace

QString defaultBackupPath(const QString& databaseFile)
{
    return databaseFolder(databaseFile) + QStringLiteral("自动备份.txt");
}

bool defaultBackupPathFits(const QString& databaseFile)
{
    // The length is counted in QString characters and compared with the record's limit of 100.
    return defaultBackupPath(databaseFile).size() <= kBackupPathMaxLength;
}

QString defaultBackupTooLongText()
{
    return QStringLiteral("默认备份路径超过100个字符,无法保存;将备份到数据库所在文件夹的自动备份.txt,"
                          "也可另选较短的路径!");
}

QString backupPathWhenOn(const PeiZhi& rec, const QString& databaseFile)
{
    const QString stored = rec.strAutoBkup.trimmed();
    if (!stored.isEmpty())
        return stored;
    // A cut path would send the backup to a folder that does not exist; an empty one means the default.
    return defaultBackupPathFits(databaseFile) ? defaultBackupPath(databaseFile) : QString();
}

QString shownBackupPath(const PeiZhi& rec, const QString& databaseFile)
{
    // Only intAutoBkup exactly 1 counts as on; any other value shows the stored path trimmed, an
    // empty one staying empty.
    return rec.intAutoBkup == 1 ? backupPathWhenOn(rec, databaseFile) : rec.strAutoBkup.trimmed();
}

PeiZhiForm formFromPeiZhi(const PeiZhi& rec, const QString& databaseFile)
{
    PeiZhiForm f;
    f.dxTail = rec.DxTail.trimmed();
    f.dxDayLim = QString::number(rec.DxDayLim);
    f.dxSendTime = listItem(sendTimeItems(), rec.DxSendTime.trimmed());
    // An index that is not one of histKeepItems' positions shows the first item; the index itself
    // is what is stored.
    f.dxHistKeep = rec.DxHistKeep < histKeepItems().size() ? rec.DxHistKeep : 0;
    f.dxStackKeep = listItem(stackKeepItems(), QString::number(rec.DxStackKeep));
    f.zjUnit = listItem(cycleUnits(), rec.strZjUnit.trimmed());
    f.haveShui = rec.intHaveShui == 1;
    f.shuiRate = floatText(rec.ShuiRate);
    f.shuiOutRate = floatText(rec.ShuiOutRate);
    f.shuiUnit = listItem(cycleUnits(), rec.strShuiUnit.trimmed());
    f.haveDian = rec.intHaveDian == 1;
    f.dianFengRate = floatText(rec.DianFengRate);
    f.dianGuRate = floatText(rec.DianGuRate);
    f.dianUnit = listItem(cycleUnits(), rec.strDianUnit.trimmed());
    f.haveMei = rec.intHaveMei == 1;
    f.meiRate = floatText(rec.MeiRate);
    f.meiUnit = listItem(cycleUnits(), rec.strMeiUnit.trimmed());
    f.haveOther = rec.intHaveOther == 1;
    f.otherUnit = listItem(cycleUnits(), rec.strOtherUnit.trimmed());
    // 0 and 1 stay as they are; every other stored value, 7 for example, is shown as 2.
    f.print = rec.intPrint == 0 ? 0 : (rec.intPrint == 1 ? 1 : 2);
    f.company = rec.strCompany.trimmed();
    f.dxCharge = rec.intDxCharge == 1;
    f.passDays = QString::number(rec.intDxPassDays);
    f.endDays = QString::number(rec.intDxEndDays);
    f.content = rec.strDxContent.trimmed();
    f.autoBkup = rec.intAutoBkup == 1;
    f.autoBkupPath = shownBackupPath(rec, databaseFile);
    return f;
}

bool isDayValue(const QString& text)
{
    // The alternation sits inside the anchored group, so only a single digit or 10 matches: "-0"
    // passes as 0, "010" does not.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d|10)$"));
    return pattern.match(text.trimmed()).hasMatch();
}

bool isDayLimit(const QString& text)
{
    // At most five digits keeps toInt far from overflow; "00007" still passes, as 7.
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,5}$"));
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch())
        return false;
    const int value = t.toInt();
    return value >= 1 && value <= 29999;
}

bool isRateValue(const QString& text)
{
    return rateValue(text).has_value();
}

PeiZhiProblem checkPeiZhiForm(const PeiZhiForm& f)
{
    if (!isDayValue(f.passDays))
        return {PeiZhiField::PassDays, QStringLiteral("过期后第多少天开始短信欠费提醒值格式错误！")};
    if (!isDayValue(f.endDays))
        return {PeiZhiField::EndDays, QStringLiteral("过期后提醒租户最迟缴费天数值格式错误！")};
    // Both texts passed the pattern above, so toInt reads them: pass 5 with end 3 is refused at
    // the first box.
    if (f.passDays.trimmed().toInt() > f.endDays.trimmed().toInt())
        return {PeiZhiField::PassDays,
                QStringLiteral("过期后提醒租户最迟缴费天数值不应小于过期后第多少天开始短信欠费提醒值！")};
    // The template is judged as it would be stored, after cleanTemplate, so a text that cleaning
    // removes entirely counts as empty.
    if (f.dxCharge && cleanTemplate(f.content).trimmed().isEmpty())
        return {PeiZhiField::Content, QStringLiteral("如果启动了短信欠费提醒,短信内容模板不能为空!")};
    if (f.print != 0 && f.company.trimmed().isEmpty())
        return {PeiZhiField::Company, QStringLiteral("打印收据时,要输入单位名称!")};
    // The record keeps at most 100 characters; a cut path would send the backup somewhere else.
    if (f.autoBkupPath.trimmed().size() > kBackupPathMaxLength)
        return {PeiZhiField::AutoBkup, QStringLiteral("备份文件路径太长(最多100个字符),请另选位置!")};
    if (!isDayLimit(f.dxDayLim))
        return {PeiZhiField::DayLim, QStringLiteral("每天短信限量应为1到29999之间的整数！")};
    // A charge that is not collected keeps whatever its disabled boxes hold.
    const struct
    {
        bool collected;
        // The texts are references into f, which outlives the loop.
        const QString& text;
        PeiZhiField field;
        const char* name;
    } rates[] = {
        {f.haveShui, f.shuiRate, PeiZhiField::ShuiRate, "水费费率"},
        {f.haveShui, f.shuiOutRate, PeiZhiField::ShuiOutRate, "水费平摊"},
        {f.haveDian, f.dianFengRate, PeiZhiField::DianFengRate, "电费费率"},
        {f.haveDian, f.dianGuRate, PeiZhiField::DianGuRate, "电费平摊"},
        {f.haveMei, f.meiRate, PeiZhiField::MeiRate, "煤气费率"},
    };
    for (const auto& r : rates) {
        double value = 0;
        const TypedFit fit = r.collected ? readTypedNumber(r.text, kRateRule, value) : TypedFit::Fits;
        // The names are UTF-8 literals, so fromUtf8 keeps their characters.
        const QString name = QString::fromUtf8(r.name);
        // Too many places or digits are named as such; anything else is not a rate at all.
        if (fit == TypedFit::TooManyPlaces || fit == TypedFit::NotExact)
            return {r.field, typedNumberMessage(fit, name, kRateRule)};
        if (fit != TypedFit::Fits)
            return {r.field, name + QStringLiteral("应为不小于0的数值！")};
    }
    return {};
}

void applyPeiZhiForm(const PeiZhiForm& f, PeiZhi& rec)
{
    rec.DxTail = f.dxTail.trimmed();
    // A checked limit lies in 1 to 29999, so the qint16 cast keeps it whole.
    rec.DxDayLim = qint16(f.dxDayLim.trimmed().toInt());
    rec.DxSendTime = listItem(sendTimeItems(), f.dxSendTime);
    // An index out of range stores 0, the same rule formFromPeiZhi applies when showing it.
    rec.DxHistKeep = quint8(f.dxHistKeep >= 0 && f.dxHistKeep < histKeepItems().size() ? f.dxHistKeep : 0);
    rec.DxStackKeep = quint8(listItem(stackKeepItems(), f.dxStackKeep).toInt());
    rec.strZjUnit = listItem(cycleUnits(), f.zjUnit);
    rec.intHaveShui = f.haveShui ? 1 : 0;
    // Rates go through rateOr: an uncollected charge's box that holds no number leaves the stored
    // rate as it was.
    rec.ShuiRate = rateOr(f.shuiRate, rec.ShuiRate);
    rec.ShuiOutRate = rateOr(f.shuiOutRate, rec.ShuiOutRate);
    rec.strShuiUnit = listItem(cycleUnits(), f.shuiUnit);
    rec.intHaveDian = f.haveDian ? 1 : 0;
    rec.DianFengRate = rateOr(f.dianFengRate, rec.DianFengRate);
    rec.DianGuRate = rateOr(f.dianGuRate, rec.DianGuRate);
    rec.strDianUnit = listItem(cycleUnits(), f.dianUnit);
    rec.intHaveMei = f.haveMei ? 1 : 0;
    rec.MeiRate = rateOr(f.meiRate, rec.MeiRate);
    rec.strMeiUnit = listItem(cycleUnits(), f.meiUnit);
    rec.intHaveOther = f.haveOther ? 1 : 0;
    rec.strOtherUnit = listItem(cycleUnits(), f.otherUnit);
    rec.intPrint = quint8(f.print == 1 || f.print == 2 ? f.print : 0);
    // Company and backup path are stored as typed; they are trimmed when the window shows them
    // again.
    rec.strCompany = f.company;
    rec.intDxCharge = f.dxCharge ? 1 : 0;
    // isDayValue already keeps these within -10 to 10, well inside qint16.
    rec.intDxPassDays = qint16(f.passDays.trimmed().toInt());
    rec.intDxEndDays = qint16(f.endDays.trimmed().toInt());
    rec.strDxContent = cleanTemplate(f.content).trimmed();
    rec.intAutoBkup = f.autoBkup ? 1 : 0;
    rec.strAutoBkup = f.autoBkupPath;
}

QString cleanTemplate(const QString& text)
{
    // The removal runs before the cut, so the 167 characters counted are the ones kept; a shorter
    // text comes back whole.
    return removeLineBreaksBlankTabs(text).left(kTemplateMaxLength);
}

int templateLength(const QString& text)
{
    return int(text.trimmed().size());
}

PlaceholderInsert insertPlaceholder(const QString& text, int caret, int selStart, int selEnd,
                                    const QString& placeholder)
{
    return insertPlaceholder(text, caret, selStart, selEnd, placeholder, kTemplateMaxLength);
}

} // namespace zuke
