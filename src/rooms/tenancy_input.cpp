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

namespace {

// A number below zero; "-0" is zero.
bool isNegative(const QString& number)
{
    return number.trimmed().toDouble() < 0;
}

} // namespace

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

    // Amounts that are not numbers are refused rather than stored as 0 behind the landlord's back.
    // Negative amounts and readings are refused as well: a fee window would offer them as money owed.
    qint32 whole = 0;
    if (!isPlainNumber(t.yajin))
        return {TenancyField::Yajin, QStringLiteral("押金必须是数字！")};
    if (!wholeYuan(t.yajin, whole))
        return {TenancyField::Yajin, QStringLiteral("押金数额过大！")};
    if (isNegative(t.yajin))
        return {TenancyField::Yajin, QStringLiteral("押金不能为负数！")};
    if (!isPlainNumber(t.zujin))
        return {TenancyField::Zujin, QStringLiteral("房租必须是数字！")};
    if (!wholeYuan(t.zujin, whole))
        return {TenancyField::Zujin, QStringLiteral("房租数额过大！")};
    if (isNegative(t.zujin))
        return {TenancyField::Zujin, QStringLiteral("房租不能为负数！")};
    const struct
    {
        const QString& text;
        TenancyField field;
        const char* message;
        const char* tooLarge;
        const char* negative;
    } singles[] = {
        {t.shui, TenancyField::Shui, "用水读数必须是数字！", "用水读数数值过大！", "用水读数不能为负数！"},
        {t.dianFeng, TenancyField::DianFeng, "用电读数必须是数字！", "用电读数数值过大！", "用电读数不能为负数！"},
        {t.mei, TenancyField::Mei, "煤气读数必须是数字！", "煤气读数数值过大！", "煤气读数不能为负数！"},
        {t.other, TenancyField::Other, "其它费必须是数字！", "其它费数额过大！", "其它费不能为负数！"},
    };
    for (const auto& s : singles) {
        float value = 0;
        const NumberFit fit = parseSingle(s.text, value);
        if (fit != NumberFit::Fits)
            return {s.field, QString::fromUtf8(fit == NumberFit::TooLarge ? s.tooLarge : s.message)};
        if (isNegative(s.text))
            return {s.field, QString::fromUtf8(s.negative)};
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
