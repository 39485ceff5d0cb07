/*
 * Builds the text written to a phone or GSM modem for each step of the AT dialogue, and reads the
 * device's answer out of the receive text gathered so far. The framing functions only join
 * strings. recognise checks the whole received text in a fixed order: the wanted answer, then a
 * coded refusal, then plain ERROR, then the deadline. A coded refusal is turned into a short
 * reason through refusalReason's two static tables.
 */
#include "sms/at_dialogue.h"

#include <QRegularExpression>

#include <map>

namespace zuke::at {

QString command(const QString& text)
{
    return text + QLatin1Char('\r');
}

QString firstCommand()
{
    // The result is ESC followed by "AT\r".
    return QStringLiteral("\x1b") + command(QStringLiteral("AT"));
}

QString cmgs(int length)
{
    // For example, cmgs(23) gives "AT+CMGS=23\r". The number is whatever the caller passes.
    return command(QStringLiteral("AT+CMGS=") + QString::number(length));
}

QString pdu(const QString& hex)
{
    // No carriage return follows: the Ctrl-Z byte alone ends the PDU.
    return hex + QChar(0x1A);
}

QString refusalReason(const QString& kind, int code)
{
    // Message service errors (+CMS) and equipment errors (+CME) a landlord meets: no credit or service, a wrong
    // number, a busy network, a missing SIM card.
    static const std::map<int, QString> cms = {
        {1, QStringLiteral("空号")},
        {8, QStringLiteral("运营商禁止发送")},
        {10, QStringLiteral("呼叫受限")},
        {21, QStringLiteral("短信被拒收(欠费或停机)")},
        {27, QStringLiteral("对方不在服务区")},
        {28, QStringLiteral("号码无法识别")},
        {29, QStringLiteral("业务被拒绝")},
        {30, QStringLiteral("号码不存在")},
        {38, QStringLiteral("网络故障")},
        {41, QStringLiteral("网络暂时故障")},
        {42, QStringLiteral("网络忙")},
        {47, QStringLiteral("网络资源不足")},
        {50, QStringLiteral("未开通短信业务")},
        {96, QStringLiteral("号码或内容有误")},
        {300, QStringLiteral("手机/短信猫故障")},
        {302, QStringLiteral("操作不允许")},
        {304, QStringLiteral("PDU参数错误")},
        {310, QStringLiteral("未插SIM卡")},
        {311, QStringLiteral("SIM卡需要PIN码")},
        {313, QStringLiteral("SIM卡故障")},
        {322, QStringLiteral("存储已满")},
        {330, QStringLiteral("短信中心号码未知")},
        {331, QStringLiteral("无网络服务")},
        {332, QStringLiteral("网络超时")},
        {500, QStringLiteral("未知错误")},
    };
    static const std::map<int, QString> cme = {
        {3, QStringLiteral("操作不允许")},      {4, QStringLiteral("操作不支持")}, {10, QStringLiteral("未插SIM卡")},
        {11, QStringLiteral("SIM卡需要PIN码")}, {13, QStringLiteral("SIM卡故障")}, {14, QStringLiteral("SIM卡忙")},
        {30, QStringLiteral("无网络服务")},     {31, QStringLiteral("网络超时")},  {100, QStringLiteral("未知错误")},
    };
    // Any kind other than "CMS" looks in the CME table. A code missing from the chosen table gives
    // an empty reason.
    const auto& table = kind == QLatin1String("CMS") ? cms : cme;
    const auto it = table.find(code);
    return it == table.end() ? QString() : it->second;
}

Answer recognise(const QString& received, const QString& wanted, bool deadlinePassed)
{
    // The wanted text is looked for anywhere in the received text, so it wins even when an ERROR
    // or refusal line is also present.
    if (received.contains(wanted))
        return {Reply::Wanted, {}};
    // A refusal is a whole line; the code may be a number or, on a device set to verbose errors, a text.
    static const QRegularExpression refusal(QStringLiteral("\r\n\\+(CM[SE]) ERROR: *([^\r\n]*)\r\n"));
    const QRegularExpressionMatch m = refusal.match(received);
    if (m.hasMatch()) {
        bool numeric = false;
        const QString value = m.captured(2).trimmed();
        // A verbose text such as "SIM not inserted" fails toInt, so no reason is looked up, but
        // the text still appears in the refusal. For example, "\r\n+CME ERROR: 10\r\n" gives "+CME
        // ERROR: 10 未插SIM卡".
        const int code = value.toInt(&numeric);
        const QString reason = numeric ? refusalReason(m.captured(1), code) : QString();
        QString text = QStringLiteral("+%1 ERROR: %2").arg(m.captured(1), value);
        if (!reason.isEmpty())
            text += QLatin1Char(' ') + reason;
        return {Reply::Error, text};
    }
    // A plain ERROR carries no code, so the refusal text stays empty.
    if (received.contains(errorText()))
        return {Reply::Error, {}};
    // When nothing is recognised, only the deadline decides. None tells the caller to keep
    // polling.
    return {deadlinePassed ? Reply::TimedOut : Reply::None, {}};
}

} // namespace zuke::at
