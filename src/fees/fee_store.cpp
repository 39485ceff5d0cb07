#include "fees/fee_store.h"

#include "db/database.h"
#include "db/stored_date.h"

namespace zuke {

FeeInserter::FeeInserter(Database& db)
    : db_(db), st_(db.prepare(QStringLiteral(
                   "INSERT INTO Fee (czID1, feeDate, feeType, feeMoney, feeStart, feeEnd, feeUnits, feeQcz1, "
                   "feeQmz1, feeFapiao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
{
}

qint64 FeeInserter::add(const FeeValues& fee)
{
    Statement& st = st_;
    st.reset();
    bool datesOk = true;
    auto date = [&](int i, const QString& text) {
        if (text.isEmpty()) {
            st.bindNull(i);
        } else {
            datesOk = datesOk && isStoredDate(text);
            st.bind(i, text);
        }
    };
    st.bind(1, fee.czID1);
    date(2, fee.feeDate);
    st.bind(3, fee.feeType);
    st.bind(4, fee.feeMoney);
    date(5, fee.feeStart);
    date(6, fee.feeEnd);
    st.bind(7, fee.feeUnits);
    st.bind(8, fee.feeQcz1);
    st.bind(9, fee.feeQmz1);
    st.bind(10, fee.feeFapiao);
    if (!datesOk || !st.exec())
        return -1;
    return db_.lastInsertId();
}

qint64 AddFeeToMdb(Database& db, const FeeValues& fee)
{
    return FeeInserter(db).add(fee);
}

} // namespace zuke
