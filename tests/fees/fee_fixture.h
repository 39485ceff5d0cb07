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

} // namespace zuke::test
