#pragma once

#include <QDate>
#include <QString>

namespace zuke {

class Database;

// Meter readings (water, electricity, gas) with which a tenancy ended.
struct MeterReadings
{
    float water = 0;
    float electricity = 0;
    float gas = 0;
};

// GetLastChuzuInfo: the readings of the room's most recent ended tenancy (latest czEnd; among tenancies
// ending on the same day the newest one), or 0, 0, 0 when the room has none. False on a database failure,
// leaving `readings` untouched.
bool GetLastChuzuInfo(Database& db, qint64 roomId, MeterReadings& readings);

// The tenancy's fee record of one kind with the latest feeEnd (the newest among ties).
struct LatestFee
{
    bool found = false;
    QDate feeEnd;
    float feeQmz1 = 0;
};
// False on a database failure.
bool latestFeeOfKind(Database& db, qint64 tenancyId, const QString& feeType, LatestFee& out);

} // namespace zuke
