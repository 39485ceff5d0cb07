/*
 * Builds group SMS. Temporary mobile numbers are collected by typing (addTmpNumber) or from a text
 * file (importTmpNumbers). groupPanelState decides which controls of the group panel are enabled.
 * queueGroupSms turns the message into one queue item per checked room and per temporary number,
 * with placeholders filled for rooms and removed for temporary numbers. All items are written in
 * one transaction.
 */
#include "sms/group_sms.h"

#include "exchange/exchange_format.h"
#include "sms/sms_store.h"

#include <QFile>
#include <QRegularExpression>

namespace zuke {

DxQueueItem groupQueueItem(const QString& roomNo, const QString& title, const QString& tel, const QString& content)
{
    DxQueueItem item;
    // Every group item gets these same fixed values; only room, title, number and content vary
    // between recipients.
    item.czID = -1;
    item.intFeeType = 0;
    item.datFeeQujian = QDate(2000, 1, 1);
    item.strType = groupSmsType();
    item.strRoomNo = roomNo;
    item.strTitle = title;
    item.strTel = tel;
    item.strContent = content;
    return item;
}

bool isValidMobile(const QString& text)
{
    // Trimmed, then exactly eleven digits starting with 1: " 13800138000 " passes,
    // "+8613800138000" does not.
    static const QRegularExpression mobile(QStringLiteral("^1[0-9]{10}$"));
    return mobile.match(text.trimmed()).hasMatch();
}

bool addTmpNumber(QStringList& numbers, const QString& typed)
{
    const QString number = typed.trimmed();
    // The duplicate check uses the trimmed number, so " 13800138000" and "13800138000" count as
    // the same number.
    if (!isValidMobile(number) || numbers.contains(number))
        return false;
    numbers.append(number);
    return true;
}

TmpNumberImport importTmpNumbers(const QString& path, QStringList& numbers)
{
    TmpNumberImport r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.statusText = QStringLiteral("从外部文本文件中导入临时手机号码失败!");
        return r;
    }
    const QByteArray bytes = file.readAll();
    // A read error fails the import like an open error, with ok left false.
    if (file.error() != QFileDevice::NoError) {
        r.statusText = QStringLiteral("从外部文本文件中导入临时手机号码失败!");
        return r;
    }
    r.ok = true;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // Any line-end style is split. Blank, invalid and duplicate lines are skipped silently, and
    // added counts only new numbers.
    for (const QString& line : decodeExchangeBytes(bytes).split(lineEnd))
        if (addTmpNumber(numbers, line))
            ++r.added;
    // An empty file or one with only duplicates still reports ok, with added 0.
    r.statusText = r.added ? QStringLiteral("从外部文本文件中导入了") + QString::number(r.added) +
                                 QStringLiteral("个有效的临时手机号码!")
                           : QStringLiteral("号码重复或者外部文件为空,没有导入任何有效的临时手机号码!");
    return r;
}

QString groupContentFor(const QString& message, const GroupRecipient& room)
{
    QString tenant = room.tenant;
    // Brackets are dropped but their text kept: "A(B)" becomes "AB", while groupTitleOf gives "A".
    tenant.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    QString text = message;
    text.replace(roomNoPlaceholder(), room.roomNo);
    text.replace(tenantPlaceholder(), tenant);
    return text;
}

QString groupContentForTmp(const QString& message)
{
    QString text = message;
    // A temporary number has no room or tenant, so both placeholders are removed.
    text.remove(roomNoPlaceholder());
    text.remove(tenantPlaceholder());
    return text;
}

QString groupTitleOf(const QString& tenant)
{
    const qsizetype bracket = tenant.indexOf(QLatin1Char('('));
    return bracket < 0 ? tenant : tenant.left(bracket);
}

QString cleanGroupMessage(const QString& message)
{
    QString text = message;
    // Line breaks are removed before trimming: "a\r\nb " becomes "ab".
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return text.trimmed();
}

GroupPanelState groupPanelState(bool deviceRegistered, int checkedRooms, int tmpNumbers, bool tmpSelected,
                                const QString& message)
{
    GroupPanelState s;
    // No registered device: the default-constructed state, with nothing enabled or counted.
    if (!deviceRegistered)
        return s;
    s.enabled = true;
    s.checkedRooms = checkedRooms;
    s.tmpNumbers = tmpNumbers;
    s.recipients = checkedRooms + tmpNumbers;
    // Deleting needs a selected entry in a non-empty list; clearing needs only entries.
    s.tmpDel = tmpSelected && tmpNumbers > 0;
    s.tmpClear = tmpNumbers > 0;
    // A message that is only blanks or line breaks cannot be sent.
    s.send = !cleanGroupMessage(message).isEmpty() && s.recipients > 0;
    return s;
}

bool roomMayBeChecked(bool deviceRegistered, const QString& tel)
{
    return deviceRegistered && !tel.trimmed().isEmpty();
}

GroupSend queueGroupSms(Database& db, const QString& message, const QVector<GroupRecipient>& rooms,
                        const QStringList& tmpNumbers, const QDateTime& now, bool sendNow)
{
    GroupSend r;
    const QString text = cleanGroupMessage(message);
    const QString queuedAt = smsDateTimeText(now);
    // One transaction and one prepared insert for the whole group: a commit per message syncs the file each
    // time, and 2,000 of them froze the window for seconds.
    const bool own = !db.inTransaction() && db.begin();
    DxStackWriter writer(db);
    auto queueOne = [&](const QString& roomNo, const QString& title, const QString& tel, const QString& content) {
        // After the first failure, the remaining recipients are skipped.
        if (r.failed)
            return;
        // With sendNow, the row just inserted is marked through its id; a failed mark counts as a
        // failure even though the row is in.
        if (writer.add(groupQueueItem(roomNo, title, tel, content), queuedAt) &&
            (!sendNow || MarkDxStackSendNow(db, db.lastInsertId())))
            ++r.queued;
        else
            r.failed = true;
    };
    for (const GroupRecipient& room : rooms)
        queueOne(room.roomNo, groupTitleOf(room.tenant), room.tel, groupContentFor(text, room));
    for (const QString& number : tmpNumbers)
        queueOne(QString(), QString(), number, groupContentForTmp(text));
    // What was queued before a refused insert stays queued, as it did one message at a time.
    if (own && !db.commit()) {
        db.rollback();
        r.queued = 0;
        r.failed = true;
    }
    // The count in the text is r.queued: 0 after a rolled-back commit, otherwise the messages
    // queued before the failure.
    if (r.failed)
        r.failureText = QStringLiteral("数据库访问故障,短信群发中断,只有") + QString::number(r.queued) +
                        QStringLiteral("条短信已发送至手机/短信猫短信发送队列,请通过短信记录窗口查看短信发送结果");
    return r;
}

QString quietSendQuestion(const QDateTime& morning)
{
    // Only the hour and minute of `morning` are shown, e.g. "07:30".
    return QStringLiteral("现在是夜间免打扰时段,是否立即发送这些短信?\n选择\"否\",短信在明早") +
           morning.toString(QStringLiteral("HH:mm")) + QStringLiteral("以后发送。");
}

} // namespace zuke
