#pragma once

#include <QString>

#include <array>

namespace zuke {

class Database;

// The money taken per fee kind over a range of payment dates, in the order 房租, 水费, 电费, 煤费, 其它, 押金.
// Deposit refunds are negative deposit records, so the deposit figure is the net of the range.
struct FeeKindTotals
{
    std::array<double, 6> byKind{};
};

// Sums every fee record of every tenancy, present or past, paid from startDate to endDate (YYYY-MM-DD, both
// days included). Kinds without records stay 0; records of unknown kinds are left out. False when the
// database refused; `out` then holds what was read before.
bool sumFeesByKind(Database& db, const QString& startDate, const QString& endDate, FeeKindTotals& out);

// The statement sumFeesByKind runs, for comparisons in benchmarks.
QString feeTotalsSql();

} // namespace zuke
