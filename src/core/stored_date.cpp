/*
 * Checks that a text has the exact stored shape, "YYYY-MM-DD" or that plus " HH:MM:SS", and that
 * its numbers form a real day and clock time. digitsAt reads each fixed-width number, giving -1
 * for a non-digit, and QDate and QTime judge whether the numbers are valid.
 */
#include "core/stored_date.h"

#include <QDate>
#include <QTime>

namespace zuke {

namespace {

int digitsAt(const QString& s, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9'))
            return -1;
        value = value * 10 + (s[i].unicode() - '0');
    }
    return value;
}

} // namespace

bool isStoredDate(const QString& s)
{
    // The length is tested first, so every index read below lies inside the text.
    if ((s.size() != 10 && s.size() != 19) || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return false;
    const int y = digitsAt(s, 0, 4), m = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
    // QDate rejects days such as 2014-02-30, so a text of the right shape can still fail here.
    if (y < 0 || m < 0 || d < 0 || !QDate(y, m, d).isValid())
        return false;
    if (s.size() == 10)
        return true;
    if (s[10] != QLatin1Char(' ') || s[13] != QLatin1Char(':') || s[16] != QLatin1Char(':'))
        return false;
    const int h = digitsAt(s, 11, 2), min = digitsAt(s, 14, 2), sec = digitsAt(s, 17, 2);
    return h >= 0 && min >= 0 && sec >= 0 && QTime(h, min, sec).isValid();
}

} // namespace zuke
