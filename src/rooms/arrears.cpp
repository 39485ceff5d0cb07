/*
 * Works out which charges of a tenancy are overdue. chargeDueDate locates the cycle of a paid-to
 * date with cycleIndexOf and returns the end of the following cycle; blnQianFee checks rent
 * directly against its paid-to date, applies chargeDueDate to every other collected charge and ORs
 * their bits; RefreshQfStatus turns the bits into the red arrears text.
 */
#include "rooms/arrears.h"

#include "core/cycles.h"
#include "core/peizhi.h"

#include <QStringList>

#include <array>

namespace zuke {

QDate chargeDueDate(const QDate& start, const QString& unit, const QDate& paidTo)
{
    // A unit of zero months is one GetCycleMonths does not know; any such unit or invalid date
    // gives an invalid due date.
    if (!start.isValid() || GetCycleMonths(unit) == 0 || !paidTo.isValid())
        return {};
    const int k = cycleIndexOf(start, unit, paidTo);
    // A paid-to date in cycle k is due at the end of cycle k + 1; a negative index falls back to
    // the end of cycle 1.
    return GetCycleEnd(start, unit, k < 0 ? 1 : k + 1);
}

int blnQianFee(const ArrearsInput& t, const PeiZhi& settings, const QDate& today)
{
    int result = 0;
    // Rent is overdue from the day after its paid-to date; a missing paid-to date counts as
    // overdue.
    if (!t.czZjTo.isValid() || today > t.czZjTo)
        result |= RentBit;
    // The arrays are indexed by kind: 0 rent, 1 water, 2 electricity, 3 gas, 4 other; rent is
    // always collected.
    const std::array<QString, kChargeKindCount> units = {t.czZjUnit, t.czShuiUnit, t.czDianUnit, t.czMeiUnit,
                                                         t.czOtherUnit};
    const std::array<bool, kChargeKindCount> collected = {true, settings.intHaveShui == 1, settings.intHaveDian == 1,
                                                          settings.intHaveMei == 1, settings.intHaveOther == 1};
    const std::array<const QDate*, kChargeKindCount> paidTo = {&t.czZjTo, &t.czShuiTo, &t.czDianTo, &t.czMeiTo,
                                                               &t.czOtherTo};
    static const int bits[] = {RentBit, WaterBit, ElectricityBit, GasBit, OtherBit};
    // Starts at 1 because rent was decided above.
    for (int kind = 1; kind < kChargeKindCount; ++kind) {
        if (!collected[kind])
            continue;
        // A unit outside the five (an older file) is counted as the fee window counts it.
        const QDate due = chargeDueDate(t.czStart, effectiveCycleUnit(units, collected, kind), *paidTo[kind]);
        // An invalid due date counts as overdue; the due day itself is not yet overdue.
        if (!due.isValid() || today > due)
            result |= bits[kind];
    }
    return result;
}

QString RefreshQfStatus(int intQfType)
{
    // Zero or a negative set gives no text.
    if (intQfType < 1)
        return {};
    static const struct
    {
        int bit;
        const char* name;
    } names[] = {
        {RentBit, "房租"}, {WaterBit, "水费"}, {ElectricityBit, "电费"}, {GasBit, "煤气费"}, {OtherBit, "其它费"}};
    QStringList parts;
    // The table fixes the order, rent first: 5 (rent and electricity) gives "房租、电费欠费".
    for (const auto& n : names) {
        if (intQfType & n.bit)
            parts << QString::fromUtf8(n.name);
    }
    return parts.join(QStringLiteral("、")) + QStringLiteral("欠费");
}

} // namespace zuke
