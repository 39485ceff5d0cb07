#pragma once

#include <QDate>
#include <QString>

namespace zuke {

struct PeiZhi;

// Fee-kind bits of the arrears set (and of the SMS tables): rent 1, water 2, electricity 4, gas 8, other 16.
enum FeeBit : int { RentBit = 1, WaterBit = 2, ElectricityBit = 4, GasBit = 8, OtherBit = 16 };

// What the arrears rule reads of a tenancy: its start, and unit and paid-to date of each charge.
struct ArrearsInput
{
    QDate czStart;
    QString czZjUnit;
    QDate czZjTo;
    QString czShuiUnit;
    QDate czShuiTo;
    QString czDianUnit;
    QDate czDianTo;
    QString czMeiUnit;
    QDate czMeiTo;
    QString czOtherUnit;
    QDate czOtherTo;
};

// The due date of a periodic charge: the first cycle end (anchored on the tenancy start) after its
// paid-to date. A paid-to date before the day before the start is due at the first cycle end (b_1), so an
// impossible date picked by mistake still shows as owing once that cycle is over. Invalid for an
// unknown unit or start.
QDate chargeDueDate(const QDate& start, const QString& unit, const QDate& paidTo);

// intQfType: the set of charges in arrears on `today`. Charges that are not collected (switches of
// `settings`) never count. Rent is paid in advance and is overdue from the day after its paid-to date;
// the other charges are billed after their cycle and are overdue from the day after their due date.
// A charge whose unit or dates cannot be read counts as overdue, so bad data shows up in red.
int blnQianFee(const ArrearsInput& t, const PeiZhi& settings, const QDate& today);

// The red text above the tenancy panel: "房租、水费欠费", empty for 0.
QString RefreshQfStatus(int intQfType);

} // namespace zuke
