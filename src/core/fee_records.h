#pragma once

#include <QDate>
#include <QString>
#include <QVector>

namespace zuke {

class Database;
enum class ReadStatus;

// The six fee kinds in their fixed order; the fee window's modes 1 to 6 are these plus one.
enum FeeKind : int { KindRent = 0, KindWater, KindElectricity, KindGas, KindOther, KindDeposit, KindCount };

// Fee kind codes as stored in Fee.feeType, in the order of FeeKind.
const QStringList& feeKindCodes();
// The fee kind of a feeType code ("房租" ... "押金"), -1 for any other text.
int feeKindOf(const QString& feeType);
bool isMeteredKind(const QString& feeType);

// One stored fee record.
struct FeeRecord
{
    qint64 feeID = 0;
    qint64 czID1 = 0;
    QDate feeDate;
    QString feeType;
    float feeMoney = 0;
    QDate feeStart;
    QDate feeEnd;
    float feeUnits = 0;
    float feeQcz1 = 0;
    float feeQmz1 = 0;
    QString feeFapiao;
};

// The tenancy's fee records grouped by kind and, within a kind, by start date. False on a database failure.
bool readFeeRecords(Database& db, qint64 tenancyId, QVector<FeeRecord>& out);
// One record by its identity.
ReadStatus readFeeRecord(Database& db, qint64 feeId, FeeRecord& out);

// The texts of one fee-list row: 收费日期, 类别, 起始日期, 截止日期, 周期数, 金额, 期初值, 期末值, 发票号码.
// The deposit shows no period or count; only metered kinds show readings.
QStringList feeListTexts(const FeeRecord& fee);

} // namespace zuke
