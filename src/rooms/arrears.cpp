#include "rooms/arrears.h"

#include "core/cycles.h"
#include "core/peizhi.h"

#include <QStringList>

namespace zuke {

QDate chargeDueDate(const QDate& start, const QString& unit, const QDate& paidTo)
{
    if (!start.isValid() || GetCycleMonths(unit) == 0 || !paidTo.isValid())
        return {};
    const int k = cycleIndexOf(start, unit, paidTo);
    return GetCycleEnd(start, unit, k < 0 ? 1 : k + 1);
}

int blnQianFee(const ArrearsInput& t, const PeiZhi& settings, const QDate& today)
{
    int result = 0;
    if (!t.czZjTo.isValid() || today > t.czZjTo)
        result |= RentBit;
    struct Charge
    {
        bool collected;
        const QString& unit;
        const QDate& paidTo;
        int bit;
    };
    const Charge charges[] = {
        {settings.intHaveShui == 1, t.czShuiUnit, t.czShuiTo, WaterBit},
        {settings.intHaveDian == 1, t.czDianUnit, t.czDianTo, ElectricityBit},
        {settings.intHaveMei == 1, t.czMeiUnit, t.czMeiTo, GasBit},
        {settings.intHaveOther == 1, t.czOtherUnit, t.czOtherTo, OtherBit},
    };
    for (const Charge& c : charges) {
        if (!c.collected)
            continue;
        const QDate due = chargeDueDate(t.czStart, c.unit, c.paidTo);
        if (!due.isValid() || today > due)
            result |= c.bit;
    }
    return result;
}

QString RefreshQfStatus(int intQfType)
{
    if (intQfType < 1)
        return {};
    static const struct
    {
        int bit;
        const char* name;
    } names[] = {
        {RentBit, "房租"}, {WaterBit, "水费"}, {ElectricityBit, "电费"}, {GasBit, "煤气费"}, {OtherBit, "其它费"}};
    QStringList parts;
    for (const auto& n : names) {
        if (intQfType & n.bit)
            parts << QString::fromUtf8(n.name);
    }
    return parts.join(QStringLiteral("、")) + QStringLiteral("欠费");
}

} // namespace zuke
