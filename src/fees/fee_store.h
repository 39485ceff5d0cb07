#pragma once

#include "core/database.h"
#include "core/fee_records.h"
#include "fees/fee_calc.h"

#include <QString>
#include <QVector>

namespace zuke {

class Database;

// A fee record's values as the Fee table holds them. Dates are stored date texts ("2014-09-23"; a time of day is
// kept where an imported file had one); an empty date is stored as absent.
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

// The statement of that insert: the columns in the order of the exchange file's fee line.
QString feeInsertSql();

// The one insert of a fee record, prepared once and run for each record: a payment posts a few, the import
// thousands in its one transaction.
class FeeInsert
{
public:
    explicit FeeInsert(Database& db);
    // The new feeID, or -1 when the database refused the record or a date is not a stored date.
    qint64 add(const FeeValues& fee);

private:
    Database& db_;
    Statement st_;
};

// Inserts one fee record for rec.czID1; the new feeID, or -1 when the database refused.
qint64 AddFeeToMdb(Database& db, const FeeRecord& rec);
// Moves every paid-to date and current reading of a tenancy at once.
bool EditCzFeeToMdb(Database& db, qint64 tenancyId, const TenancyPaidTo& to);
// Rewrites one record (rec.feeID); its tenancy and kind never change.
bool EditFeeToMdb(Database& db, const FeeRecord& rec);
bool DelFeeFromMdb(Database& db, qint64 feeId);
// Recomputes one kind's paid-to date (and reading of a metered kind) of the tenancy from its remaining
// records: the latest record of the kind, else the day before the tenancy's start with the reading the
// room's previous tenancy ended on. Nothing to do for the deposit or a kind that is none of the six.
bool CountFeeAndUpdateCz(Database& db, qint64 roomId, qint64 tenancyId, const QString& feeType);

// The result of one posting operation: ok, or the message for the status bar.
struct PostOutcome
{
    bool ok = false;
    QString message;
};

// Collecting: one record per kind in order and, when a periodic kind is among them, the tenancy's paid-to
// dates and readings, all in one transaction.
PostOutcome collectFees(Database& db, qint64 tenancyId, const QVector<FeeRecord>& records, bool moveTenancy,
                        const TenancyPaidTo& to);
// Modifying one record and recomputing its kind, in one transaction.
PostOutcome modifyFee(Database& db, qint64 roomId, qint64 tenancyId, const FeeRecord& rec);
// Deleting one record and recomputing its kind, in one transaction.
PostOutcome deleteFee(Database& db, qint64 roomId, qint64 tenancyId, qint64 feeId, const QString& feeType);

// The tenancy's paid-to dates and current readings as the tenancy panel shows them.
struct TenancyPaidToTexts
{
    std::array<QString, 5> paidTo;   // czZjTo ... czOtherTo, YYYY-MM-DD
    std::array<QString, 4> readings; // czShui, czDianFeng, czMei, czOther in shortest form
};
ReadStatus readTenancyPaidTo(Database& db, qint64 tenancyId, TenancyPaidToTexts& out);
// Everything the fee window takes from the tenancy panel, read from the stored tenancy instead.
ReadStatus readTenancyFeeView(Database& db, qint64 tenancyId, TenancyFeeView& out);

} // namespace zuke
