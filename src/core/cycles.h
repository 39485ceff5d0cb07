#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace zuke {

// Cycle units: "月" 1, "2月" 2, "季" 3, "半年" 6, "年" 12 months. 0 for any other text.
int GetCycleMonths(const QString& unit);
// The five unit texts in list order.
const QStringList& cycleUnits();

// The charge kinds in the order their units fall back on each other: rent, water, electricity, gas, other.
inline constexpr int kChargeKindCount = 5;

// The unit a charge's cycles are counted in. Older files may hold a unit outside the five; such a charge keeps the
// unit of the nearest collected kind before it (rent is always collected), so it is still billed and reminded.
// Empty when no kind up to and including `kind` has a known unit (an unknown rent unit).
QString effectiveCycleUnit(const std::array<QString, kChargeKindCount>& units,
                           const std::array<bool, kChargeKindCount>& collected, int kind);

// The end of the k-th cycle after the anchor: (anchor + k * months) - 1 day, computed from the anchor
// directly so nothing drifts; adding months keeps the day or takes the target month's last day.
// k = 0 gives the day before the anchor. Invalid for an unknown unit.
QDate GetCycleEnd(const QDate& anchor, const QString& unit, int k);

struct CycleStep
{
    QDate end;     // the new end; unchanged when only the count changed
    int count = 0; // whole cycles from the period start
};

// One more cycle: from a boundary to the next, from inside a cycle to that cycle's end.
CycleStep AddOneCycle(const QDate& start, const QDate& end, const QString& unit);
// One cycle less: from a boundary to the previous one, from inside a cycle back to the previous end.
// An empty period stays as it is with a count of 0.
CycleStep DelOneCycle(const QDate& start, const QDate& end, const QString& unit);

struct CycleCount
{
    QDate end;
    double count = 0;
    QString countText; // "0" for an end before the period, else "0.00"
};
// Cycles from the period start to a picked end date, possibly fractional.
CycleCount CountCycles(const QDate& start, const QDate& picked, const QString& unit);

// The period of a payment measured in the tenancy's own cycles, whose boundaries are anchored on the tenancy's
// start (as the arrears rule and the reminders see them) rather than on the period's start: a tenancy begun on
// the 31st pays to the 27th of February and then to the 30th of March, not the 27th ever after. From a paid-to
// date between two boundaries (a part of a cycle picked earlier, an older file) the first step goes to the next
// boundary and counts the part of that cycle it covers. A period beginning before the tenancy's first cycle, or
// a tenancy without a start, is measured from the period's own start, as AddOneCycle and CountCycles do.
// The count text is a whole number after a step between boundaries, else "0.00" like a pick.
CycleCount stepTenancyCycle(const QDate& tenancyStart, const QDate& start, const QDate& end, const QString& unit,
                            bool add);
CycleCount countTenancyCycles(const QDate& tenancyStart, const QDate& start, const QDate& picked, const QString& unit);

// Finds the first k >= 0 with b_k <= date < b_(k+1) for boundaries anchored on `anchor`; -1 when the date
// lies before b_0 or the unit is unknown.
int cycleIndexOf(const QDate& anchor, const QString& unit, const QDate& date);

} // namespace zuke
