#pragma once

#include "db/database.h"

#include <QString>

namespace zuke {

// The columns of a tenancy after its identity, in the order of the insert statement. Dates are stored
// date texts ("2014-09-23", optionally followed by " 08:30:00"); an empty date is stored as absent.
struct ChuZuValues
{
    qint64 fjID1 = 0;
    QString czFlag;
    QString czName;
    QString czSex;
    QString czTel;
    QString czGdTel;
    QString czSfz;
    QString czMail;
    QString czQQ;
    QString czCompany;
    QString czStart;
    QString czEnd;
    qint64 czYajin = 0;
    qint64 czZujin = 0;
    QString czZjUnit;
    QString czZjTo;
    float czShui = 0;
    QString czShuiUnit;
    QString czShuiTo;
    float czDianFeng = 0;
    QString czDianUnit;
    QString czDianTo;
    float czMei = 0;
    QString czMeiUnit;
    QString czMeiTo;
    float czOther = 0;
    QString czOtherUnit;
    QString czOtherTo;
    QString czBeizhu;
    QString czDxZujin;
    QString czDxShui;
    QString czDxDian;
    QString czDxMei;
    QString czDxOther;
};

// Inserts tenancies one after another with one prepared statement (the import inserts thousands).
class TenancyInserter
{
public:
    explicit TenancyInserter(Database& db);
    // The new czID, or -1 when the database refused the tenancy or a date is not a calendar date.
    qint64 add(const ChuZuValues& v);

private:
    Database& db_;
    Statement st_;
};

// Inserts one tenancy. Returns the new czID, or -1 when the database refused it or a date is not a
// calendar date (the caller shows its own status text).
qint64 AddChuZuToMdb(Database& db, const ChuZuValues& v);

} // namespace zuke
