/*
 * Turns tenancies nearing their end date into queued lease-end messages, once per tenancy and end
 * date. ProcLeaseEndDx selects the current tenancies whose end falls within the configured number
 * of days and leaves out those already noted in LeaseEndSent. It builds each message with
 * dueLeaseEndMessage, which fills the text through fillLeaseEndTemplate, then queues each message
 * and notes it in the same transaction.
 */
#include "sms/lease_end_reminders.h"

#include "core/database.h"
#include "core/helpers.h"
#include "core/preferences.h"
#include "rooms/lease_end.h"
#include "sms/arrears_reminders.h"

namespace zuke {

QString fillLeaseEndTemplate(const QString& templ, const LeaseEndTenancy& t)
{
    ReminderTenancy r;
    r.roomNo = t.roomNo;
    r.name = t.name;
    r.sex = t.sex;
    // Goes through the reminder filler so both message kinds share placeholders: kind 0's name
    // fills the fee name and the end date the last payment date, and {截止日期} is filled after that.
    QString text = fillReminderTemplate(templ, r, reminderKindName(0), t.end);
    text.replace(QStringLiteral("{截止日期}"), strDateText(t.end));
    return text;
}

DxQueueItem dueLeaseEndMessage(const LeaseEndTenancy& t, const QString& templ, int days, const QDate& today)
{
    DxQueueItem item;
    // The unfilled item is the "none due" answer, which the scan recognises by czID -1.
    if (t.tel.trimmed().isEmpty() || leaseEndState(t.end, today, days) != LeaseEnd::Soon)
        return item;
    item.czID = t.czID;
    item.intFeeType = 0;
    // The end date travels in datFeeQujian; the scan writes it to LeaseEndSent as czEnd.
    item.datFeeQujian = t.end;
    item.strType = leaseEndSmsType();
    item.strRoomNo = t.roomNo;
    item.strTitle = t.name;
    item.strTel = t.tel;
    item.strContent = fillLeaseEndTemplate(templ, t);
    return item;
}

bool addLeaseEndSentTable(Database& db)
{
    // The key (czID, czEnd) gives a changed end date a new row, so that tenancy is told again.
    return db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS LeaseEndSent ("
                                     "czID INTEGER NOT NULL, czEnd TEXT NOT NULL, datQueued TEXT, "
                                     "PRIMARY KEY (czID, czEnd))"));
}

namespace {

bool hasLeaseEndSentTable(Database& db)
{
    // Only looks in sqlite_master, so a dry run creates nothing.
    Statement st = db.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    st.bind(1, QStringLiteral("LeaseEndSent"));
    return st.next();
}

} // namespace

LeaseEndScan ProcLeaseEndDx(Database& db, const Preferences& prefs, const QTime& earliest, const QDateTime& now,
                            bool dryRun)
{
    LeaseEndScan scan;
    // Tenants are not woken by a message either.
    if (!prefs.leaseEndSms || (earliest.isValid() && now.time() < earliest))
        return scan;
    // A dry run writes nothing, not even the table: without it, nothing has been told yet.
    const bool remembered = dryRun ? hasLeaseEndSentTable(db) : addLeaseEndSentTable(db);
    // A dry run without the table goes on and drops the NOT EXISTS filter, so every due tenancy is
    // reported.
    if (!remembered && !dryRun) {
        scan.ok = false;
        return scan;
    }
    const QDate today = now.date();
    // Only the tenancies whose message is due and not yet queued for this end date are read.
    const QString select = QStringLiteral(
        "SELECT c.czID, f.fjNo, c.czName, c.czSex, c.czTel, c.czEnd FROM fangjian AS f "
        "INNER JOIN ChuZu AS c ON f.fjID = c.fjID1 WHERE c.czFlag = ? AND c.czEnd >= ? AND c.czEnd <= ? ");
    const QString notTold =
        QStringLiteral("AND NOT EXISTS (SELECT 1 FROM LeaseEndSent AS s WHERE s.czID = c.czID AND s.czEnd = c.czEnd) ");
    Statement st = db.prepare(select + (remembered ? notTold : QString()) + QStringLiteral("ORDER BY c.czID"));
    st.bind(1, QStringLiteral("1"));
    st.bind(2, strDateText(today));
    // The range includes both ends: with leaseEndDays 7 it runs from today through the seventh day
    // on, compared as strDateText strings.
    st.bind(3, strDateText(today.addDays(prefs.leaseEndDays)));
    QVector<DxQueueItem> due;
    while (st.next()) {
        LeaseEndTenancy t;
        t.czID = st.integer(0);
        t.roomNo = st.text(1).trimmed();
        t.name = st.text(2).trimmed();
        t.sex = st.text(3).trimmed();
        t.tel = st.text(4).trimmed();
        t.end = dateFromText(st.text(5).trimmed());
        const DxQueueItem item = dueLeaseEndMessage(t, prefs.leaseEndTemplate, prefs.leaseEndDays, today);
        // dueLeaseEndMessage checks the window again and skips tenancies without a mobile number.
        if (item.czID != -1)
            due.append(item);
    }
    // A failed read queues nothing rather than a partial list.
    if (!st.isValid() || st.failed()) {
        scan.ok = false;
        return scan;
    }
    if (due.isEmpty() || dryRun) {
        scan.queued = due;
        return scan;
    }
    // The message and the note that it was queued go together or not at all.
    const bool own = !db.inTransaction() && db.begin();
    Statement mark =
        db.prepare(QStringLiteral("INSERT OR REPLACE INTO LeaseEndSent (czID, czEnd, datQueued) VALUES (?, ?, ?)"));
    bool ok = mark.isValid();
    for (const DxQueueItem& item : std::as_const(due)) {
        if (!ok)
            break;
        mark.reset();
        mark.bind(1, item.czID);
        mark.bind(2, strDateText(item.datFeeQujian));
        mark.bind(3, smsDateTimeText(now));
        // Queues first; if that fails, the short-circuit skips the mark, so a tenancy is never
        // noted as told without its message.
        ok = AddDxStack(db, item, now) && mark.exec();
        if (ok)
            scan.queued.append(item);
    }
    // When this code owns the transaction, a failure rolls everything back and the result lists
    // nothing; inside a caller's transaction, queued keeps what succeeded.
    if (own && (!ok || !db.commit())) {
        db.rollback();
        scan.queued.clear();
    }
    scan.ok = ok;
    return scan;
}

} // namespace zuke
