#pragma once

#include "rooms/tenancy_store.h"

#include <QString>

namespace zuke {

// The tenancy panel's fields as typed.
struct TenancyTexts
{
    QString name, sex, tel, gdTel, sfz, mail, qq, company;
    QString start, end;
    QString yajin, zujin;
    QString zjUnit, zjTo;
    QString shui, shuiUnit, shuiTo;
    QString dianFeng, dianUnit, dianTo;
    QString mei, meiUnit, meiTo;
    QString other, otherUnit, otherTo;
    QString beizhu;
};

// The field a refused confirmation points the user to.
enum class TenancyField { None, Name, Tel, End, Sex, Yajin, Zujin, Shui, DianFeng, Mei, Other };

struct TenancyCheck
{
    TenancyField field = TenancyField::None;
    QString message; // empty when the texts can be stored
    bool ok() const { return message.isEmpty(); }
};

// Empty, or "1" followed by ten digits exactly as typed (blanks only count as empty).
bool isMobileOrBlank(const QString& tel);
// "1" followed by ten digits, nothing else.
bool isMobileNumber(const QString& tel);

// A plain decimal number such as "12", "-3.5", ".5" or "1e-05", blanks around it allowed.
bool isPlainNumber(const QString& text);

// Whole yuan from a typed amount: halves go to the even neighbour (1500.5 -> 1500, 1501.5 -> 1502).
// False when the text is not a number or the amount does not fit.
bool wholeYuan(const QString& text, qint32& out);

// The checks of a confirmation, in order: name, mobile number, end date, form of address, then the six
// numeric fields. The first failure wins.
TenancyCheck checkTenancyTexts(const TenancyTexts& t);

// The stored values of checked texts. A rent-out stores the form of address trimmed, a change as typed.
// The room, the flag and the reminder dates are left for the caller.
ChuZuRow chuZuFromTexts(const TenancyTexts& t, bool rentOut);

} // namespace zuke
