#pragma once

#include "sms/sms_store.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zuke {

class Database;

// A group message as the queue holds it: no tenancy (-1), no fee kinds, the date 2000-01-01.
DxQueueItem groupQueueItem(const QString& roomNo, const QString& title, const QString& tel, const QString& content);

// A mobile number as a recipient must have it: after trimming, 1 followed by exactly ten digits.
bool isValidMobile(const QString& text);

// Adds a temporary number once: false when it is not a valid number or the list holds it already.
bool addTmpNumber(QStringList& numbers, const QString& typed);

// Reads a text file of numbers, one a line (GBK or UTF-8), adding each valid number not yet in the list.
struct TmpNumberImport
{
    bool ok = false; // the file could be read
    int added = 0;
    QString statusText;
};
TmpNumberImport importTmpNumbers(const QString& path, QStringList& numbers);

// A checked room of the list: its number, the tenant column ("张三(先生)") and the mobile number.
struct GroupRecipient
{
    QString roomNo;
    QString tenant;
    QString tel;
};

// The message for a tenant: "{房间号}" becomes the room number, "{承租人}" the tenant column without its round
// brackets (the name followed by the form of address). For a temporary number both are removed.
QString groupContentFor(const QString& message, const GroupRecipient& room);
QString groupContentForTmp(const QString& message);
// The name a queued message records: the tenant column up to its first "(".
QString groupTitleOf(const QString& tenant);

// The message as it is sent: line breaks removed, then blanks around it.
QString cleanGroupMessage(const QString& message);

// The message box holds at most this many characters.
constexpr int kGroupMessageMaxLength = 207;
// The placeholders the two labels lblName1 insert: the room number and the tenant.
inline QString roomNoPlaceholder()
{
    return QStringLiteral("{房间号}");
}
inline QString tenantPlaceholder()
{
    return QStringLiteral("{承租人}");
}

// What the group-SMS panel shows and allows for the registration state and the current choices (ProcTelSelect).
struct GroupPanelState
{
    bool enabled = false;  // the frame and its controls; off: every choice is cleared and the counts are 0
    int checkedRooms = 0;  // lblSelNums
    int tmpNumbers = 0;    // lblTmpNums
    int recipients = 0;    // lblTelNums
    bool tmpDel = false;   // cmdTmpDel: a temporary number is selected
    bool tmpClear = false; // cmdTmpCls: the list is not empty
    bool send = false;     // cmdSend: a message and at least one recipient
};
GroupPanelState groupPanelState(bool deviceRegistered, int checkedRooms, int tmpNumbers, bool tmpSelected,
                                const QString& message);

// A room's check box may stay checked only with a registered device and a mobile number.
bool roomMayBeChecked(bool deviceRegistered, const QString& tel);

struct GroupSend
{
    int queued = 0;
    bool failed = false;
    QString failureText; // for the message box titled "短信群发"
};
// Queues one group message per checked room, in list order, then per temporary number. Stops at the first
// refused insert; what was queued before stays queued. `sendNow`: the landlord chose to send them during quiet
// hours, so they are marked to go out before the morning.
GroupSend queueGroupSms(Database& db, const QString& message, const QVector<GroupRecipient>& rooms,
                        const QStringList& tmpNumbers, const QDateTime& now, bool sendNow = false);

// The question asked when a group message is sent during quiet hours: Yes sends now, No in the morning.
QString quietSendQuestion(const QDateTime& morning);

} // namespace zuke
