/*
 * Runs one reminder pass for zukectl sms remind. It reads the command line, opens the database
 * with its settings, and runs the lease-end scan when the preferences switch it on. It then runs
 * the arrears scan unless a quiet night stops it first. Both scans take the same `now` and dry-run
 * flag, so a dry run lists what a real run at that moment would queue.
 */
#include "sms_remind_command.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "core/preferences.h"
#include "sms/arrears_reminders.h"
#include "sms/lease_end_reminders.h"
#include "sms/quiet_hours.h"
#include "sms/sms_store.h"
#include "zukectl_common.h"

namespace zuke {

namespace {

QDateTime readNow(const QString& text)
{
    // Seconds are optional: "2014-09-01 08:30" matches the first format. On no match an invalid
    // QDateTime comes back, which the caller turns into exit code 2.
    for (const char* format : {"yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime at = QDateTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (at.isValid())
            return at;
    }
    return {};
}

void printQueued(const QVector<DxQueueItem>& queued)
{
    for (const DxQueueItem& m : queued)
        printLine({QString::number(m.czID), QString::number(m.intFeeType), strDateText(m.datFeeQujian), m.strRoomNo,
                   m.strTitle, m.strTel, m.strContent});
}

} // namespace

int smsRemindCommand(QStringList args, const QString& database)
{
    QString nowText;
    // removeAll takes --dry-run wherever it stands, even when given twice.
    const bool dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
    // Whatever is left once the options are taken, such as a stray word, is a usage error.
    if (!takeOption(args, QStringLiteral("--now"), nowText) || !args.isEmpty()) {
        err() << "usage: zukectl sms remind [--now \"YYYY-MM-DD HH:MM\"] [--dry-run] [--db PATH]\n";
        return 2;
    }
    // Without --now, the clock's present time.
    const QDateTime now = nowText.isEmpty() ? Clock::now() : readNow(nowText);
    if (!now.isValid()) {
        err() << "zukectl: --now takes a date and time as \"YYYY-MM-DD HH:MM\", not \"" << nowText << "\"\n";
        return 2;
    }

    Database db;
    PeiZhi settings;
    if (!openWithSettings(db, database, settings))
        return 1;
    const Preferences prefs = readPreferences(preferencesPathFor(database));
    // The lease-end messages have their own switch, whatever the arrears reminders' one says.
    if (prefs.leaseEndSms) {
        // DxSendTime is read as HH:mm after trimming.
        const LeaseEndScan ends = ProcLeaseEndDx(
            db, prefs, QTime::fromString(settings.DxSendTime.trimmed(), QStringLiteral("HH:mm")), now, dryRun);
        // A failed lease-end scan stops before the arrears scan is tried.
        if (!ends.ok) {
            err() << "zukectl: " << QStringLiteral("处理到期提醒短信时，数据库访问冲突!") << "\n";
            return 1;
        }
        printQueued(ends.queued);
        out() << (dryRun ? "lease ends: would queue " : "lease ends: queued ") << ends.queued.size() << "\n";
    }
    // A quiet night queues nothing: the morning's scan writes the reminders.
    const QuietState night = quietUntil(now, QuietHours::of(prefs, settings.DxSendTime.text()));
    // Before the earliest hour the scan says so itself.
    const bool beforeEarliest = night.quiet && night.morning.date() == now.date();
    // Only when intDxCharge is 1; any other value reaches ProcDx, which reports Off.
    if (settings.intDxCharge == 1 && night.quiet && !beforeEarliest) {
        out() << "quiet night until " << smsDateTimeText(night.morning) << ": nothing queued\n";
        return 0;
    }
    const ReminderScan scan = ProcDx(db, settings, now, dryRun, prefs.skipPaidReminders);
    // Off and TooEarly end with 0 and nothing printed per message; ReadFailed ends with 1.
    switch (scan.outcome) {
    case ReminderScan::Off:
        out() << "arrears reminders are off (intDxCharge " << settings.intDxCharge << "): nothing queued\n";
        return 0;
    case ReminderScan::TooEarly:
        out() << "before the earliest sending time " << settings.DxSendTime.trimmed() << ": nothing queued\n";
        return 0;
    case ReminderScan::ReadFailed:
        err() << "zukectl: " << scan.statusText << "\n";
        return 1;
    case ReminderScan::Done:
        break;
    }
    printQueued(scan.queued);
    out() << (dryRun ? "would queue " : "queued ") << scan.queued.size() << "\n";
    return 0;
}

} // namespace zuke
