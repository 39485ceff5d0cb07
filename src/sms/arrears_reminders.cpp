#include "sms/arrears_reminders.h"

#include "core/cycles.h"
#include "core/database.h"
#include "core/helpers.h"
#include "core/peizhi.h"

#include <algorithm>
#include <iterator>

namespace zuke {

namespace {

// Months from the first day of `from`'s month to the first day of `to`'s month.
int monthsBetween(const QDate& from, const QDate& to)
{
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

// A stored "YYYY-MM-DD" date (a time after it is ignored), read by hand from the stored bytes: the scan reads
// six per tenancy and one per queued reminder every minute, and the general date parser costs more than the rest
// of the scan.
QDate readDate(const Statement& st, int column)
{
    const QByteArrayView text = st.utf8(column);
    if (text.size() < 10 || text.at(4) != '-' || text.at(7) != '-')
        return dateFromText(st.text(column).trimmed());
    int parts[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8};
    const int to[3] = {4, 7, 10};
    for (int p = 0; p < 3; ++p) {
        for (int i = from[p]; i < to[p]; ++i) {
            const int digit = text.at(i) - '0';
            if (digit < 0 || digit > 9)
                return {};
            parts[p] = parts[p] * 10 + digit;
        }
    }
    return QDate(parts[0], parts[1], parts[2]);
}

// A column's trimmed text, shared with the row before when the stored bytes are the same: most tenancies have the
// same units and form of address, and a shared string costs no allocation.
class RepeatedText
{
public:
    const QString& read(const Statement& st, int column)
    {
        const QByteArrayView bytes = st.utf8(column);
        if (!read_ || bytes != QByteArrayView(bytes_)) {
            bytes_ = bytes.toByteArray();
            text_ = QString::fromUtf8(bytes).trimmed();
            read_ = true;
        }
        return text_;
    }

private:
    bool read_ = false;
    QByteArray bytes_;
    QString text_;
};

} // namespace

QString reminderKindName(int kind)
{
    static const QString names[kReminderKinds] = {QStringLiteral("房租"), QStringLiteral("水费"),
                                                  QStringLiteral("电费"), QStringLiteral("煤费"),
                                                  QStringLiteral("其它费")};
    return kind >= 0 && kind < kReminderKinds ? names[kind] : QString();
}

ReminderSettings ReminderSettings::from(const PeiZhi& p, bool skipPaid)
{
    ReminderSettings s;
    s.on = p.intDxCharge == 1;
    s.passDays = p.intDxPassDays;
    s.endDays = p.intDxEndDays;
    s.content = p.strDxContent.text();
    s.collected = {true, p.intHaveShui == 1, p.intHaveDian == 1, p.intHaveMei == 1, p.intHaveOther == 1};
    s.earliest = QTime::fromString(p.DxSendTime.trimmed(), QStringLiteral("HH:mm"));
    s.skipPaid = skipPaid;
    return s;
}

QDate currentPeriodEnd(const QDate& start, const QString& unit, bool paidInAdvance, int endDays, const QDate& today)
{
    const int months = GetCycleMonths(unit.trimmed());
    if (months <= 0 || !start.isValid() || !today.isValid())
        return {};
    const int first = paidInAdvance ? 0 : 1;
    // Every cycle that begins before the month of the earliest acceptable end ends before it too, so the walk
    // starts just short of that month rather than at the tenancy's start.
    const QDate target = today.addDays(-endDays);
    const int monthsToTarget = monthsBetween(start, target);
    int k = std::max(first, monthsToTarget > 0 ? (monthsToTarget - 1) / months : first);
    for (;; ++k) {
        const QDate end = GetCycleEnd(start, unit.trimmed(), k);
        if (!end.isValid())
            return {};
        if (end >= target)
            return end;
    }
}

bool periodPaid(const ReminderTenancy& t, const QString& unit, int kind, const QDate& end)
{
    const QDate paidTo = t.paidTo[kind];
    if (!paidTo.isValid() || !end.isValid())
        return false;
    if (kind != 0)
        return paidTo >= end;
    // The period the rent reminder asks for: the first cycle end after `end`.
    const QDate next = currentPeriodEnd(t.start, unit, true, 0, end.addDays(1));
    return next.isValid() && paidTo >= next;
}

QString fillReminderTemplate(const QString& templ, const ReminderTenancy& t, const QString& kindNames,
                             const QDate& latestPayment)
{
    QString text = templ.trimmed();
    text.replace(QStringLiteral("{房间号}"), t.roomNo);
    text.replace(QStringLiteral("{承租人}"), t.name);
    text.replace(QStringLiteral("{称谓}"), t.sex);
    text.replace(QStringLiteral("{费用名称}"), kindNames);
    text.replace(QStringLiteral("{最迟缴费日期}"), strDateText(latestPayment));
    return text;
}

QVector<DxQueueItem> dueReminders(const ReminderTenancy& t, const ReminderSettings& s, const QDate& today)
{
    QVector<DxQueueItem> out;
    if (t.tel.trimmed().isEmpty())
        return out;

    std::array<QDate, kReminderKinds> ends;
    std::array<bool, kReminderKinds> due{};
    for (int kind = 0; kind < kReminderKinds; ++kind) {
        if (!s.collected[kind])
            continue;
        // A unit outside the five counts in the unit of the nearest collected kind before it.
        const QString unit = effectiveCycleUnit(t.units, s.collected, kind);
        const QDate end = currentPeriodEnd(t.start, unit, kind == 0, s.endDays, today);
        if (!end.isValid() || (s.skipPaid && periodPaid(t, unit, kind, end)))
            continue;
        ends[kind] = end;
        due[kind] = today >= end.addDays(s.passDays) && end != t.reminded[kind];
    }

    std::array<bool, kReminderKinds> used{};
    for (int kind = 0; kind < kReminderKinds; ++kind) {
        if (!due[kind] || used[kind])
            continue;
        used[kind] = true;
        int bits = reminderKindBit(kind);
        QString names = reminderKindName(kind);
        for (int later = kind + 1; later < kReminderKinds; ++later) {
            if (due[later] && !used[later] && ends[later] == ends[kind]) {
                bits |= reminderKindBit(later);
                names += QStringLiteral("、") + reminderKindName(later);
                used[later] = true;
            }
        }
        DxQueueItem item;
        item.czID = t.czID;
        item.intFeeType = bits;
        item.datFeeQujian = ends[kind];
        item.strType = reminderSmsType();
        item.strRoomNo = t.roomNo;
        item.strTitle = t.name;
        item.strTel = t.tel;
        item.strContent = fillReminderTemplate(s.content, t, names, ends[kind].addDays(s.endDays));
        out.append(item);
    }
    return out;
}

QueuedReminders::Filed QueuedReminders::filedAs(const DxQueueItem& item)
{
    return Filed{item.czID, item.intFeeType, item.datFeeQujian.toJulianDay()};
}

namespace {

constexpr char kFieldSeparator = 0x1F; // a unit separator, never in a stored text

} // namespace

bool QueuedReminders::sameTexts(QByteArrayView stored, const DxQueueItem& item)
{
    const QString* const fields[] = {&item.strType, &item.strRoomNo, &item.strTitle, &item.strTel, &item.strContent};
    for (const QString* field : fields) {
        const bool last = field == fields[std::size(fields) - 1];
        const qsizetype end = last ? stored.size() : stored.indexOf(kFieldSeparator);
        if (end < 0 || !QAnyStringView::equal(QStringView(*field), QUtf8StringView(stored.first(end))))
            return false;
        if (!last)
            stored = stored.sliced(end + 1);
    }
    return true;
}

void QueuedReminders::file(const Filed& at, qsizetype offset)
{
    qsizetype& last = at_[at];
    rows_.append({offset, texts_.size() - offset, last - 1});
    last = rows_.size();
}

bool QueuedReminders::contains(const DxQueueItem& item) const
{
    const auto found = at_.constFind(filedAs(item));
    if (found == at_.cend())
        return false;
    for (qsizetype row = *found - 1; row >= 0; row = rows_.at(row).previous) {
        const Row& r = rows_.at(row);
        if (sameTexts(QByteArrayView(texts_).sliced(r.offset, r.size), item))
            return true;
    }
    return false;
}

void QueuedReminders::insert(const DxQueueItem& item)
{
    const qsizetype offset = texts_.size();
    texts_ += item.strType.toUtf8() + kFieldSeparator + item.strRoomNo.toUtf8() + kFieldSeparator +
              item.strTitle.toUtf8() + kFieldSeparator + item.strTel.toUtf8() + kFieldSeparator +
              item.strContent.toUtf8();
    file(filedAs(item), offset);
}

bool QueuedReminders::load(Database& db)
{
    texts_.clear();
    rows_.clear();
    at_.clear();
    // The queue is read every minute and may hold thousands of rows: the texts are copied as stored bytes straight
    // into one buffer, never turned into strings.
    Statement st = db.prepare(QStringLiteral("SELECT czID, intFeeType, datFeeQujian, strType, strRoomNo, strTitle, "
                                             "strTel, strContent FROM SjDxStack WHERE strType = ?"));
    st.bind(1, reminderSmsType());
    while (st.next()) {
        const qsizetype offset = texts_.size();
        for (int c = 3; c <= 7; ++c) {
            if (c > 3)
                texts_.append(kFieldSeparator);
            texts_.append(st.utf8(c));
        }
        file(Filed{st.integer(0), st.integer(1), readDate(st, 2).toJulianDay()}, offset);
    }
    return st.isValid() && !st.failed();
}

QVector<DxQueueItem> ProcQianFeeDx(Database& db, const ReminderTenancy& t, const ReminderSettings& s,
                                   const QDateTime& now, bool dryRun, QueuedReminders* queuedAlready)
{
    QVector<DxQueueItem> queued;
    for (const DxQueueItem& item : dueReminders(t, s, now.date())) {
        if (queuedAlready ? queuedAlready->contains(item) : IsInDxStack(db, item))
            continue;
        if (dryRun || AddDxStack(db, item, now)) {
            queued.append(item);
            if (queuedAlready)
                queuedAlready->insert(item);
        }
    }
    return queued;
}

ReminderScan ProcDx(Database& db, const PeiZhi& settings, const QDateTime& now, bool dryRun, bool skipPaid)
{
    ReminderScan scan;
    const ReminderSettings s = ReminderSettings::from(settings, skipPaid);
    if (!s.on) {
        scan.outcome = ReminderScan::Off;
        return scan;
    }
    // Tenants are not woken by a reminder: nothing is queued before the landlord's earliest hour.
    if (s.earliest.isValid() && now.time() < s.earliest) {
        scan.outcome = ReminderScan::TooEarly;
        return scan;
    }

    Statement st = db.prepare(QStringLiteral(
        "SELECT c.czID, f.fjNo, c.czName, c.czSex, c.czTel, c.czStart, c.czZjUnit, c.czShuiUnit, c.czDianUnit, "
        "c.czMeiUnit, c.czOtherUnit, c.czDxZujin, c.czDxShui, c.czDxDian, c.czDxMei, c.czDxOther, "
        "c.czZjTo, c.czShuiTo, c.czDianTo, c.czMeiTo, c.czOtherTo "
        "FROM fangjian AS f INNER JOIN ChuZu AS c ON f.fjID = c.fjID1 WHERE c.czFlag = ? ORDER BY c.czID"));
    st.bind(1, QStringLiteral("1"));
    // The rows are read whole before anything is queued, so a read failure leaves the queue untouched.
    QVector<ReminderTenancy> tenancies;
    RepeatedText sex;
    std::array<RepeatedText, kReminderKinds> units;
    while (st.next()) {
        ReminderTenancy t;
        t.tel = st.text(4).trimmed();
        if (t.tel.isEmpty())
            continue;
        t.czID = st.integer(0);
        t.roomNo = st.text(1).trimmed();
        t.name = st.text(2).trimmed();
        t.sex = sex.read(st, 3);
        t.start = readDate(st, 5);
        for (int kind = 0; kind < kReminderKinds; ++kind) {
            t.units[kind] = units[kind].read(st, 6 + kind);
            t.reminded[kind] = readDate(st, 11 + kind);
            t.paidTo[kind] = readDate(st, 16 + kind);
        }
        tenancies.append(std::move(t));
    }
    if (!st.isValid() || st.failed()) {
        scan.outcome = ReminderScan::ReadFailed;
        scan.statusText = QStringLiteral("处理欠费提醒短信时，数据库访问冲突!");
        return scan;
    }
    // The queue unreadable: nothing can be checked, so nothing is queued; the next scan tries again.
    QueuedReminders waiting;
    if (!waiting.load(db))
        return scan;
    // One transaction for the scan's messages: a first scan of the month queues one per tenancy.
    const bool own = !dryRun && !db.inTransaction() && db.begin();
    for (const ReminderTenancy& t : tenancies)
        scan.queued += ProcQianFeeDx(db, t, s, now, dryRun, &waiting);
    if (own && !db.commit()) {
        db.rollback();
        scan.queued.clear();
    }
    return scan;
}

qint64 PruneDxHist(Database& db, int histKeep, const QDateTime& now)
{
    static const int keptMonths[] = {0, 12, 6, 3, 1};
    if (histKeep <= 0 || histKeep >= int(std::size(keptMonths)))
        return 0;
    const QDateTime oldest = now.addMonths(-keptMonths[histKeep]);
    Statement st = db.prepare(QStringLiteral("DELETE FROM dxhistory WHERE datSdDate < ?"));
    st.bind(1, smsDateTimeText(oldest));
    if (!st.exec())
        return -1;
    return db.changes();
}

} // namespace zuke
