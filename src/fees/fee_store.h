#pragma once

#include "fees/fee_calc.h"
#include "fees/fee_records.h"

#include <QString>
#include <QVector>

namespace zuke {

class Database;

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
enum class ReadResult { Ok, NoRow, Failed };
ReadResult readTenancyPaidTo(Database& db, qint64 tenancyId, TenancyPaidToTexts& out);
// Everything the fee window takes from the tenancy panel, read from the stored tenancy instead.
ReadResult readTenancyFeeView(Database& db, qint64 tenancyId, TenancyFeeView& out);

} // namespace zuke
