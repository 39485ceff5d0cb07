#include "core/lookups.h"

#include "core/database.h"
#include "core/helpers.h"

namespace zuke {

bool GetLastChuzuInfo(Database& db, qint64 roomId, MeterReadings& readings)
{
    // Ties on the end date go to the newest tenancy, so a new tenant's meters never start at 0 because two
    // earlier tenancies happened to end on the same day.
    Statement st = db.prepare(QStringLiteral("SELECT czShui, czDianFeng, czMei FROM ChuZu WHERE fjID1 = ? AND "
                                             "czFlag = '0' ORDER BY czEnd DESC, czID DESC LIMIT 1"));
    st.bind(1, roomId);
    if (st.next()) {
        readings = {st.single(0), st.single(1), st.single(2)};
        return true;
    }
    if (st.failed())
        return false;
    readings = {};
    return true;
}

bool latestFeeOfKind(Database& db, qint64 tenancyId, const QString& feeType, LatestFee& out)
{
    Statement st = db.prepare(QStringLiteral("SELECT feeEnd, feeQmz1 FROM Fee WHERE czID1 = ? AND feeType = ? "
                                             "ORDER BY feeEnd DESC, feeID DESC LIMIT 1"));
    st.bind(1, tenancyId);
    st.bind(2, feeType);
    if (st.next()) {
        out = {true, dateFromText(st.text(0)), st.single(1)};
        return true;
    }
    if (st.failed())
        return false;
    out = {};
    return true;
}

} // namespace zuke
