/*
 * Reads and writes the SMS tables: the send queue SjDxStack, with SjDxStackNow marking entries to
 * send at once; the per-card daily counter SjDxHaveSend; the history dxhistory; and the
 * last-notified fee dates in ChuZu. Each call prepares a statement on the given Database and binds
 * values by 1-based position. It reports success from exec, or from the statement being valid and
 * not failed. Dates are stored as ISO text and times in kDateTimeFormat, and readers keep only the
 * first ten characters of a date. SaveDxHist updates an earlier unsent record with the same nine
 * values, or inserts a new one when none exists.
 */
#include "sms/sms_store.h"

#include "core/database.h"

namespace zuke {

namespace {

// The stored form of every send and history time.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString isoDate(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// The eight values that identify a queued message, bound from `first` on.
void bindQueueItem(Statement& st, int first, const DxQueueItem& item)
{
    // This order matches the columns after datSendTime in the writer's INSERT and the WHERE order
    // in IsInDxStack.
    st.bind(first, item.czID);
    st.bind(first + 1, item.intFeeType);
    st.bind(first + 2, isoDate(item.datFeeQujian));
    st.bind(first + 3, item.strType);
    st.bind(first + 4, item.strRoomNo);
    st.bind(first + 5, item.strTitle);
    st.bind(first + 6, item.strTel);
    st.bind(first + 7, item.strContent);
}

// stackEntryFrom reads these by position 0 to 9, so this order must stay in step with it.
const char* const kStackColumns =
    "StackId, datSendTime, czID, intFeeType, datFeeQujian, strType, strRoomNo, strTitle, strTel, strContent";

// The nine values by which an outcome is matched to an earlier one, in the history's column order.
void bindHistValues(Statement& st, int first, const DxHistRecord& rec)
{
    // This order matches columns 2 to 10 of the history INSERT and the first nine conditions of
    // FindDxHist.
    st.bind(first, rec.strType);
    st.bind(first + 1, rec.CzID);
    st.bind(first + 2, rec.intFeeType);
    st.bind(first + 3, isoDate(rec.datFeeQujian));
    st.bind(first + 4, rec.strRoomNo);
    st.bind(first + 5, rec.strTitle);
    st.bind(first + 6, rec.strTel);
    st.bind(first + 7, rec.strContent);
    st.bind(first + 8, rec.intDxNum);
}

DxStackEntry stackEntryFrom(const Statement& st)
{
    DxStackEntry e;
    e.StackId = st.integer(0);
    e.datSendTime = smsDateTimeFromText(st.text(1));
    e.czID = st.integer(2);
    e.intFeeType = qint16(st.integer(3));
    // left(10) keeps only the date part when the column also holds a time.
    e.datFeeQujian = QDate::fromString(st.text(4).left(10), Qt::ISODate);
    e.strType = st.text(5);
    e.strRoomNo = st.text(6);
    e.strTitle = st.text(7);
    e.strTel = st.text(8);
    e.strContent = st.text(9);
    return e;
}

} // namespace

QString smsDateTimeText(const QDateTime& at)
{
    return at.toString(kDateTimeFormat);
}

QDateTime smsDateTimeFromText(const QString& text)
{
    QDateTime at = QDateTime::fromString(text.trimmed(), kDateTimeFormat);
    if (!at.isValid()) // a date alone stands for its midnight
        at = QDateTime(QDate::fromString(text.trimmed(), Qt::ISODate), QTime(0, 0));
    // When neither form parses, the result is an invalid QDateTime.
    return at;
}

bool AddDxStack(Database& db, const DxQueueItem& item, const QDateTime& now)
{
    return AddDxStackToMdb(db, item, smsDateTimeText(now));
}

bool AddDxStackToMdb(Database& db, const DxQueueItem& item, const QString& datSendTime)
{
    // A one-off writer prepares the insert for this single add.
    return DxStackWriter(db).add(item, datSendTime);
}

DxStackWriter::DxStackWriter(Database& db)
    : st_(db.prepare(QStringLiteral("INSERT INTO SjDxStack (datSendTime, czID, intFeeType, datFeeQujian, strType, "
                                    "strRoomNo, strTitle, strTel, strContent) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
{
}

bool DxStackWriter::add(const DxQueueItem& item, const QString& datSendTime)
{
    // Reset before binding, so each add reuses the one prepared insert.
    st_.reset();
    st_.bind(1, datSendTime);
    bindQueueItem(st_, 2, item);
    return st_.exec();
}

bool IsInDxStack(Database& db, const DxQueueItem& item)
{
    Statement st = db.prepare(QStringLiteral(
        "SELECT 1 FROM SjDxStack WHERE czID = ? AND intFeeType = ? AND datFeeQujian = ? AND strType = ? AND "
        "strRoomNo = ? AND strTitle = ? AND strTel = ? AND strContent = ? LIMIT 1"));
    bindQueueItem(st, 1, item);
    // A row found means an identical entry is already queued.
    return st.next();
}

std::optional<DxStackEntry> GetDxStackTop(Database& db, bool* failed)
{
    // The lowest StackId is the oldest entry.
    Statement st = db.prepare(QStringLiteral("SELECT ") + QLatin1String(kStackColumns) +
                              QStringLiteral(" FROM SjDxStack ORDER BY StackId LIMIT 1"));
    const bool found = st.next();
    // failed tells an empty queue apart from a read error; both return nullopt.
    if (failed)
        *failed = st.failed() || !st.isValid();
    if (!found)
        return std::nullopt;
    return stackEntryFrom(st);
}

std::optional<DxStackEntry> GetDxStackTopSendNow(Database& db)
{
    // Only entries also listed in SjDxStackNow count, and the lowest StackId among them is taken.
    Statement st = db.prepare(QStringLiteral("SELECT ") + QLatin1String(kStackColumns) +
                              QStringLiteral(" FROM SjDxStack WHERE StackId IN (SELECT StackId FROM SjDxStackNow) "
                                             "ORDER BY StackId LIMIT 1"));
    if (!st.next())
        return std::nullopt;
    return stackEntryFrom(st);
}

bool MarkDxStackSendNow(Database& db, qint64 stackId)
{
    // OR IGNORE turns a constraint conflict into no change rather than a failure.
    Statement st = db.prepare(QStringLiteral("INSERT OR IGNORE INTO SjDxStackNow (StackId) VALUES (?)"));
    st.bind(1, stackId);
    return st.exec();
}

bool ReadDxStack(Database& db, QVector<DxStackEntry>& out)
{
    Statement st = db.prepare(QStringLiteral("SELECT ") + QLatin1String(kStackColumns) +
                              QStringLiteral(" FROM SjDxStack ORDER BY StackId"));
    // Appends to out without clearing it first.
    while (st.next())
        out.append(stackEntryFrom(st));
    return st.isValid() && !st.failed();
}

bool DelDxStackFromMdb(Database& db, qint64 stackId)
{
    Statement st = db.prepare(QStringLiteral("DELETE FROM SjDxStack WHERE StackId = ?"));
    st.bind(1, stackId);
    return st.exec();
}

bool ClearDxStackFromMdb(Database& db)
{
    Statement st = db.prepare(QStringLiteral("DELETE FROM SjDxStack"));
    return st.exec();
}

qint64 GetDxStackCount(Database& db)
{
    Statement st = db.prepare(QStringLiteral("SELECT COUNT(*) FROM SjDxStack"));
    // A failed count reads as 0, the same as an empty queue.
    return st.next() ? st.integer(0) : 0;
}

qint64 GetDxHaveSend(Database& db, int card, const QDate& day)
{
    Statement st = db.prepare(QStringLiteral("SELECT datDay, lngNums FROM SjDxHaveSend WHERE Id = ?"));
    st.bind(1, card);
    if (!st.next())
        return 0;
    // The stored count belongs to datDay only; any other day, or no row for the card, gives 0.
    return QDate::fromString(st.text(0).left(10), Qt::ISODate) == day ? st.integer(1) : 0;
}

bool AddDxHaveSendToMdb(Database& db, int card, const QDate& day)
{
    // The counter belongs to one day: the first part of a new day starts it again at 1.
    Statement st = db.prepare(QStringLiteral("UPDATE SjDxHaveSend SET lngNums = CASE WHEN substr(datDay, 1, 10) = ? "
                                             "THEN lngNums + 1 ELSE 1 END, datDay = ? WHERE Id = ?"));
    // The same day is bound twice, once to compare and once to store: a row last counted yesterday
    // at 40 becomes 1, and one counted today at 40 becomes 41.
    const QString d = isoDate(day);
    st.bind(1, d);
    st.bind(2, d);
    st.bind(3, card);
    // Exactly one row must change, so a card with no row in SjDxHaveSend fails, since no row is
    // inserted.
    return st.exec() && db.changes() == 1;
}

std::optional<qint64> FindDxHist(Database& db, const DxHistRecord& rec)
{
    Statement st = db.prepare(QStringLiteral(
        "SELECT Id FROM dxhistory WHERE strType = ? AND CzID = ? AND intFeeType = ? AND datFeeQujian = ? AND "
        "strRoomNo = ? AND strTitle = ? AND strTel = ? AND strContent = ? AND intDxNum = ? AND strStatus <> ? "
        "LIMIT 1"));
    bindHistValues(st, 1, rec);
    // Only records whose status differs from the sent status match, so a sent record is never
    // updated and sending again after success adds a new row.
    st.bind(10, smsSentStatus());
    if (!st.next())
        return std::nullopt;
    return st.integer(0);
}

bool AddDxHistToMdb(Database& db, const DxHistRecord& rec, const QDateTime& now)
{
    Statement st = db.prepare(QStringLiteral(
        "INSERT INTO dxhistory (datSdDate, strType, CzID, intFeeType, datFeeQujian, strRoomNo, strTitle, strTel, "
        "strContent, intDxNum, strStatus, strFor) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // datSdDate is the time of this write.
    st.bind(1, smsDateTimeText(now));
    bindHistValues(st, 2, rec);
    st.bind(11, rec.strStatus);
    st.bind(12, rec.strFor);
    return st.exec();
}

bool EditDxHistToMdb(Database& db, qint64 id, const QString& strStatus, const QString& strFor, const QDateTime& now)
{
    Statement st =
        db.prepare(QStringLiteral("UPDATE dxhistory SET datSdDate = ?, strStatus = ?, strFor = ? WHERE Id = ?"));
    // Only the send time, status and reason change; the matching values stay.
    st.bind(1, smsDateTimeText(now));
    st.bind(2, strStatus);
    st.bind(3, strFor);
    st.bind(4, id);
    return st.exec();
}

bool ReadDxHist(Database& db, QVector<DxHistRow>& out)
{
    Statement st = db.prepare(QStringLiteral(
        "SELECT Id, datSdDate, strType, CzID, intFeeType, datFeeQujian, strRoomNo, strTitle, strTel, strContent, "
        "intDxNum, strStatus, strFor FROM dxhistory ORDER BY Id"));
    while (st.next()) {
        DxHistRow row;
        row.Id = st.integer(0);
        row.datSdDate = smsDateTimeFromText(st.text(1));
        row.rec.strType = st.text(2);
        row.rec.CzID = st.integer(3);
        row.rec.intFeeType = int(st.integer(4));
        row.rec.datFeeQujian = QDate::fromString(st.text(5).left(10), Qt::ISODate);
        row.rec.strRoomNo = st.text(6);
        row.rec.strTitle = st.text(7);
        row.rec.strTel = st.text(8);
        row.rec.strContent = st.text(9);
        row.rec.intDxNum = int(st.integer(10));
        row.rec.strStatus = st.text(11);
        row.rec.strFor = st.text(12);
        out.append(row);
    }
    return st.isValid() && !st.failed();
}

QString SaveDxHist(Database& db, const DxHistRecord& rec, const QDateTime& now)
{
    // Updates the unsent twin or inserts; an empty string means success, otherwise it holds the
    // failure text.
    if (const auto id = FindDxHist(db, rec))
        return EditDxHistToMdb(db, *id, rec.strStatus, rec.strFor, now) ? QString()
                                                                        : QStringLiteral("短信发送记录修改失败");
    return AddDxHistToMdb(db, rec, now) ? QString() : QStringLiteral("短信发送记录新增失败");
}

bool EditCzDxToMdb(Database& db, qint64 czID, int intFeeType, const QDate& datFeeQujian)
{
    // Column names are fixed pieces chosen by the bits; the date and the tenancy are bound.
    static const char* const kColumns[] = {"czDxZujin", "czDxShui", "czDxDian", "czDxMei", "czDxOther"};
    QStringList sets;
    for (int bit = 0; bit < 5; ++bit) {
        if (intFeeType & (1 << bit))
            sets << QLatin1String(kColumns[bit]) + QStringLiteral(" = ?");
    }
    // No bit set among 0 to 4 returns false without running a statement.
    if (sets.isEmpty())
        return false;
    Statement st = db.prepare(QStringLiteral("UPDATE ChuZu SET ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE czID = ?"));
    const QString d = isoDate(datFeeQujian);
    // Every chosen column gets the same date; czID binds after them, at position count + 1.
    for (int i = 1; i <= sets.size(); ++i)
        st.bind(i, d);
    st.bind(int(sets.size()) + 1, czID);
    return st.exec();
}

} // namespace zuke
