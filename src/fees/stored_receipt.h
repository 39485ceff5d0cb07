#pragma once

#include "core/database.h"
#include "fees/receipt_data.h"

#include <QDate>

namespace zuke {

class Database;
struct PeiZhi;

// The receipt of one stored fee record, as the fee window opened on that record would show it: the record's
// period, count, readings and amount (water and electricity split into metered and shared parts at the
// settings' rates), the tenancy's unit and agreed prices, its room, tenant and form of address, the landlord
// from the settings and `printDay` as the day of printing. Missing when there is no such record (or it is of
// none of the six kinds, or its tenancy is gone); Failed on a database failure.
ReadStatus storedFeeReceipt(Database& db, const PeiZhi& settings, qint64 feeId, const QDate& printDay,
                            ReceiptData& out);

} // namespace zuke
