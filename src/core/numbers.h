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
// fraction, no exponent ("12", "-3.5", ".5"; not "1e-05"). An empty text is not a number; callers that
// treat an empty field as 0 say so themselves.
// Whole-number columns round halves away from zero first ("2.5" -> 3), then check the range.
NumberFit parseInt32(QStringView text, qint32& out);
NumberFit parseInt16(QStringView text, qint16& out);
NumberFit parseByte(QStringView text, quint8& out); // 0 to 255
// A single-precision value that is finite once rounded to a float: 3.4e38 fits, 1e39 does not.
NumberFit parseSingle(QStringView text, float& out);

// What a number a user types may be: its range, the digits it may have after the full stop, and whether its
// column holds it in single precision.
struct NumberRule
{
    double min = 0;
    double max = 0;
    int places = 0;
    bool single = false;
};

enum class TypedFit {
    Fits,
    NotANumber,    // not a plain decimal: no exponent, "inf" or "nan" either
    BelowRange,    // smaller than the rule's minimum
    AboveRange,    // larger than the rule's maximum (or than a float holds)
    TooManyPlaces, // more digits after the full stop than the field keeps
    NotExact,      // a single-precision column would give back another number than the one typed
};

// The one reading of every number a landlord types: a plain decimal (blanks around it, a sign, digits with one
// full stop), within the rule's range and places, and for a single-precision column one that the float gives
// back as typed: 1.35 fits, 99999999999 (stored as 99999997952) does not. Zeros after the last place are
// allowed ("2.50" has two places, "3.000" fits a whole-number field). `out` is set only when it fits.
TypedFit readTypedNumber(QStringView text, const NumberRule& rule, double& out);

// The rules of the exchange file's numbers. Whole columns (identities, deposit, rent) take a 32-bit whole number.
// A fraction may have as many places as a float printed in full, and need not read back exactly: an older file
// printed seven significant digits, and the float nearest to them is what the original stored as well.
inline constexpr NumberRule kFileWholeRule{-2147483648.0, 2147483647.0, 0, false};
// The single range reaches as far as values the largest float is nearest to.
inline constexpr NumberRule kFileSingleRule{-3.40282356e38, 3.40282356e38, 400, false};
// The message that refuses a text, naming its field: "押金必须是整数！".
QString typedNumberMessage(TypedFit fit, const QString& field, const NumberRule& rule);

// The same for a value already computed as a double (an amount times a count): finite as a float.
bool fitsSingle(double value);
// A double rounded half away from zero, when it lies within the 32-bit range.
bool wholeFits32(double value, qint32& out);

} // namespace zuke
