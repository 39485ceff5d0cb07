/*
 * Supplies the real clock and a sped-up one, which scales a single elapsed timer by its rate for
 * both its time and its tick count.
 */
#include "sms/sms_clock.h"

#include "core/clock.h"

namespace zuke {

QDateTime SystemSmsClock::now() const
{
    return Clock::now();
}

// A rate of zero or below runs at real speed.
TimeLapseClock::TimeLapseClock(double rate) : rate_(rate > 0 ? rate : 1.0), start_(Clock::now())
{
    started_.start();
}

QDateTime TimeLapseClock::now() const
{
    return start_.addMSecs(tickMs());
}

QDateTime TimeLapseClock::wallNow() const
{
    return Clock::now();
}

qint64 TimeLapseClock::tickMs() const
{
    return qint64(double(started_.elapsed()) * rate_);
}

} // namespace zuke
