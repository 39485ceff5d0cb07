#pragma once

#include "fees/fee_totals.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace zuke {

class Database;

// A range is charted by month, or by day when it lies within one calendar month.
enum class PeriodStep { Day, Month };

// The money taken per fee kind in one period of a range. The first and last period are cut to the range.
struct PeriodTotals
{
    QDate first;
    QDate last;
    FeeKindTotals totals;
};

PeriodStep periodStepFor(const QDate& start, const QDate& end);

// The periods of startDate..endDate (YYYY-MM-DD, both days included) in order, those without payments too,
// each with the sums sumFeesByKind would give for its days. An empty list when the end is before the start
// or a date is not a day. False when the database refused; `out` then holds what was read before.
// With `whole`, the sums of the whole range as sumFeesByKind gives them, from the same single pass.
// `whileReading` is called before the first row and then every few thousand rows (a window lets events through).
bool sumFeesByPeriod(Database& db, const QString& startDate, const QString& endDate, QList<PeriodTotals>& out,
                     FeeKindTotals* whole = nullptr, const std::function<void()>& whileReading = {});

// The periods a chart draws: a range of more than 24 months loses its leading and trailing periods in which
// nothing was taken, so that a range over all years does not draw centuries of empty bars.
QList<PeriodTotals> chartedPeriods(const QList<PeriodTotals>& periods);

} // namespace zuke
