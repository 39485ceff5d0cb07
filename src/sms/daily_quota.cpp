/*
 * Decides whether the message at the head of the queue may go out today. examineQueueHead cuts the
 * message into parts, clamps the count of parts already accepted, and asks quotaVerdict against
 * the number sent today on card 1.
 */
#include "sms/daily_quota.h"

#include "core/peizhi.h"
#include "sms/pdu.h"
#include "sms/send_progress.h"

namespace zuke {

QuotaVerdict quotaVerdict(int dayLimit, qint64 sentToday, int partsLeft)
{
    // For example, with a limit of 10, 7 sent today and 4 parts left: 4 is not above 10, but 10 -
    // 7 = 3 < 4, so the verdict is WaitsToday. With 11 parts left it is NeverFits.
    if (partsLeft > dayLimit)
        return QuotaVerdict::NeverFits;
    return dayLimit - sentToday < partsLeft ? QuotaVerdict::WaitsToday : QuotaVerdict::Fits;
}

QueueHead examineQueueHead(Database& db, const DxStackEntry& entry, const PeiZhi& settings, const QDate& today)
{
    QueueHead head;
    head.entry = entry;
    head.parts = SplitDxContent(entry.strContent.trimmed(), settings.DxTail.text());
    // The clamp keeps partsLeft between zero and the part count, even if the stored count
    // disagrees with a fresh split.
    head.accepted = qBound(0, GetDxPartsAccepted(db, entry.StackId), int(head.parts.size()));
    head.verdict = quotaVerdict(settings.DxDayLim, GetDxHaveSend(db, 1, today), head.partsLeft());
    return head;
}

QString waitsForDayLimitText(qint64 sentToday, int dayLimit)
{
    return QStringLiteral("[卡1]今日已发%1条,每日限量%2条,短信队列等待明日发送").arg(sentToday).arg(dayLimit);
}

} // namespace zuke
