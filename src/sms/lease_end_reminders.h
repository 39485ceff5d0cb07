#pragma once

#include "sms/sms_store.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVector>

namespace zuke {

class Database;
struct Preferences;

// The message type of a lease-end message in the queue and the history.
inline QString leaseEndSmsType()
{
    return QStringLiteral("到期提醒");
}

// One current tenancy with an end date, as the lease-end scan reads it.
struct LeaseEndTenancy
{
    qint64 czID = 0;
    QString roomNo;
    QString name;
    QString sex;
    QString tel;
    QDate end;
};

// The template with the reminders' placeholders filled ({费用名称} is the rent, {最迟缴费日期} the end) and
// {截止日期}, the end.
QString fillLeaseEndTemplate(const QString& templ, const LeaseEndTenancy& t);

// The message due for one tenancy on `today`: from `days` days before its end up to the end itself, for a tenancy
// with a mobile number. Invalid (czID -1) when none is due.
DxQueueItem dueLeaseEndMessage(const LeaseEndTenancy& t, const QString& templ, int days, const QDate& today);

// The table that remembers which tenancy was told of which end date. It lives beside the exchanged tables and is
// never exported, so an import leaves it as it was; made when missing.
bool addLeaseEndSentTable(Database& db);

struct LeaseEndScan
{
    bool ok = true; // false: the tenancies or the table could not be read or written; the next scan tries again
    QVector<DxQueueItem> queued;
};

// One scan: with the lease-end message on and not before the earliest hour of the day (invalid: any time),
// queues one message per tenancy and end date, once; a changed end date is told again. With `dryRun` nothing is
// written: the messages that would be queued are given.
LeaseEndScan ProcLeaseEndDx(Database& db, const Preferences& prefs, const QTime& earliest, const QDateTime& now,
                            bool dryRun = false);

} // namespace zuke
