#pragma once

#include "core/database.h"

#include <QString>

namespace zuke {

// One fee record as the import inserts it. Dates are stored date texts ("2014-09-23"), a time of day kept
// when the file had one; an empty date is stored as absent.
struct FeeValues
{
    qint64 czID1 = 0;
    QString feeDate;
    QString feeType;
    float feeMoney = 0;
    QString feeStart;
    QString feeEnd;
    float feeUnits = 0;
    float feeQcz1 = 0;
    float feeQmz1 = 0;
    QString feeFapiao;
};

// The fee insert of AddFeeToMdb, prepared once for the many records of an import.
class FeeInserter
{
public:
    explicit FeeInserter(Database& db);
    // The new feeID, or -1 when the database refused the record or a date is not a calendar date.
    qint64 add(const FeeValues& fee);

private:
    Database& db_;
    Statement st_;
};

} // namespace zuke
