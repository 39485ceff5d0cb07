#pragma once

#include <QString>

namespace zuke {

// The AT dialogue with a phone or GSM modem, shared by the send engine and the detection probe: how a command
// and a PDU are framed, and how the device's answer is recognised in what it sent back.
namespace at {

inline QString okText()
{
    return QStringLiteral("\r\nOK\r\n");
}
inline QString errorText()
{
    return QStringLiteral("\r\nERROR\r\n");
}
inline QString promptText()
{
    return QStringLiteral("\r\n> ");
}

// A command as written: the command and one carriage return.
QString command(const QString& text);
// The first command to a device: ESC first, so that a device left waiting for a PDU (its sender stopped after
// AT+CMGS, killed or unplugged) drops it and reads the AT; a device in command mode ignores what comes before.
QString firstCommand();
// "AT+CMGS=<length>" as written.
QString cmgs(int length);
// A PDU as written: its hexadecimal text and Ctrl-Z, no line end.
QString pdu(const QString& hex);

enum class Reply {
    None,     // nothing recognised yet, the deadline not passed
    Wanted,   // the answer looked for (OK, or the prompt)
    Error,    // ERROR, or a refusal with its code (+CMS ERROR: n, +CME ERROR: n)
    TimedOut, // nothing recognised by the deadline
};

struct Answer
{
    Reply reply = Reply::None;
    QString refusal; // "+CMS ERROR: 500 未知错误" when the device gave its reason, else empty
};

// Looks for `wanted` first, then for ERROR or a refusal with its code, then at the deadline. A device may send
// other lines meanwhile (RING, +CMTI, +CDS): they are passed over.
Answer recognise(const QString& received, const QString& wanted, bool deadlinePassed);

// A short Chinese reason for the common refusal codes; empty for others. `kind` is "CMS" or "CME".
QString refusalReason(const QString& kind, int code);

} // namespace at

} // namespace zuke
