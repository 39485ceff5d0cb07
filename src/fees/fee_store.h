#pragma once

#include "db/database.h"

#include <QString>

namespace zuke {

// One fee record as it is inserted. Dates are stored date texts ("2014-09-23").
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

// Inserts fee records one after another with one prepared statement (the import inserts thousands).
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

// Inserts one fee record. Returns the new feeID, or -1 when the database refused it or a date is not a
// calendar date (the caller shows its own status text).
qint64 AddFeeToMdb(Database& db, const FeeValues& fee);

} // namespace zuke
