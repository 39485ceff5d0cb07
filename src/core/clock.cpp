/*
 * Gives the date and time from a frozen value while one is set, otherwise from the system clock.
 */
#include "core/clock.h"

namespace zuke {

namespace {
QDateTime& frozen()
{
    static QDateTime at;
    return at;
}
} // namespace

QDate Clock::today()
{
    return now().date();
}

QDateTime Clock::now()
{
    return frozen().isValid() ? frozen() : QDateTime::currentDateTime();
}

void Clock::setNow(const QDateTime& at)
{
    frozen() = at;
}

} // namespace zuke
