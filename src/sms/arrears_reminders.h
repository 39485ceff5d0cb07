#pragma once

#include "sms/sms_store.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTime>
#include <QVector>

#include <array>

namespace zuke {

class Database;
struct PeiZhi;

// The five periodic fee kinds in their fixed order: rent, water, electricity, gas, other.
inline constexpr int kReminderKinds = 5;

// The bit of a fee kind (0 rent ... 4 other): 1, 2, 4, 8, 16.
inline int reminderKindBit(int kind)
{
    return 1 << kind;
}
// "房租", "水费", "电费", "煤费", "其它费": the names a reminder gives the kinds.
QString reminderKindName(int kind);

// What the scan needs of the settings.
struct ReminderSettings
{
    bool on = false;  // intDxCharge 1
    int passDays = 0; // intDxPassDays: the window opens this many days from the period end
    int endDays = 0;  // intDxEndDays: the window closes here; also the latest payment date told
    QString content;  // strDxContent
    std::array<bool, kReminderKinds> collected{true, false, false, false, false}; // rent is always collected
    QTime earliest;        // DxSendTime; invalid: any time of day
    bool skipPaid = false; // 已缴费不提醒: no reminder for a period already paid

    // `skipPaid` is ours, not the record's (core/preferences.h).
    static ReminderSettings from(const PeiZhi& settings, bool skipPaid = false);
};

// One current tenancy as the scan reads it.
struct ReminderTenancy
{
    qint64 czID = 0;
    QString roomNo;
    QString name;
    QString sex;
    QString tel;
    QDate start;
    std::array<QString, kReminderKinds> units;
    std::array<QDate, kReminderKinds> reminded; // last period end reminded, per kind
    std::array<QDate, kReminderKinds> paidTo;   // the last day paid, per kind
};

// The current period end of one kind: the first cycle end whose latest payment date (end + endDays) is
// `today` or later. Rent is paid in advance, so its first end is the day before the start; the other charges
// fall due at the end of their first cycle. Invalid for a unit outside the five.
QDate currentPeriodEnd(const QDate& start, const QString& unit, bool paidInAdvance, int endDays, const QDate& today);

// Whether the charge of `kind` whose period ends on `end` is paid already, so that no reminder is due. A utility
// is billed for the period that ends on `end`: paid when its paid-to date is on or after it. Rent is paid in
// advance, so its reminder asks for the period that starts the day after `end`: paid when the paid-to date is on
// or after that period's end.
bool periodPaid(const ReminderTenancy& t, const QString& unit, int kind, const QDate& end);

// The template with every placeholder filled.
QString fillReminderTemplate(const QString& templ, const ReminderTenancy& t, const QString& kindNames,
                             const QDate& latestPayment);

// The reminders due for one tenancy on `today`: one per period end, kinds falling due on the same day sharing
// one message. Nothing for a tenancy without a mobile number; with `skipPaid`, nothing for a period paid already.
QVector<DxQueueItem> dueReminders(const ReminderTenancy& t, const ReminderSettings& s, const QDate& today);

// The reminders waiting in the queue, read once for a whole scan, so that each tenancy's lookup (IsInDxStack)
// costs no statement. A queued row is filed by its tenancy, kinds and period; its texts are kept as the stored
// bytes and compared, field by field and without a copy, only with a due reminder of the same tenancy, kinds and
// period.
class QueuedReminders
{
public:
    // False when the queue cannot be read.
    bool load(Database& db);
    bool contains(const DxQueueItem& item) const;
    void insert(const DxQueueItem& item);

private:
    struct Filed
    {
        qint64 czID = 0;
        qint64 intFeeType = 0;
        qint64 period = 0; // the period's end as a Julian day
        friend bool operator==(const Filed&, const Filed&) = default;
        friend size_t qHash(const Filed& f, size_t seed = 0)
        {
            return qHashMulti(seed, f.czID, f.intFeeType, f.period);
        }
    };
    // Where a row's texts lie in texts_, and the row filed before it under the same key (-1: none).
    struct Row
    {
        qsizetype offset = 0;
        qsizetype size = 0;
        qsizetype previous = -1;
    };
    static Filed filedAs(const DxQueueItem& item);
    // Files the row whose texts were just appended to texts_ from `offset` on.
    void file(const Filed& at, qsizetype offset);
    static bool sameTexts(QByteArrayView stored, const DxQueueItem& item);

    QByteArray texts_;           // every queued row's texts one after another, the fields apart by 0x1F
    QVector<Row> rows_;          // in the order they were filed
    QHash<Filed, qsizetype> at_; // the last row filed under each key, plus one
};

// Queues the due reminders of one tenancy that are not queued already; gives those it queued (or, with
// `dryRun`, would queue). With `queued`, the queue is looked up there instead of in the database. A queue that
// cannot be checked or written is passed over: the next scan tries again.
QVector<DxQueueItem> ProcQianFeeDx(Database& db, const ReminderTenancy& t, const ReminderSettings& s,
                                   const QDateTime& now, bool dryRun = false, QueuedReminders* queued = nullptr);

struct ReminderScan
{
    enum Outcome { Done, Off, TooEarly, ReadFailed };
    Outcome outcome = Done;
    QString statusText; // for the first status panel; empty when there is nothing to show
    QVector<DxQueueItem> queued;
};

// One scan of every current tenancy with a mobile number, as if the clock showed `now`. Nothing is queued
// while reminders are off or before the earliest sending time of the day. `skipPaid`: 已缴费不提醒.
ReminderScan ProcDx(Database& db, const PeiZhi& settings, const QDateTime& now, bool dryRun = false,
                    bool skipPaid = false);

// Deletes the history rows older than the kept period of `DxHistKeep` (0 keeps everything, 1 a year, 2 half a
// year, 3 three months, 4 one month). Gives the number deleted, or -1 when the database refused.
qint64 PruneDxHist(Database& db, int histKeep, const QDateTime& now);

} // namespace zuke
