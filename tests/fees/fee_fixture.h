#pragma once

// Payments of September 2014 and around it, across a past and a current tenancy of one room.
#include "test_db.h"

namespace zuke::test {

inline void addSeptemberFees(TestDb& t)
{
    const qint64 room = t.addRoom(QStringLiteral("101"));
    const qint64 past = t.addTenancy(room, false, QStringLiteral("李四"), QStringLiteral("2013-09-01"));
    const qint64 now = t.addTenancy(room, true, QStringLiteral("张三"), QStringLiteral("2014-09-01"));
    t.addFee(past, QStringLiteral("房租"), 1500, QStringLiteral("2014-08-31"));  // day before September
    t.addFee(past, QStringLiteral("押金"), 2000, QStringLiteral("2014-09-01"));  // first day
    t.addFee(past, QStringLiteral("押金"), -2000, QStringLiteral("2014-09-10")); // refunded
    t.addFee(now, QStringLiteral("房租"), 1500, QStringLiteral("2014-09-05"));   // paid for October
    t.addFee(now, QStringLiteral("其它"), 120, QStringLiteral("2014-09-15"));
    t.addFee(now, QStringLiteral("杂费"), 99, QStringLiteral("2014-09-15")); // a kind code the program never writes
    t.addFee(now, QStringLiteral("煤费"), 30, QStringLiteral("2014-09-20"));
    t.addFee(now, QStringLiteral("水费"), 32.5f, QStringLiteral("2014-09-30")); // last day
    t.addFee(now, QStringLiteral("水费"), 8, QStringLiteral("2014-09-30"));
    t.addFee(now, QStringLiteral("电费"), 92.5f, QStringLiteral("2014-10-01")); // day after
}

// Payments of every month of 2014 and just outside it, over a current and a past tenancy: rent on the first of
// each month (and for the past tenancy in the first half), water mid-month, electricity on the last day of most
// months, gas in winter, a deposit taken and one refunded, a payment with a time of day on 2014-07-31.
inline void addYearOfFees(TestDb& t)
{
    t.db().begin(); // one write to the disk instead of one per payment
    const qint64 now =
        t.addTenancy(t.addRoom(QStringLiteral("201")), true, QStringLiteral("王五"), QStringLiteral("2014-01-01"));
    const qint64 past =
        t.addTenancy(t.addRoom(QStringLiteral("202")), false, QStringLiteral("赵六"), QStringLiteral("2013-06-01"));
    const auto day = [](int m, int d) { return QDate(2014, m, d).toString(Qt::ISODate); };
    for (int m = 1; m <= 12; ++m) {
        const int last = QDate(2014, m, 1).daysInMonth();
        t.addFee(now, QStringLiteral("房租"), 1500, day(m, 1));
        t.addFee(now, QStringLiteral("水费"), 20.5f + m, day(m, 15));
        if (m % 3 != 0)
            t.addFee(now, QStringLiteral("电费"), 60.25f + 3 * m, day(m, last));
        if (m <= 3 || m >= 11)
            t.addFee(past, QStringLiteral("煤费"), 45.5f, day(m, 10));
        if (m <= 6)
            t.addFee(past, QStringLiteral("房租"), 1200, day(m, 5));
    }
    t.addFee(now, QStringLiteral("押金"), 3000, QStringLiteral("2014-01-01"));
    t.addFee(past, QStringLiteral("押金"), 1000, QStringLiteral("2013-06-01"));
    t.addFee(past, QStringLiteral("押金"), -1000, QStringLiteral("2014-06-30"));
    t.addFee(now, QStringLiteral("其它"), 50, QStringLiteral("2014-07-31 18:30:00"));
    t.addFee(now, QStringLiteral("杂费"), 99, QStringLiteral("2014-08-08")); // a kind code the program never writes
    t.addFee(now, QStringLiteral("房租"), 1500, QStringLiteral("2013-12-31"));
    t.addFee(now, QStringLiteral("其它"), 30, QStringLiteral("2015-01-01"));
    t.db().commit();
}

} // namespace zuke::test
