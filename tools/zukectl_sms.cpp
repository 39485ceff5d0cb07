// zukectl sms: the send queue, the history and the send engine without windows.
#include "zukectl_sms.h"

#include "sms_remind_command.h"
#include "zukectl_common.h"
#include "zukectl_sms_device.h"

#include "core/clock.h"
#include "core/data_location.h"
#include "core/database.h"
#include "core/database_lock.h"
#include "core/failure_cause.h"
#include "core/peizhi.h"
#include "core/preferences.h"
#include "sms/com_channel.h"
#include "sms/daily_quota.h"
#include "sms/delivery_reports.h"
#include "sms/group_sms.h"
#include "sms/quiet_hours.h"
#include "sms/send_engine.h"
#include "sms/sms_clock.h"
#include "sms/sms_machinery.h"
#include "sms/sms_store.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace zuke {

namespace {

// Exit codes: 0 done, 1 the database failed, 2 refused (usage, no device, a bad number, another sender),
// 3 the time given to `run` ran out, 4 `run --until-idle` stopped with messages left that wait: for the next
// day's limit, or for the morning after a quiet night.
enum { kOk = 0, kDatabaseFailed = 1, kRefused = 2, kTimedOut = 3, kWaitsForLater = 4 };

int refuse(const QString& why)
{
    err() << "zukectl: " << why << "\n";
    err().flush();
    return kRefused;
}

int smsUsage()
{
    return refuse(QStringLiteral("usage: zukectl sms status|list|history [--db PATH]\n"
                                 "       zukectl sms queue --to NUMBER TEXT [--db PATH]\n"
                                 "       zukectl sms run [--until-idle] [--timeout SECONDS] [--db PATH]\n"
                                 "       zukectl sms remind [--now \"YYYY-MM-DD HH:MM\"] [--dry-run] [--db PATH]\n"
                                 "       zukectl sms detect --to NUMBER [--port NAME]... [--only-named] [--db PATH]\n"
                                 "       zukectl sms forget [--db PATH]"));
}

// Takes "--db PATH" out of the arguments; the database defaults to zuke's own.
bool takeDatabase(QStringList& args, QString& database)
{
    database = defaultDatabasePath();
    const qsizetype at = args.indexOf(QStringLiteral("--db"));
    if (at < 0)
        return true;
    if (at + 1 >= args.size())
        return false;
    database = args.at(at + 1);
    args.remove(at, 2);
    return true;
}

int statusCommand(Database& db, const PeiZhi& settings, const Preferences& prefs)
{
    const QChar tab = QLatin1Char('\t');
    if (settings.deviceRegistered())
        out() << "device" << tab << settings.DxUser.trimmed() << tab << settings.DxUserCom.trimmed() << tab << "quirk "
              << settings.DxUserSjErr.trimmed() << "\n";
    else
        out() << "device" << tab << "none\n";
    const QDate today = Clock::now().date();
    const qint64 sentToday = GetDxHaveSend(db, 1, today);
    out() << "queued" << tab << GetDxStackCount(db) << "\n";
    out() << "sent today" << tab << sentToday << "\n";
    out() << "daily limit" << tab << settings.DxDayLim << "\n";
    // Why nothing goes out although messages are queued.
    const QuietState night = quietUntil(Clock::now(), QuietHours::of(prefs, settings.DxSendTime.text()));
    if (night.quiet && GetDxStackTop(db) && !GetDxStackTopSendNow(db)) {
        out() << "queue" << tab << quietWaitText(night.morning) << "\n";
    } else if (const auto top = GetDxStackTop(db)) {
        const QueueHead head = examineQueueHead(db, *top, settings, today);
        if (head.verdict == QuotaVerdict::WaitsToday)
            out() << "queue" << tab << "waits for the daily limit: the next message needs " << head.partsLeft()
                  << " parts, " << qMax<qint64>(0, settings.DxDayLim - sentToday) << " left today\n";
        else if (head.verdict == QuotaVerdict::NeverFits)
            out() << "queue" << tab << "the next message needs " << head.partsLeft()
                  << " parts, more than the daily limit; it leaves the queue unsent (" << overDayLimitReason() << ")\n";
    }
    return kOk;
}

int listCommand(Database& db)
{
    QVector<DxStackEntry> entries;
    const bool ok = ReadDxStack(db, entries);
    for (const DxStackEntry& e : entries)
        printLine({QString::number(e.StackId), smsDateTimeText(e.datSendTime), QString::number(e.czID),
                   QString::number(e.intFeeType), e.datFeeQujian.toString(Qt::ISODate), e.strType.trimmed(),
                   e.strRoomNo.trimmed(), e.strTitle.trimmed(), e.strTel.trimmed(), e.strContent.trimmed()});
    return ok ? kOk : kDatabaseFailed;
}

int historyCommand(Database& db)
{
    QVector<DxHistRow> rows;
    const bool ok = ReadDxHist(db, rows);
    for (const DxHistRow& row : rows) {
        const DxHistRecord& r = row.rec;
        printLine({smsDateTimeText(row.datSdDate), r.strType, r.strRoomNo, r.strTitle, r.strTel, r.strContent,
                   QString::number(r.intDxNum), r.strStatus, r.strFor, deliveryStateText(DxDeliveryState(db, row.Id))});
    }
    return ok ? kOk : kDatabaseFailed;
}

int queueCommand(Database& db, QStringList args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--to"));
    if (at < 0 || at + 1 >= args.size())
        return smsUsage();
    const QString number = args.at(at + 1);
    args.remove(at, 2);
    if (args.size() != 1)
        return smsUsage();
    static const QRegularExpression mobile(QStringLiteral("^1[0-9]{10}$"));
    if (!mobile.match(number).hasMatch())
        return refuse(
            QStringLiteral("%1 is not a mobile number (1 followed by ten digits); nothing queued").arg(number));
    const QString text = args.first().trimmed();
    const int width = 500; // what a queue entry holds
    if (text.isEmpty())
        return refuse(QStringLiteral("the message is empty; nothing queued"));
    if (text.size() > width)
        return refuse(QStringLiteral("the message has %1 characters, more than the %2 a queued message holds; "
                                     "nothing queued")
                          .arg(text.size())
                          .arg(width));
    const DxQueueItem item = groupQueueItem(QString(), QString(), number, text);
    if (!AddDxStack(db, item, Clock::now())) {
        err() << "zukectl: the message could not be queued: " << db.lastError().trimmed() << "\n";
        return kDatabaseFailed;
    }
    out() << "queued" << QLatin1Char('\t') << db.lastInsertId() << "\n";
    return kOk;
}

// A test aid: ZUKE_SMS_TIME_LAPSE=N runs the engine's clock and timers N times faster, so that the pause
// between messages does not make a test of many messages slow.
double timeLapse()
{
    bool ok = false;
    const double rate = qEnvironmentVariable("ZUKE_SMS_TIME_LAPSE").toDouble(&ok);
    return ok && rate > 1 ? rate : 1;
}

int runCommand(Database& db, const QString& path, const PeiZhi& settings, QStringList args)
{
    bool untilIdle = false;
    int timeoutSecs = -1;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--until-idle")) {
            untilIdle = true;
        } else if (a == QLatin1String("--timeout") && !args.isEmpty()) {
            bool ok = false;
            timeoutSecs = args.takeFirst().toInt(&ok);
            if (!ok || timeoutSecs < 0)
                return smsUsage();
        } else {
            return smsUsage();
        }
    }
    if (!settings.deviceRegistered())
        return refuse(QStringLiteral("没有登记手机或短信猫(系统设置),未发送短信"));
    const double rate = timeLapse();
    std::unique_ptr<SmsClock> clock;
    if (rate > 1)
        clock = std::make_unique<TimeLapseClock>(rate);
    else
        clock = std::make_unique<SystemSmsClock>();
    ComChannel channel;
    SmsMachinery machinery(db, channel, *clock);
    SendEngine& engine = machinery.engine();
    machinery.setPreferences(readPreferences(preferencesPathFor(path)));
    EngineTimings timings;
    timings.mainAppMs = qMax(1, int(timings.mainAppMs / rate));
    timings.busyMs = qMax(1, int(timings.busyMs / rate));
    engine.setTimings(timings);

    // The texts of status panels 3 and 4, one per line as they come.
    const auto print = [](const QString& text) {
        if (text.isEmpty())
            return;
        out() << text << "\n";
        out().flush();
    };
    QObject::connect(&engine, &SendEngine::messageText, print);
    // Why the device failed, as the system said it but in the landlord's language, for the landlord's log.
    QObject::connect(&engine, &SendEngine::messageText, [&channel](const QString& text) {
        if ((text == SendEngine::startFailureText() || text == SendEngine::interruptText()) &&
            !channel.lastError().isEmpty()) {
            err() << "zukectl: " << channel.portName() << ": " << systemWordsText(channel.lastError()) << "\n";
            err().flush();
        }
    });
    QObject::connect(&engine, &SendEngine::faultText, print);

    QTimer idleCheck;
    if (untilIdle) {
        QObject::connect(&idleCheck, &QTimer::timeout, [&] {
            if (!engine.isIdle())
                return;
            // Done when the queue is empty, or when all that is left waits for the next day's limit or the
            // morning.
            const bool empty = GetDxStackCount(db) == 0;
            if ((empty || engine.waitsForDayLimit() || engine.waitsForMorning()) && machinery.closeStep())
                QCoreApplication::exit(empty ? kOk : kWaitsForLater);
        });
        idleCheck.start(100);
    }
    if (timeoutSecs >= 0) {
        // Whatever is still queued stays queued; a message cut off mid-send goes on next time from its first
        // part the device has not accepted.
        QTimer::singleShot(qint64(timeoutSecs) * 1000, [] { QCoreApplication::exit(kTimedOut); });
    }
    QString why;
    if (!machinery.start(settings, &why))
        return refuse(why + QStringLiteral(",未发送短信"));
    const int rc = QCoreApplication::exec();
    engine.StopDxEngine();
    channel.CloseCom();
    return rc;
}

} // namespace

