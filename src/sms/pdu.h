#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// SMS-SUBMIT protocol data units in UCS2, as written in hexadecimal to a modem in PDU mode.
//
// Every hexadecimal text here is built by concatenation: a PDU may hold "%30" and similar, which a format
// string (QString::arg) would read as a placeholder.
//
// Characters are counted in UTF-16 code units, because that is what a UCS2 message carries: a character
// outside the basic plane (an emoji, a rare CJK ideograph) is sent as its two surrogate code units and so
// counts as two characters, towards the 70 of a part and the announced length alike. A part is never cut
// between the two units of such a pair.
namespace zuke {

// The address of a destination number: its digits and the type of address.
struct PduTel
{
    QString digits; // "8613812345678"
    QString type;   // "91" international (a domestic mobile number), "81" unknown (anything else)
};

// A stored number (blanks around it ignored) -> the address to encode. A number starting with "1" is a
// domestic mobile number: "86" is put before it and the type is "91". Anything else is kept as it stands
// with type "81". Nothing is checked here: a modem refuses a number with other characters.
PduTel GetPduTel(const QString& strTel);

// Digits in swapped semi-octets: "8613812345678" -> "683118325476F8" (an odd count ends in "F" + last digit).
QString TelToSemiOctets(const QString& digits);

// Each UTF-16 code unit as four upper-case hexadecimal digits: "abc" -> "006100620063", 龥 -> "9FA5".
QString StrToUcs2Hex(const QString& text);

// The whole PDU in upper-case hexadecimal: no service centre, SMS-SUBMIT asking for a status report (unless
// `statusReport` is false), relative validity 24 hours, UCS2. The caller writes Ctrl-Z (0x1A) straight after it,
// no line end.
QString BuildSubmitPdu(const QString& digits, const QString& typeOfAddress, const QString& text,
                       bool statusReport = true);

// An SMS-STATUS-REPORT as a device passes it on (+CDS, or read with AT+CMGR), with or without the service
// centre's address in front.
struct StatusReport
{
    bool valid = false;
    int reference = 0;  // TP-MR: the reference the device gave the part (+CMGS: <mr>)
    QString recipient;  // the recipient's digits as the network wrote them
    QDateTime sentAt;   // TP-SCTS: when the service centre took the part (its local time)
    QDateTime reportAt; // TP-DT: when it was delivered, or given up
    int status = 0;     // TP-ST

    enum class Outcome { Delivered, StillTrying, Failed };
    // 0x00-0x1F delivered, 0x20-0x3F the centre is still trying, anything higher failed.
    Outcome outcome() const;
};
StatusReport DecodeStatusReport(const QString& hex);

// The length to announce with AT+CMGS: the PDU's octets without the service-centre field. A device whose
// quirk (DxUserSjErr) is "2" wants one more; "0", "1" (or anything else) the standard length.
int GetCmgsLength(const QString& digits, const QString& text, const QString& quirk);

// The head signature that starts every part: "【" + DxTail + "】", or empty when DxTail is blank.
QString DxHead(const QString& dxTail);

// Cuts a message (blanks around it ignored) into parts of at most 70 characters, each the head followed by
// a slice of the text; the last part holds what remains. A text needing more than three parts gets as many
// as it needs: nothing is ever dropped. An empty (or blank) content gives no parts.
QStringList SplitDxContent(const QString& content, const QString& dxTail);

} // namespace zuke
