/*
 * Keeps the device's reference for each sent part in SjDxReport and later matches network status
 * reports to those rows. The parsing helpers scan the receive text from a given position and
 * return the position after the last complete match, so the next look can start there.
 * RecordDxPartReference adds a row, and LinkDxReports or DropDxReports settles the unlinked rows
 * of a queue entry. ApplyStatusReport fills in one row's status, and deliveryStateSql and
 * DxDeliveryState fold a history row's parts into one state.
 */
#include "sms/delivery_reports.h"

#include "core/database.h"
#include "sms/pdu.h"
#include "sms/sms_store.h"

#include <QRegularExpression>

namespace zuke {

namespace {

// A number as the network may write it back: with or without the country code.
QString comparable(const QString& digits)
{
    // For example, "+8613812345678" loses the "+", then has 13 digits starting with "86", and
    // becomes "13812345678". Stored and reported numbers both pass through here, so either form
    // matches.
    QString d = digits.trimmed();
    if (d.startsWith(QLatin1Char('+')))
        d.remove(0, 1);
    if (d.size() == 13 && d.startsWith(QLatin1String("86")))
        d.remove(0, 2);
    return d;
}

// Parts sent more than this many days before the report arrives are never matched.
const int kMatchDays = 3;

} // namespace

int cmgsReference(const QString& answer)
{
    static const QRegularExpression cmgs(QStringLiteral("\\+CMGS: *(\\d+)"));
    const QRegularExpressionMatch m = cmgs.match(answer);
    // For example, "+CMGS: 12" gives 12.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList statusReportPdus(const QString& received, int from, int* end)
{
    static const QRegularExpression cds(QStringLiteral("\\+CDS: *\\d+\\r\\n([0-9A-Fa-f]+)\\r\\n"));
    QStringList pdus;
    int last = from;
    // last starts at from, so end equals from when nothing matches.
    auto it = cds.globalMatch(received, from);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        pdus << m.captured(1);
        // The match ends after the closing "\r\n". A line whose closing "\r\n" has not arrived
        // does not match and is left for the next look.
        last = int(m.capturedEnd(0));
    }
    if (end)
        *end = last;
    return pdus;
}

QVector<StoredReport> storedReportNotices(const QString& received, int from, int* end)
{
    static const QRegularExpression cdsi(QStringLiteral("\\+CDSI: *\"(SR|ME|SM)\" *, *(\\d+)\\r\\n"));
    QVector<StoredReport> notices;
    int last = from;
    auto it = cdsi.globalMatch(received, from);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        notices.append({m.captured(1), m.captured(2).toInt()});
        last = int(m.capturedEnd(0));
    }
    if (end)
        *end = last;
    return notices;
}

QString cmgrPdu(const QString& answer)
{
    static const QRegularExpression cmgr(QStringLiteral("\\+CMGR: *[^\\r\\n]*\\r\\n([0-9A-Fa-f]+)\\r\\n"));
    // captured(1) is empty when there is no match.
    return cmgr.match(answer).captured(1);
}

bool RecordDxPartReference(Database& db, qint64 stackId, int part, int reference, const QString& telDigits,
                           const QDateTime& at)
{
    Statement st = db.prepare(
        QStringLiteral("INSERT INTO SjDxReport (StackId, intPart, intRef, strTel, datSent) VALUES (?, ?, ?, ?, ?)"));
    st.bind(1, stackId);
    st.bind(2, part);
    st.bind(3, reference);
    st.bind(4, comparable(telDigits));
    // datSent is later compared with >= against a cut-off built with the same smsDateTimeText.
    st.bind(5, smsDateTimeText(at));
    return st.exec();
}

bool LinkDxReports(Database& db, qint64 stackId, qint64 histId)
{
    // Only unlinked rows are updated, so the parts of an earlier message already tied to history
    // keep their link.
    Statement st = db.prepare(QStringLiteral("UPDATE SjDxReport SET HistId = ? WHERE StackId = ? AND HistId IS NULL"));
    st.bind(1, histId);
    st.bind(2, stackId);
    return st.exec();
}

bool DropDxReports(Database& db, qint64 stackId)
{
    // Rows already linked to a history row survive.
    Statement st = db.prepare(QStringLiteral("DELETE FROM SjDxReport WHERE StackId = ? AND HistId IS NULL"));
    st.bind(1, stackId);
    return st.exec();
}

ReportMatch ApplyStatusReport(Database& db, const StatusReport& report, const QDateTime& now)
{
    // A part still waiting, or one the centre is still trying: a final report replaces "still trying".
    Statement find = db.prepare(QStringLiteral(
        "SELECT rowid FROM SjDxReport WHERE intRef = ? AND strTel = ? AND datSent >= ? AND "
        "(intStatus IS NULL OR (intStatus >= 32 AND intStatus < 64)) ORDER BY datSent DESC, rowid DESC LIMIT 1"));
    find.bind(1, report.reference);
    find.bind(2, comparable(report.recipient));
    // The cut-off is three days before now. Among the candidates, the newest send wins, and rowid
    // breaks ties.
    find.bind(3, smsDateTimeText(now.addDays(-kMatchDays)));
    if (!find.next())
        return find.failed() ? ReportMatch::Failed : ReportMatch::Unknown;
    Statement set = db.prepare(QStringLiteral("UPDATE SjDxReport SET intStatus = ?, datReport = ? WHERE rowid = ?"));
    set.bind(1, report.status);
    set.bind(2, smsDateTimeText(report.reportAt));
    set.bind(3, find.integer(0));
    return set.exec() ? ReportMatch::Matched : ReportMatch::Failed;
}

QString deliveryStateSql(const QString& idColumn)
{
    // parts is left open on purpose: each WHEN adds its own condition and ")". First, no rows
    // gives 0. Next, any part with status 64 or above gives 2. Next, no part still unreported or
    // in the 32 to 63 range gives 1. Anything else gives 3.
    const QString parts = QStringLiteral("(SELECT COUNT(*) FROM SjDxReport r WHERE r.HistId = ") + idColumn;
    return QStringLiteral("(CASE WHEN ") + parts + QStringLiteral(") = 0 THEN 0 WHEN ") + parts +
           QStringLiteral(" AND r.intStatus >= 64) > 0 THEN 2 WHEN ") + parts +
           QStringLiteral(" AND (r.intStatus IS NULL OR r.intStatus >= 32)) = 0 THEN 1 ELSE 3 END)");
}

QString deliveryStateText(DeliveryState state)
{
    switch (state) {
    case DeliveryState::Delivered:
        return deliveredText();
    case DeliveryState::Undelivered:
        return undeliveredText();
    case DeliveryState::Awaiting:
        return awaitingReportText();
    case DeliveryState::None:
        break;
    }
    return {};
}

DeliveryState deliveryStateOf(const QString& text)
{
    // The input is trimmed, so " 已送达 " still names Delivered.
    for (DeliveryState s : {DeliveryState::Delivered, DeliveryState::Undelivered, DeliveryState::Awaiting})
        if (text.trimmed() == deliveryStateText(s))
            return s;
    return DeliveryState::None;
}

DeliveryState DxDeliveryState(Database& db, qint64 histId)
{
    // The "?" stands in for idColumn in each of the three subqueries, so the same id is bound
    // three times.
    Statement st = db.prepare(QStringLiteral("SELECT ") + deliveryStateSql(QStringLiteral("?")));
    st.bind(1, histId);
    st.bind(2, histId);
    st.bind(3, histId);
    return st.next() ? DeliveryState(st.integer(0)) : DeliveryState::None;
}

} // namespace zuke
