#include "rooms/tenancy_input.h"

#include "core/helpers.h"
#include "core/numbers.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace zuke {

bool isMobileNumber(const QString& tel)
{
    static const QRegularExpression pattern(QStringLiteral("^1[0-9]{10}$"));
    return pattern.match(tel).hasMatch();
}

bool isMobileOrBlank(const QString& tel)
{
    return tel.trimmed().isEmpty() || isMobileNumber(tel);
}

bool isPlainNumber(const QString& text)
{
    // An exponent is allowed because the shortest text of a stored reading may use one.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return pattern.match(text.trimmed()).hasMatch();
}

bool wholeYuan(const QString& text, qint32& out)
{
    if (!isPlainNumber(text))
        return false;
    // The default rounding mode sends halves to the even neighbour.
    const double rounded = std::nearbyint(text.trimmed().toDouble());
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return false;
    out = qint32(rounded);
    return true;
}

TenancyCheck checkTenancyTexts(const TenancyTexts& t)
{
    if (t.name.trimmed().isEmpty())
        return {TenancyField::Name, QStringLiteral("承租人姓名不能为空！")};
    if (!isMobileOrBlank(t.tel))
        return {TenancyField::Tel, QStringLiteral("移动电话要么空着,要么格式正确！")};
    if (dateFromText(t.end) < dateFromText(t.start))
        return {TenancyField::End, QStringLiteral("截止日期不能早于起租日期！")};
    if (t.sex.trimmed().size() > 3)
        return {TenancyField::Sex, QStringLiteral("称谓不能多于3个字符！")};

    // Every number goes through the one reading of typed numbers: a text that is not a plain decimal is refused
    // rather than stored as 0 behind the landlord's back, and what the panel keeps showing is what is stored.
    // Negative amounts and readings are refused as well: a fee window would offer them as money owed.
    constexpr double kWholeMax = std::numeric_limits<qint32>::max();
    constexpr double kSingleMax = std::numeric_limits<float>::max();
    const struct
    {
        const QString& text;
        TenancyField field;
        const char* name;
        NumberRule rule;
        bool money;
    } numbers[] = {
        // Deposit and rent are whole yuan.
        {t.yajin, TenancyField::Yajin, "押金", {0, kWholeMax, 0, false}, true},
        {t.zujin, TenancyField::Zujin, "房租", {0, kWholeMax, 0, false}, true},
        {t.shui, TenancyField::Shui, "用水读数", {0, kSingleMax, 4, true}, false},
        {t.dianFeng, TenancyField::DianFeng, "用电读数", {0, kSingleMax, 4, true}, false},
        {t.mei, TenancyField::Mei, "煤气读数", {0, kSingleMax, 4, true}, false},
        {t.other, TenancyField::Other, "其它费", {0, kSingleMax, 2, true}, true},
    };
    for (const auto& n : numbers) {
        double value = 0;
        const TypedFit fit = readTypedNumber(n.text, n.rule, value);
        if (fit == TypedFit::Fits)
            continue;
        const QString name = QString::fromUtf8(n.name);
        if (fit == TypedFit::AboveRange && n.money)
            return {n.field, name + QStringLiteral("数额过大！")};
        return {n.field, typedNumberMessage(fit, name, n.rule)};
    }
    return {};
}

ChuZuRow chuZuFromTexts(const TenancyTexts& t, bool rentOut)
{
    ChuZuRow r;
    r.czName = removeLineBreaksBlankTabs(t.name);
    r.czSex = rentOut ? removeLineBreaksBlankTabs(t.sex).trimmed() : removeLineBreaksBlankTabs(t.sex);
    r.czTel = removeLineBreaksBlankTabs(t.tel);
    r.czGdTel = removeLineBreaksBlankTabs(t.gdTel);
    r.czSfz = removeLineBreaksBlankTabs(t.sfz);
    r.czMail = removeLineBreaksBlankTabs(t.mail);
    r.czQQ = removeLineBreaksBlankTabs(t.qq);
    r.czCompany = removeLineBreaksBlankTabs(t.company);
    r.czStart = dateFromText(t.start);
    r.czEnd = dateFromText(t.end);
    wholeYuan(t.yajin, r.czYajin);
    wholeYuan(t.zujin, r.czZujin);
    r.czZjUnit = t.zjUnit;
    r.czZjTo = dateFromText(t.zjTo);
    parseSingle(t.shui, r.czShui);
    r.czShuiUnit = t.shuiUnit;
    r.czShuiTo = dateFromText(t.shuiTo);
    parseSingle(t.dianFeng, r.czDianFeng);
    r.czDianUnit = t.dianUnit;
    r.czDianTo = dateFromText(t.dianTo);
    parseSingle(t.mei, r.czMei);
    r.czMeiUnit = t.meiUnit;
    r.czMeiTo = dateFromText(t.meiTo);
    parseSingle(t.other, r.czOther);
    r.czOtherUnit = t.otherUnit;
    r.czOtherTo = dateFromText(t.otherTo);
    r.czBeizhu = removeLineBreaksBlankTabs(t.beizhu);
    return r;
}

} // namespace zuke