int smsCommand(QStringList args)
{
    if (args.isEmpty())
        return smsUsage();
    const QString sub = args.takeFirst();
    QString path;
    if (!takeDatabase(args, path))
        return smsUsage();
    if (sub == QLatin1String("remind"))
        return smsRemindCommand(args, path);
    const bool takesArgs = sub == QLatin1String("queue") || sub == QLatin1String("run") ||
                           sub == QLatin1String("detect") || sub == QLatin1String("forget");
    const bool known =
        takesArgs || sub == QLatin1String("status") || sub == QLatin1String("list") || sub == QLatin1String("history");
    if (!known || (!takesArgs && !args.isEmpty()))
        return smsUsage();
    // Like every command, one program at a time per database: the others wait their turn a while; a sender
    // never waits, it refuses while the program or another sender has the database.
    // Forgetting the device is refused at once too: the holder may be sending through it.
    const bool neverWaits = sub == QLatin1String("run") || sub == QLatin1String("forget");
    DatabaseLock hold;
    const DatabaseLock::Result held = neverWaits ? hold.tryLock(path) : hold.lock(path, 10000);
    if (held == DatabaseLock::Result::InUse) {
        err() << "zukectl: " << databaseInUseText(path);
        if (sub == QLatin1String("forget"))
            err() << "; the device stays registered";
        err() << "\n";
        err().flush();
        return neverWaits ? kRefused : kDatabaseFailed;
    }
    if (held == DatabaseLock::Result::Failed) {
        err() << "zukectl: " << databaseNotHeldText(path, hold.error()) << "\n";
        err().flush();
        return kDatabaseFailed;
    }
    Database db;
    PeiZhi settings;
    if (!openWithSettings(db, path, settings)) {
        err().flush();
        return kDatabaseFailed;
    }
    int rc = kOk;
    if (sub == QLatin1String("status"))
        rc = statusCommand(db, settings, readPreferences(preferencesPathFor(path)));
    else if (sub == QLatin1String("list"))
        rc = listCommand(db);
    else if (sub == QLatin1String("history"))
        rc = historyCommand(db);
    else if (sub == QLatin1String("queue"))
        rc = queueCommand(db, args);
    else if (sub == QLatin1String("detect"))
        rc = smsDetectCommand(db, settings, args);
    else if (sub == QLatin1String("forget"))
        rc = smsForgetCommand(db, settings, args);
    else
        rc = runCommand(db, path, settings, args);
    out().flush();
    err().flush();
    return rc;
}

} // namespace zuke
