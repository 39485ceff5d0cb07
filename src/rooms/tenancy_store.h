#pragma once

#include "core/database.h"

#include <QDate>
#include <QString>

namespace zuke {

class Database;

// One row of table ChuZu without its identity, fields in the order of the insert statement.
// Invalid dates are stored as NULL.
struct ChuZuRow
{
    qint64 fjID1 = -1;
    QString czFlag;
    QString czName;
    QString czSex;
    QString czTel;
    QString czGdTel;
    QString czSfz;
    QString czMail;
    QString czQQ;
    QString czCompany;
    QDate czStart;
    QDate czEnd;
    qint32 czYajin = 0;
    qint32 czZujin = 0;
    QString czZjUnit;
    QDate czZjTo;
    float czShui = 0;
    QString czShuiUnit;
    QDate czShuiTo;
    float czDianFeng = 0;
    QString czDianUnit;
    QDate czDianTo;
    float czMei = 0;
    QString czMeiUnit;
    QDate czMeiTo;
    float czOther = 0;
    QString czOtherUnit;
    QDate czOtherTo;
    QString czBeizhu;
    QDate czDxZujin;
    QDate czDxShui;
    QDate czDxDian;
    QDate czDxMei;
    QDate czDxOther;
};

// One row of table fangjian.
struct FangJianRow
{
    qint64 fjID = -1;
    QString fjNo;
    QString fjArea;
    QString fjAbout;
};

// The reminder date of a tenancy for which no reminder was sent yet.
QDate noReminderSent();

// Inserts a tenancy with all its fields; the new czID, or -1 when the database refused.
qint64 AddChuZuToMdb(Database& db, const ChuZuRow& row);
// Its statement: every column but czID, in the order of the exchange file's tenancy line from fjID1 on.
QString chuZuInsertSql();

// Rewrites the tenant's details, dates, amounts, units, readings and remarks (czName to czBeizhu) of a
// tenancy; the room, the flag and the reminder dates stay. False on failure or when there is no such
// tenancy.
bool EditXuZuToMdb(Database& db, qint64 czID, const ChuZuRow& row);

// Ends a tenancy: only its flag changes, so its dates, readings and fee records stay for the history.
// False on failure or when there is no such tenancy.
bool JieZuToMdb(Database& db, qint64 czID);

// Texts are read as stored (nulls as empty), dates as ISO dates.
ReadStatus readFangJian(Database& db, qint64 fjID, FangJianRow& out);
ReadStatus readChuZu(Database& db, qint64 czID, ChuZuRow& out);

} // namespace zuke
