#pragma once

#include "sms/sms_store.h"

#include <QStringList>

namespace zuke {

class Database;
struct PeiZhi;

// What the daily limit makes of the message at the head of the queue.
enum class QuotaVerdict {
    Fits,       // its parts still to send fit into what is left of today's limit
    WaitsToday, // they fit into a day's limit, not into what is left today: the queue waits for tomorrow
    NeverFits,  // more parts than a whole day allows: it would block the queue for ever
};

QuotaVerdict quotaVerdict(int dayLimit, qint64 sentToday, int partsLeft);

// The message at the head of the queue, cut into parts, with the parts the device has accepted already.
struct QueueHead
{
    DxStackEntry entry;
    QStringList parts;
    int accepted = 0;
    QuotaVerdict verdict = QuotaVerdict::Fits;
    int partsLeft() const { return int(parts.size()) - accepted; }
};

QueueHead examineQueueHead(Database& db, const DxStackEntry& entry, const PeiZhi& settings, const QDate& today);

// The reason a message that can never fit is taken out of the queue, and what the status shows while the
// queue waits for the next day.
inline QString overDayLimitReason()
{
    return QStringLiteral("超过每日限量");
}
QString waitsForDayLimitText(qint64 sentToday, int dayLimit);

} // namespace zuke
