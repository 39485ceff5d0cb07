#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace zuke {

namespace {

// The plain decimal form, checked by hand and converted with from_chars (no locale, no hexadecimal, no
// exponent, no "inf" or "nan"). False when the text is not such a number (or longer than 400 characters).
bool plainNumber(QStringView text, double& value)
{
    text = text.trimmed();
    const qsizetype n = text.size();
    if (n == 0 || n > 400)
        return false;
    QByteArray ascii;
    ascii.reserve(n);
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < n ? text[k].unicode() : char16_t(0); };
    if (at(i) == '+')
        ++i; // from_chars takes no plus sign
    else if (at(i) == '-')
        ascii += text[i++].toLatin1();
    int digits = 0;
    while (at(i) >= '0' && at(i) <= '9') {
        ascii += char(at(i++));
        ++digits;
    }
    if (at(i) == '.') {
        ascii += char(at(i++));
        while (at(i) >= '0' && at(i) <= '9') {
            ascii += char(at(i++));
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i != n)
        return false;
    const char* end = ascii.constData() + ascii.size();
    const auto r = std::from_chars(ascii.constData(), end, value);
    if (r.ec == std::errc::result_out_of_range) {
        // Hundreds of digits: too small rounds to zero, too large is infinite and refused by every range.
        const QByteArray beforeStop = ascii.left(ascii.indexOf('.') < 0 ? ascii.size() : ascii.indexOf('.'));
        const bool huge =
            std::any_of(beforeStop.begin(), beforeStop.end(), [](char c) { return c >= '1' && c <= '9'; });
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
        if (ascii.startsWith('-'))
            value = -value;
        return true;
    }
    return r.ec == std::errc() && r.ptr == end;
}

// Rounded half away from zero, compared as doubles before any conversion: casting an out-of-range value
// to an integer is undefined.
template <typename T> bool wholeFits(double value, T& out)
{
    const double rounded = std::round(value);
    if (!(rounded >= double(std::numeric_limits<T>::min()) && rounded <= double(std::numeric_limits<T>::max())))
        return false;
    out = T(rounded);
    return true;
}

template <typename T> NumberFit parseWhole(QStringView text, T& out)
{
    double value = 0;
    if (!plainNumber(text, value))
        return NumberFit::NotANumber;
    return wholeFits(value, out) ? NumberFit::Fits : NumberFit::TooLarge;
}

} // namespace

NumberFit parseInt32(QStringView text, qint32& out)
{
    return parseWhole(text, out);
}

NumberFit parseInt16(QStringView text, qint16& out)
{
    return parseWhole(text, out);
}

NumberFit parseByte(QStringView text, quint8& out)
{
    return parseWhole(text, out);
}

bool fitsSingle(double value)
{
    // Values up to half a step above the largest float still round to it; beyond that the float is infinite.
    const double limit = double(std::numeric_limits<float>::max()) + std::ldexp(1.0, 127 - 24);
    return std::isfinite(value) && std::fabs(value) < limit;
}

bool wholeFits32(double value, qint32& out)
{
    return wholeFits(value, out);
}

NumberFit parseSingle(QStringView text, float& out)
{
    double value = 0;
    if (!plainNumber(text, value))
        return NumberFit::NotANumber;
    if (!fitsSingle(value))
        return NumberFit::TooLarge;
    out =
        float(std::clamp(value, -double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max())));
    return NumberFit::Fits;
}

namespace {

// Digits after the full stop that matter: trailing zeros keep no place.
int placesOf(QStringView text)
{
    text = text.trimmed();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    qsizetype last = text.size() - 1;
    while (last > dot && text[last] == QLatin1Char('0'))
        --last;
    return int(last - dot);
}

// The number a float shows as: its shortest decimal, read back as a double.
double shownSingle(float value)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    double back = 0;
    std::from_chars(buffer, r.ptr, back);
    return back;
}

} // namespace

TypedFit readTypedNumber(QStringView text, const NumberRule& rule, double& out)
{
    double value = 0;
    if (!plainNumber(text, value))
        return TypedFit::NotANumber;
    if (placesOf(text) > rule.places)
        return TypedFit::TooManyPlaces;
    if (rule.single && !fitsSingle(value))
        return value < 0 ? TypedFit::BelowRange : TypedFit::AboveRange;
    // A single-precision column compares what it would hold, so the largest float typed as "3.4028235e38"
    // in digits is not too large.
    const double held = rule.single ? double(float(value)) : value;
    if (held < rule.min)
        return TypedFit::BelowRange;
    if (held > rule.max)
        return TypedFit::AboveRange;
    if (rule.single && shownSingle(float(value)) != value)
        return TypedFit::NotExact;
    out = value == 0 ? 0.0 : value; // "-0" is 0
    return TypedFit::Fits;
}

QString typedNumberMessage(TypedFit fit, const QString& field, const NumberRule& rule)
{
    switch (fit) {
    case TypedFit::Fits:
        return {};
    case TypedFit::NotANumber:
        return field + QStringLiteral("必须是数字！");
    case TypedFit::BelowRange:
        return rule.min == 0
                   ? field + QStringLiteral("不能为负数！")
                   : field + QStringLiteral("不能小于") + QString::number(rule.min, 'f', 0) + QStringLiteral("！");
    case TypedFit::AboveRange:
        return field + QStringLiteral("数值过大！");
    case TypedFit::TooManyPlaces:
        return rule.places == 0
                   ? field + QStringLiteral("必须是整数！")
                   : field + QStringLiteral("最多只能有") + QString::number(rule.places) + QStringLiteral("位小数！");
    case TypedFit::NotExact:
        return field + QStringLiteral("的有效数字过多，无法按原样保存！");
    }
    return {};
}

} // namespace zuke
