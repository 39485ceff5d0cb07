/*
 * Turns the landlord's preferences into quiet hours and tells, for any moment, whether it is quiet
 * and when sending resumes; firstSendingTime and queueDeadline both rely on quietUntil.
 */
#include "sms/quiet_hours.h"

#include "core/preferences.h"

namespace zuke {

QuietHours QuietHours::of(const Preferences& prefs, const QString& dxSendTime)
{
    QuietHours h;
    h.on = prefs.quietNights;
    // An invalid stored start keeps the 21:00 default.
    if (prefs.quietFrom.isValid())
        h.from = prefs.quietFrom;
    const QTime morning = QTime::fromString(dxSendTime.trimmed(), QStringLiteral("HH:mm"));
    if (morning.isValid())
        h.morning = morning;
    return h;
}

QuietState quietUntil(const QDateTime& now, const QuietHours& hours)
{
    // Switched off, or equal hours: a default state, not quiet.
    if (!hours.on || hours.from == hours.morning)
        return {};
    const QTime t = now.time();
    const QDate today = now.date();
    // With 21:00 to 08:00, 23:00 is quiet until 08:00 tomorrow and 06:00 until 08:00 today.
    if (hours.from > hours.morning) { // across midnight
        if (t >= hours.from)
            return {true, QDateTime(today.addDays(1), hours.morning)};
        if (t < hours.morning)
            return {true, QDateTime(today, hours.morning)};
        return {};
    }
    if (t >= hours.from && t < hours.morning)
        return {true, QDateTime(today, hours.morning)};
    return {};
}

QDateTime firstSendingTime(const QDateTime& at, const QuietHours& hours)
{
    const QuietState s = quietUntil(at, hours);
    return s.quiet ? s.morning : at;
}

QDateTime queueDeadline(const QDate& queued, int keepDays, const QuietHours& hours)
{
    // At exactly 01:00, as the queue expires an entry once now is at or past this moment.
    const QDateTime deadline(queued.addDays(keepDays), QTime(1, 0));
    const QuietState s = quietUntil(deadline, hours);
    if (!s.quiet)
        return deadline;
    // The sending day after that night ends where the next quiet hours begin.
    const QDate day = hours.from > hours.morning ? s.morning.date() : s.morning.date().addDays(1);
    // With 21:00 to 08:00, a deadline of 01:00 on the 5th becomes 21:00 on the 5th.
    return QDateTime(day, hours.from);
}

Preferences preferencesWithoutQuietNights()
{
    Preferences prefs;
    prefs.quietNights = false;
    return prefs;
}

QString quietWaitText(const QDateTime& morning)
{
    return QStringLiteral("夜间免打扰,短信队列等待至明早") + morning.toString(QStringLiteral("HH:mm")) +
           QStringLiteral("发送");
}

} // namespace zuke
