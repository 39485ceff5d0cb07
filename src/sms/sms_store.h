#pragma once

#include "core/database.h"
#include "core/fixed_text.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

namespace zuke {

class Database;

// Message types and outcomes as stored in the queue and the history.
inline QString reminderSmsType()
{
    return QStringLiteral("欠费短信");
}
inline QString groupSmsType()
{
    return QStringLiteral("群发短信");
}
inline QString smsSentStatus()
{
    return QStringLiteral("发送成功");
}
inline QString smsFailedStatus()
{
    return QStringLiteral("发送失败");
}
inline QString smsCancelledStatus()
{
    return QStringLiteral("取消发送");
}

// Dates are stored as ISO text, date-times as "YYYY-MM-DD HH:MM:SS".
QString smsDateTimeText(const QDateTime& at);
QDateTime smsDateTimeFromText(const QString& text);

// What a caller puts into the send queue: for a reminder the tenancy, its fee bits and the period end it
// concerns; for a group message czID -1, intFeeType 0 and datFeeQujian 2000-01-01.
struct DxQueueItem
{
    qint64 czID = -1;
    int intFeeType = 0;
    QDate datFeeQujian;
    QString strType;
    QString strRoomNo;
    QString strTitle;
    QString strTel;
    QString strContent; // without the head signature
};

// One queue row as read back. The texts keep the widths of the original record; every use trims them.
struct DxStackEntry
{
    qint64 StackId = 0; // 0: no entry
    QDateTime datSendTime;
    qint64 czID = 0;
    qint16 intFeeType = 0;
    QDate datFeeQujian;
    FixedText<10> strType;
    FixedText<50> strRoomNo;
    FixedText<16> strTitle;
    FixedText<14> strTel;
    FixedText<500> strContent;
};

// Queues a message, time-stamped `now`. False when the database refused.
bool AddDxStack(Database& db, const DxQueueItem& item, const QDateTime& now);
// The same with the queue time given as stored text.
bool AddDxStackToMdb(Database& db, const DxQueueItem& item, const QString& datSendTime);
// Queues many messages through one prepared statement, for a caller that holds the transaction.
class DxStackWriter
{
public:
    explicit DxStackWriter(Database& db);
    // False when the database refused this one.
    bool add(const DxQueueItem& item, const QString& datSendTime);

private:
    Statement st_;
};
// True when an entry with exactly these eight values is queued already; false also when the queue cannot be read.
bool IsInDxStack(Database& db, const DxQueueItem& item);

// The oldest entry; nothing when the queue is empty. `failed` tells an empty queue from a read failure.
std::optional<DxStackEntry> GetDxStackTop(Database& db, bool* failed = nullptr);
// The oldest entry the landlord chose to send during quiet hours; nothing when there is none (or on a read
// failure: the entry then waits for the morning like the rest).
std::optional<DxStackEntry> GetDxStackTopSendNow(Database& db);
// Marks a queued entry to be sent during quiet hours. The mark goes with the entry.
bool MarkDxStackSendNow(Database& db, qint64 stackId);
bool DelDxStackFromMdb(Database& db, qint64 stackId);
bool ClearDxStackFromMdb(Database& db);
// Number of queued entries; 0 when the queue cannot be read.
qint64 GetDxStackCount(Database& db);
// Every queued entry, oldest first; false on a read failure (the entries read so far stay in `out`).
bool ReadDxStack(Database& db, QVector<DxStackEntry>& out);

// Message parts sent with `card` on `day`; 0 when the counter belongs to another day or cannot be read.
qint64 GetDxHaveSend(Database& db, int card, const QDate& day);
// Counts one sent part on `day`: a new day starts again at 1. False when the counter row is missing or refused.
bool AddDxHaveSendToMdb(Database& db, int card, const QDate& day);

// One outcome of a message, as the history records it.
struct DxHistRecord
{
    QString strType;
    qint64 CzID = -1;
    int intFeeType = 0;
    QDate datFeeQujian;
    QString strRoomNo;
    QString strTitle;
    QString strTel;
    QString strContent; // with the head signature
    int intDxNum = 0;   // parts sent; 0 for a failed or cancelled message
    QString strStatus;
    QString strFor;
};

// The history row of an earlier unsuccessful outcome of the same message (the first nine values equal and its
// status not "sent"); nothing when there is none or the history cannot be read.
std::optional<qint64> FindDxHist(Database& db, const DxHistRecord& rec);
bool AddDxHistToMdb(Database& db, const DxHistRecord& rec, const QDateTime& now);
bool EditDxHistToMdb(Database& db, qint64 id, const QString& strStatus, const QString& strFor, const QDateTime& now);

// One history row as read back, in the order of its identity.
struct DxHistRow
{
    qint64 Id = 0;
    QDateTime datSdDate;
    DxHistRecord rec;
};
bool ReadDxHist(Database& db, QVector<DxHistRow>& out);

// Records an outcome. A message that keeps failing keeps one row, brought up to date; every success adds a row.
// Gives the status text to show when the row could not be written, else an empty text.
QString SaveDxHist(Database& db, const DxHistRecord& rec, const QDateTime& now);

// Marks a reminder as sent in its tenancy: the last-reminded date of every fee kind in the bit set becomes
// `datFeeQujian`. False for an empty bit set or when the database refused.
bool EditCzDxToMdb(Database& db, qint64 czID, int intFeeType, const QDate& datFeeQujian);

} // namespace zuke
