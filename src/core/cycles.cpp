#include "core/cycles.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zuke {

namespace {

QString twoDecimals(double count)
{
    // Halves away from zero.
    return QString::number(std::round(count * 100.0 + 1e-9) / 100.0, 'f', 2);
}

} // namespace

const QStringList& cycleUnits()
{
    static const QStringList units = {QStringLiteral("月"), QStringLiteral("2月"), QStringLiteral("季"),
                                      QStringLiteral("半年"), QStringLiteral("年")};
    return units;
}

int GetCycleMonths(const QString& unit)
{
    static const int months[] = {1, 2, 3, 6, 12};
    const int i = cycleUnits().indexOf(unit.trimmed());
    return i < 0 ? 0 : months[i];
}

QString effectiveCycleUnit(const std::array<QString, kChargeKindCount>& units,
                           const std::array<bool, kChargeKindCount>& collected, int kind)
{
    if (kind < 0 || kind >= kChargeKindCount)
        return {};
    if (GetCycleMonths(units[kind]) != 0)
        return units[kind].trimmed();
    for (int k = kind - 1; k >= 0; --k) {
        // Rent is always collected whatever its flag says.
        if ((k == 0 || collected[k]) && GetCycleMonths(units[k]) != 0)
            return units[k].trimmed();
    }
    return {};
}

QDate GetCycleEnd(const QDate& anchor, const QString& unit, int k)
{
    const int m = GetCycleMonths(unit);
    if (m == 0 || !anchor.isValid() || k < 0)
        return {};
    // QDate::addMonths clamps to the target month's last day.
    return anchor.addMonths(k * m).addDays(-1);
}

int cycleIndexOf(const QDate& anchor, const QString& unit, const QDate& date)
{
    if (GetCycleMonths(unit) == 0 || !anchor.isValid() || !date.isValid())
        return -1;
    if (date < GetCycleEnd(anchor, unit, 0))
        return -1;
    // Cycles are at least 28 days long: start near the answer rather than walking from k = 0.
    const int m = GetCycleMonths(unit);
    const qint64 months = (date.year() - anchor.year()) * 12LL + (date.month() - anchor.month());
    int k = int(std::max<qint64>(0, months / m - 1));
    while (k > 0 && GetCycleEnd(anchor, unit, k) > date)
        --k;
    while (GetCycleEnd(anchor, unit, k + 1) <= date)
        ++k;
    return k;
}

CycleStep AddOneCycle(const QDate& start, const QDate& end, const QString& unit)
{
    const int k = cycleIndexOf(start, unit, end);
    if (k < 0)
        return {end, 0};
    return {GetCycleEnd(start, unit, k + 1), k + 1};
}

CycleStep DelOneCycle(const QDate& start, const QDate& end, const QString& unit)
{
    const QDate b0 = GetCycleEnd(start, unit, 0);
    if (!b0.isValid() || end <= b0)
        return {end, 0};
    // The first k with b_k < E <= b_(k+1) is the index of the day before E.
    const int k = cycleIndexOf(start, unit, end.addDays(-1));
    return {GetCycleEnd(start, unit, k), k};
}

CycleCount CountCycles(const QDate& start, const QDate& picked, const QString& unit)
{
    const QDate b0 = GetCycleEnd(start, unit, 0);
    if (!b0.isValid() || picked < b0)
        return {b0, 0, QStringLiteral("0")};
    const int k = cycleIndexOf(start, unit, picked);
    const QDate bk = GetCycleEnd(start, unit, k);
    const QDate bk1 = GetCycleEnd(start, unit, k + 1);
    const double count = k + double(bk.daysTo(picked)) / double(bk.daysTo(bk1));
    return {picked, count, twoDecimals(count)};
}

namespace {

// Where a date lies among the cycles of an anchor: in cycle k, `into` days past b_k of `length` days.
struct CyclePlace
{
    int k = 0;
    qint64 into = 0;
    qint64 length = 1;
};

CyclePlace placeOf(const QDate& anchor, const QString& unit, const QDate& date)
{
    const int k = cycleIndexOf(anchor, unit, date);
    const QDate bk = GetCycleEnd(anchor, unit, k);
    return {k, bk.daysTo(date), bk.daysTo(GetCycleEnd(anchor, unit, k + 1))};
}

QDate tenancyAnchor(const QDate& tenancyStart, const QDate& start, const QString& unit)
{
    const QDate b0 = GetCycleEnd(tenancyStart, unit, 0);
    return b0.isValid() && start.addDays(-1) >= b0 ? tenancyStart : start;
}

// The cycles from the day before the period start to `end` (not before it), in the anchor's cycles.
CycleCount cyclesTo(const QDate& anchor, const QDate& start, const QDate& end, const QString& unit, bool picked)
{
    const CyclePlace from = placeOf(anchor, unit, start.addDays(-1));
    const CyclePlace to = placeOf(anchor, unit, end);
    const double count =
        (to.k - from.k) + double(to.into) / double(to.length) - double(from.into) / double(from.length);
    const bool whole = from.into == 0 && to.into == 0;
    return {end, count, whole && !picked ? QString::number(to.k - from.k) : twoDecimals(count)};
}

} // namespace

CycleCount stepTenancyCycle(const QDate& tenancyStart, const QDate& start, const QDate& end, const QString& unit,
                            bool add)
{
    if (GetCycleMonths(unit) == 0 || !start.isValid() || !end.isValid())
        return {end, 0, QStringLiteral("0")};
    const QDate before = start.addDays(-1);
    if (!add && end <= before)
        return {end, 0, QStringLiteral("0")};
    const QDate anchor = tenancyAnchor(tenancyStart, start, unit);
    QDate next;
    if (add) {
        next = GetCycleEnd(anchor, unit, cycleIndexOf(anchor, unit, std::max(end, before)) + 1);
    } else {
        // Back to the boundary before the end, but never before the period: a part cycle goes back to nothing.
        next = std::max(GetCycleEnd(anchor, unit, cycleIndexOf(anchor, unit, end.addDays(-1))), before);
    }
    if (next == before)
        return {before, 0, QStringLiteral("0")};
    return cyclesTo(anchor, start, next, unit, false);
}

CycleCount countTenancyCycles(const QDate& tenancyStart, const QDate& start, const QDate& picked, const QString& unit)
{
    const QDate before = start.addDays(-1);
    if (GetCycleMonths(unit) == 0 || !start.isValid() || !picked.isValid() || picked < before)
        return {before, 0, QStringLiteral("0")};
    return cyclesTo(tenancyAnchor(tenancyStart, start, unit), start, picked, unit, true);
}

} // namespace zuke
