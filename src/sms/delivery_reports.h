#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zuke {

class Database;
struct StatusReport;

// Delivery reports: the device's reference of every part it accepted (+CMGS: <mr>) is kept with the part, and a
// status report from the network is matched to it by reference and recipient. A message is 已送达 when every
// part was delivered, 未送达 when one failed, and 等待回执 until then.

inline QString deliveredText()
{
    return QStringLiteral("已送达");
}
inline QString undeliveredText()
{
    return QStringLiteral("未送达");
}
inline QString awaitingReportText()
{
    return QStringLiteral("等待回执");
}

// The reference in the device's answer to a PDU ("\r\n+CMGS: 12\r\n\r\nOK\r\n"); -1 when there is none.
int cmgsReference(const QString& answer);

// Complete "+CDS: <length>\r\n<pdu>\r\n" lines in `received` from `from` on: their PDUs, and in `end` the position
// after the last one taken (a line still arriving is left for the next look).
QStringList statusReportPdus(const QString& received, int from, int* end);

// A report the device stored instead of passing it on, as it announced it ("+CDSI: "SR",3").
struct StoredReport
{
    QString memory; // "SR", "ME" or "SM"
    int index = 0;
};
// Complete "+CDSI: <memory>,<index>" lines in `received` from `from` on, and in `end` the position after the last.
QVector<StoredReport> storedReportNotices(const QString& received, int from, int* end);
// The PDU in the answer to AT+CMGR ("+CMGR: <stat>,[<alpha>],<length>\r\n<pdu>\r\n"); empty when there is none.
QString cmgrPdu(const QString& answer);

// Keeps the reference of part `part` of queue entry `stackId`, sent to `telDigits` (as encoded) at `at`.
bool RecordDxPartReference(Database& db, qint64 stackId, int part, int reference, const QString& telDigits,
                           const QDateTime& at);
// The message of queue entry `stackId` was recorded as history row `histId`: its parts go with that row.
bool LinkDxReports(Database& db, qint64 stackId, qint64 histId);
// The message was given up: the references of its parts are dropped.
bool DropDxReports(Database& db, qint64 stackId);

enum class ReportMatch { Matched, Unknown, Failed };
// Records a status report against the most recent part sent within the last three days with its reference
// and recipient that has no final report yet (references wrap at 256).
ReportMatch ApplyStatusReport(Database& db, const StatusReport& report, const QDateTime& now);

// What the parts of a history row tell.
enum class DeliveryState { None = 0, Delivered = 1, Undelivered = 2, Awaiting = 3 };
// 已送达, 未送达, 等待回执, or empty when no report was asked for.
QString deliveryStateText(DeliveryState state);
// The state a text names; None for anything else.
DeliveryState deliveryStateOf(const QString& text);
DeliveryState DxDeliveryState(Database& db, qint64 histId);
// The state's number as an SQL expression over the history row's identity column `idColumn` (a fixed name of
// the caller's, never input).
QString deliveryStateSql(const QString& idColumn);

} // namespace zuke
