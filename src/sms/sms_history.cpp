/*
 * Serves the history window of sent messages. It turns a filter into a date range and a query for
 * row ids, reads and deletes rows, puts picked group messages back in the send queue, and reads
 * the queue with today's count. A row's shown text is cut to kDxShownChars. pickedDxText reads the
 * whole text again only when the shown text was cut, and removes the head signature either way.
 * The window's status and question texts are built here.
 */
#include "sms/sms_history.h"

#include "sms/delivery_reports.h"

#include "core/database.h"
#include "core/peizhi.h"
#include "core/stored_date.h"
#include "sms/group_sms.h"
#include "sms/pdu.h"
#include "sms/sms_store.h"

namespace zuke {

namespace {

const QString kEvery = QStringLiteral("所有");

// An empty or blank choice, or "所有" with spaces around it, puts no condition on that column.
bool takesEvery(const QString& choice)
{
    return choice.trimmed().isEmpty() || choice.trimmed() == kEvery;
}

// Every occurrence of the head is removed, not only a leading one. An empty head leaves the text
// as it is.
QString withoutHead(QString text, const QString& dxTail)
{
    const QString head = DxHead(dxTail);
    if (!head.isEmpty())
        text.remove(head);
    return text;
}

} // namespace

DxHistRange dxHistRange(const DxHistFilter& filter, const QDate& today)
{
    DxHistRange r;
    // Both bounds are midnights, so a chosen end day is excluded. With no end, the range runs to
    // tomorrow's midnight and all of today is included.
    r.from = QDateTime(filter.start.isValid() ? filter.start : QDate(2011, 1, 1), QTime(0, 0));
    r.to = QDateTime(filter.end.isValid() ? filter.end : today.addDays(1), QTime(0, 0));
    return r;
}

QString shownDxContent(const QString& content)
{
    const QString text = content.trimmed();
    // Example: a 200-character text shows its first 130 characters then "...", 133 in all; a text
    // of exactly 130 characters shows whole.
    return text.size() > kDxShownChars ? text.left(kDxShownChars) + QStringLiteral("...") : text;
}

QString shownDxTime(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString shownDxTimeText(const QString& stored)
{
    // Read by hand: the general reader goes through the local time zone and costs more than the rest of a row.
    const QString text = stored.trimmed();
    if (isStoredDate(text))
        return text.size() == 10 ? text + QStringLiteral(" 00:00:00") : text;
    return shownDxTime(smsDateTimeFromText(text));
}

bool queryDxHistIds(Database& db, const DxHistFilter& filter, const QDate& today, QVector<qint64>& ids)
{
    const DxHistRange range = dxHistRange(filter, today);
    // Each filter has an index that holds it with the date, so no row is read to find the identities.
    QString sql = QStringLiteral("SELECT Id FROM dxhistory WHERE datSdDate >= ? AND datSdDate < ?");
    if (!takesEvery(filter.type))
        sql += QStringLiteral(" AND strType = ?");
    if (!takesEvery(filter.status))
        sql += QStringLiteral(" AND strStatus = ?");
    const bool byDelivery = !takesEvery(filter.delivery);
    if (byDelivery)
        sql += QStringLiteral(" AND ") + deliveryStateSql(QStringLiteral("dxhistory.Id")) + QStringLiteral(" = ?");
    sql += QStringLiteral(" ORDER BY datSdDate, Id");
    Statement st = db.prepare(sql);
    // Values are bound in the order their clauses were appended, so each condition here must match
    // the one above.
    int i = 1;
    st.bind(i++, smsDateTimeText(range.from));
    st.bind(i++, smsDateTimeText(range.to));
    if (!takesEvery(filter.type))
        st.bind(i++, filter.type.trimmed());
    if (!takesEvery(filter.status))
        st.bind(i++, filter.status.trimmed());
    if (byDelivery)
        st.bind(i++, int(deliveryStateOf(filter.delivery)));
    ids.clear();
    while (st.next())
        ids.append(st.integer(0));
    return st.isValid() && !st.failed();
}

int GetDxContent(Database& db, qint64 id, QString& text)
{
    Statement st = db.prepare(QStringLiteral("SELECT strContent FROM dxhistory WHERE Id = ?"));
    st.bind(1, id);
    text.clear();
    if (st.next()) {
        text = st.text(0);
        return 1;
    }
    return st.isValid() && !st.failed() ? 0 : -1;
}

bool DelDxHistFromMdb(Database& db, const QVector<qint64>& ids)
{
    // All or none: a long selection goes in slices within one transaction.
    constexpr qsizetype kSlice = 500;
    if (!db.begin())
        return false;
    // Each slice binds at most 500 values. A failed slice also rolls back the slices before it. An
    // empty list commits an empty transaction.
    for (qsizetype first = 0; first < ids.size(); first += kSlice) {
        const QVector<qint64> slice = ids.mid(first, kSlice);
        Statement st = db.prepare(QStringLiteral("DELETE FROM dxhistory WHERE Id IN (") +
                                  sqlPlaceholders(slice.size()) + QLatin1Char(')'));
        for (qsizetype i = 0; i < slice.size(); ++i)
            st.bind(int(i + 1), slice.at(i));
        if (!st.exec()) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

bool ClearDxHistFromMdb(Database& db)
{
    Statement st = db.prepare(QStringLiteral("DELETE FROM dxhistory"));
    return st.exec();
}

int pickedDxText(Database& db, const DxHistPick& pick, const QString& dxTail, QString& text)
{
    int found = 1;
    // A text no longer than the limit was never cut, so it is whole. A cut text ends in "..." and
    // is 133 characters long, so it is read again.
    if (pick.shownContent.size() <= kDxShownChars)
        text = pick.shownContent;
    else
        found = GetDxContent(db, pick.id, text);
    text = withoutHead(text, dxTail);
    return found;
}

DxResend resendDxHist(Database& db, const PeiZhi& settings, const QVector<DxHistPick>& picks, const QDateTime& now)
{
    DxResend r;
    if (!settings.deviceRegistered()) {
        r.statusText = QStringLiteral("没有设置好短信帐号,不能重发!");
        return r;
    }
    for (const DxHistPick& pick : picks) {
        if (pick.type.trimmed() != groupSmsType())
            continue;
        QString text;
        // A read failure ends the loop and reports how many were queued before it; those stay
        // queued.
        if (pickedDxText(db, pick, settings.DxTail.text(), text) < 0) {
            r.statusText = QStringLiteral("数据库访问共享冲突,只有") + QString::number(r.queued) +
                           QStringLiteral("条历史记录短信已投放到手机/短信猫短信堆栈");
            return r;
        }
        // Missing rows (found 0) and texts left empty once the head is removed are skipped.
        if (text.isEmpty())
            continue;
        // A failed AddDxStack is not counted but does not stop the loop.
        if (AddDxStack(db, groupQueueItem(pick.roomNo, pick.title, pick.tel, text), now))
            ++r.queued;
    }
    r.statusText = QString::number(r.queued) + QStringLiteral("条历史记录短信已重新投放到手机短信发送队列");
    return r;
}

QString copiedDxText(Database& db, const DxHistPick& pick, const QString& dxTail, QString* statusText)
{
    QString text;
    if (pickedDxText(db, pick, dxTail, text) < 0) {
        if (statusText)
            *statusText = QStringLiteral("数据库访问共享冲突,读取短信内容失败！");
        return {};
    }
    return text;
}

QString sqlPlaceholders(qsizetype n)
{
    QString text;
    // Example: n = 3 gives "?,?,?"; n = 0 gives an empty string.
    for (qsizetype i = 0; i < n; ++i)
        text += i ? QStringLiteral(",?") : QStringLiteral("?");
    return text;
}

DxQueueView readDxQueueView(Database& db, const PeiZhi& settings, const QDate& today)
{
    DxQueueView v;
    Statement st = db.prepare(QStringLiteral("SELECT StackId FROM SjDxStack ORDER BY StackId"));
    while (st.next())
        v.stackIds.append(st.integer(0));
    // On a read failure the status reports it, while stackIds keeps the rows read before the
    // failure.
    v.ok = st.isValid() && !st.failed();
    v.dayLimit = settings.DxDayLim;
    v.sentToday = GetDxHaveSend(db, 1, today);
    v.statusText = v.ok ? QStringLiteral("获取手机/短信猫短信发送堆栈成功!")
                        : QStringLiteral("共享冲突,从站获取手机短信发送堆栈失败!");
    return v;
}

QString deleteDxHistQuestion(int count)
{
    if (count == 1)
        return QStringLiteral("确认删除此条发送短信记录");
    return QStringLiteral("确认删除所选择的") + QString::number(count) + QStringLiteral("条发送短信记录");
}

QString resendDxHistQuestion()
{
    return QStringLiteral("只有[群发短信]才有重发的必要,[欠费短信]系统会自动重发。\n确认重发所选短信记录吗?");
}

} // namespace zuke
