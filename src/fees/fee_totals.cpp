#include "fees/fee_totals.h"

#include "db/database.h"

namespace zuke {

int feeKindIndex(const QString& feeType)
{
    static const QString kinds[] = {QStringLiteral("房租"), QStringLiteral("水费"), QStringLiteral("电费"),
                                    QStringLiteral("煤费"), QStringLiteral("其它"), QStringLiteral("押金")};
    for (int i = 0; i < 6; ++i) {
        if (feeType == kinds[i])
            return i;
    }
    return -1;
}

QString feeTotalsSql()
{
    return QStringLiteral("SELECT feeType, sum(feeMoney) AS feeMoney1 FROM Fee WHERE feeDate BETWEEN ? AND ? "
                          "GROUP BY feeType");
}

bool sumFeesByKind(Database& db, const QString& startDate, const QString& endDate, FeeKindTotals& out)
{
    out = FeeKindTotals{};
    Statement st = db.prepare(feeTotalsSql());
    st.bind(1, startDate);
    st.bind(2, endDate);
    while (st.next()) {
        const int kind = feeKindIndex(st.text(0));
        if (kind >= 0)
            out.byKind[kind] = st.real(1);
    }
    return !st.failed();
}

} // namespace zuke
