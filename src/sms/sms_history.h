#pragma once

#include "sms/sms_store.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace zuke {

class Database;
struct PeiZhi;

// What the history list is narrowed to. An empty start is the earliest; an empty end is "now" (today
// included); a chosen end day itself is not included. An empty type or status, or "所有", takes every one.
struct DxHistFilter
{
    QDate start;
    QDate end;
    QString type;
    QString status;
    QString delivery; // 已送达, 未送达 or 等待回执
    bool operator==(const DxHistFilter&) const = default;
};

// The sending times the filter takes: [from, to).
struct DxHistRange
{
    QDateTime from;
    QDateTime to;
};
DxHistRange dxHistRange(const DxHistFilter& filter, const QDate& today);

// The list shows at most 130 characters of a message, then "...".
inline constexpr int kDxShownChars = 130;
QString shownDxContent(const QString& content);
// The sending time as the list shows it: "2014-09-23 08:05:09".
QString shownDxTime(const QDateTime& at);
// A stored sending time as the list shows it, read as it stands (a date alone shows its midnight); a text that
// is no stored time goes through the general reader.
QString shownDxTimeText(const QString& stored);

// The identities of the history rows the filter takes, in sending order. False on a read failure.
bool queryDxHistIds(Database& db, const DxHistFilter& filter, const QDate& today, QVector<qint64>& ids);

// The whole text of one history row: 1 and the text, 0 when there is no such row, -1 on failure.
int GetDxContent(Database& db, qint64 id, QString& text);
bool DelDxHistFromMdb(Database& db, const QVector<qint64>& ids);
bool ClearDxHistFromMdb(Database& db);

// One selected list row as the resend and the copy read it.
struct DxHistPick
{
    qint64 id = 0;
    QString type;
    QString roomNo;
    QString title;
    QString tel;
    QString shownContent; // as the list shows it
};

// The text of a picked row without the head signature: the shown text when it is whole, else read again.
// 1, 0 (no such row: empty text) or -1 (read failure), as GetDxContent.
int pickedDxText(Database& db, const DxHistPick& pick, const QString& dxTail, QString& text);

struct DxResend
{
    int queued = 0;
    QString statusText;
};
// Puts the picked group messages back into the send queue as they were first queued (heads removed);
// reminders are passed over, the scan queues a failed one again itself.
DxResend resendDxHist(Database& db, const PeiZhi& settings, const QVector<DxHistPick>& picks, const QDateTime& now);

// The copy of a picked row's text; an empty text copies nothing. `statusText` says why when it failed.
QString copiedDxText(Database& db, const DxHistPick& pick, const QString& dxTail, QString* statusText);

// "?,?,?" for `n` values bound one by one in an IN (...) list.
QString sqlPlaceholders(qsizetype n);

// The queue list with its counts.
struct DxQueueView
{
    bool ok = false;
    QVector<qint64> stackIds; // oldest first; the window reads the rows it shows
    int dayLimit = 0;         // DxDayLim
    qint64 sentToday = 0;     // parts sent today
    QString statusText;
};
DxQueueView readDxQueueView(Database& db, const PeiZhi& settings, const QDate& today);

// The questions and status texts of the history window.
QString deleteDxHistQuestion(int count);
QString resendDxHistQuestion();

} // namespace zuke
