#pragma once

#include <QString>
#include <QStringView>

namespace zuke {

// Whether a typed or imported text fits the column it is meant for.
enum class NumberFit {
    Fits,
    NotANumber, // not a plain decimal number ("abc", "1,5", "inf", "nan")
    TooLarge,   // a number, but outside what the column holds
};

// A plain decimal number, blanks around it allowed: optional sign, digits with an optional full stop and
// fraction, optional exponent ("12", "-3.5", ".5", "1e-05"). An empty text is not a number; callers that
// treat an empty field as 0 say so themselves.
// Whole-number columns round halves away from zero first ("2.5" -> 3), then check the range.
NumberFit parseInt32(QStringView text, qint32& out);
NumberFit parseInt16(QStringView text, qint16& out);
NumberFit parseByte(QStringView text, quint8& out); // 0 to 255
// A single-precision value that is finite once rounded to a float: 3.4e38 fits, 1e39 does not.
NumberFit parseSingle(QStringView text, float& out);

// The same for a value already computed as a double (an amount times a count): finite as a float.
bool fitsSingle(double value);
// A double rounded half away from zero, when it lies within the 32-bit range.
bool wholeFits32(double value, qint32& out);

} // namespace zuke
