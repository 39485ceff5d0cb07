#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace zuke {

namespace {

// The plain decimal form, checked by hand and converted with from_chars (no locale, no hexadecimal, no
// "inf" or "nan"). False when the text is not such a number.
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
    if (at(i) == 'e' || at(i) == 'E') {
        ascii += char(at(i++));
        if (at(i) == '+' || at(i) == '-')
            ascii += char(at(i++));
        int expDigits = 0;
        while (at(i) >= '0' && at(i) <= '9') {
            ascii += char(at(i++));
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    const char* end = ascii.constData() + ascii.size();
    const auto r = std::from_chars(ascii.constData(), end, value);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is infinite and refused below.
        value = ascii.contains("e-") || ascii.contains("E-") ? 0.0 : std::numeric_limits<double>::infinity();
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

} // namespace zuke
