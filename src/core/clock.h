#pragma once

#include <QDate>
#include <QDateTime>

namespace zuke {

// Today and now for every rule that depends on the date; tests set them.
class Clock
{
public:
    static QDate today();
    static QDateTime now();
    // Freezes the clock at `at` (tests). An invalid value returns to the system clock.
    static void setNow(const QDateTime& at);
    static void setToday(const QDate& day) { setNow(QDateTime(day, QTime(9, 0))); }
    static void reset() { setNow({}); }
};

} // namespace zuke
