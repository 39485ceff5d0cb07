#include "sms/reminder_schedule.h"

#include "core/session.h"
#include "sms/arrears_reminders.h"
#include "sms/lease_end_reminders.h"
#include "sms/sms_clock.h"

namespace zuke {

ReminderSchedule::ReminderSchedule(Database& db, SmsClock& clock, QObject* parent)
    : QObject(parent), db_(db), clock_(clock), tmrQianFeeDx_(this), prune_(this)
{
    tmrQianFeeDx_.setObjectName(QStringLiteral("tmrQianFeeDx"));
    tmrQianFeeDx_.setInterval(60 * 1000);
    connect(&tmrQianFeeDx_, &QTimer::timeout, this, &ReminderSchedule::tmrQianFeeDxTimer);
    // The day is looked at every ten minutes; the clean-up itself runs once per day.
    prune_.setInterval(10 * 60 * 1000);
    connect(&prune_, &QTimer::timeout, this, &ReminderSchedule::pruneTimer);
}

void ReminderSchedule::start()
{
    pruneTimer();
    tmrQianFeeDx_.start();
    prune_.start();
}

bool ReminderSchedule::databaseHeld() const
{
    return longWork_ && longWork_->running();
}

void ReminderSchedule::tmrQianFeeDxTimer()
{
    scanLeaseEnds();
    if (settings_.intDxCharge != 1 || databaseHeld())
        return;
    // Nothing new is queued at night: what was queued before keeps its place, and a reminder written in the
    // morning goes by the payments taken in the evening.
    if (quietUntil(clock_.now(), QuietHours::of(prefs_, settings_.DxSendTime.text())).quiet)
        return;
    const ReminderScan scan = ProcDx(db_, settings_, clock_.now(), false, prefs_.skipPaidReminders);
    if (!scan.statusText.isEmpty())
        Q_EMIT statusText(scan.statusText);
    if (!scan.queued.isEmpty())
        Q_EMIT remindersQueued(int(scan.queued.size()));
}

void ReminderSchedule::scanLeaseEnds()
{
    if (!prefs_.leaseEndSms || databaseHeld())
        return;
    const QTime earliest = QTime::fromString(settings_.DxSendTime.trimmed(), QStringLiteral("HH:mm"));
    const LeaseEndScan scan = ProcLeaseEndDx(db_, prefs_, earliest, clock_.now());
    if (!scan.ok)
        Q_EMIT statusText(QStringLiteral("处理到期提醒短信时，数据库访问冲突!"));
    if (!scan.queued.isEmpty())
        Q_EMIT remindersQueued(int(scan.queued.size()));
}

void ReminderSchedule::pruneTimer()
{
    const QDateTime now = clock_.now();
    if (prunedOn_ == now.date() || databaseHeld())
        return;
    // A refused clean-up is tried again at the next look.
    if (PruneDxHist(db_, settings_.DxHistKeep, now) >= 0)
        prunedOn_ = now.date();
}

} // namespace zuke
