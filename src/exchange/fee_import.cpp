/*
 * Inserts fee records with one statement prepared once and reused for each record. add rebinds all
 * ten parameters, refuses the record when a non-empty date is not a stored date, and gives the new
 * feeID.
 */
#include "exchange/fee_import.h"

#include "exchange/stored_date.h"

namespace zuke {

FeeInserter::FeeInserter(Database& db)
    : db_(db), st_(db.prepare(QStringLiteral(
                   "INSERT INTO Fee (czID1, feeDate, feeType, feeMoney, feeStart, feeEnd, feeUnits, feeQcz1, "
                   "feeQmz1, feeFapiao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
{
}

qint64 FeeInserter::add(const FeeValues& fee)
{
    // Reset first, so the statement prepared once can run again for the next record.
    st_.reset();
    bool datesOk = true;
    auto date = [&](int i, const QString& text) {
        if (text.isEmpty()) {
            st_.bindNull(i);
        } else {
            // A bad date is still bound. The record is refused only after all binding, so no
            // insert runs for it.
            datesOk = datesOk && isStoredDate(text);
            st_.bind(i, text);
        }
    };
    st_.bind(1, fee.czID1);
    date(2, fee.feeDate);
    st_.bind(3, fee.feeType);
    st_.bind(4, fee.feeMoney);
    date(5, fee.feeStart);
    date(6, fee.feeEnd);
    st_.bind(7, fee.feeUnits);
    st_.bind(8, fee.feeQcz1);
    st_.bind(9, fee.feeQmz1);
    st_.bind(10, fee.feeFapiao);
    if (!datesOk || !st_.exec())
        return -1;
    return db_.lastInsertId();
}

} // namespace zuke
