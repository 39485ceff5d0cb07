#include "fees/fee_totals.h"

#include "core/database.h"
#include "core/fee_records.h"
#include "core/helpers.h"

namespace zuke {

QString feeTotalsSql()
{
    // Payments imported from the Windows program may carry a time of day ("2014-09-30 18:30:00"); comparing
    // with the day after the end counts them on their day.
    return QStringLiteral("SELECT feeType, sum(feeMoney) AS feeMoney1 FROM Fee WHERE feeDate >= ? AND feeDate < ? "
                          "GROUP BY feeType");
}

bool sumFeesByKind(Database& db, const QString& startDate, const QString& endDate, FeeKindTotals& out)
{
    out = FeeKindTotals{};
    Statement st = db.prepare(feeTotalsSql());
    st.bind(1, startDate);
    st.bind(2, strDateText(dateFromText(endDate).addDays(1)));
    while (st.next()) {
        const int kind = feeKindOf(st.text(0));
        if (kind >= 0)
            out.byKind[kind] = st.real(1);
    }
    return !st.failed();
}

} // namespace zuke
