#include "sms/pdu.h"

namespace zuke {

namespace {

const QChar kHexDigits[] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
                            u'8', u'9', u'A', u'B', u'C', u'D', u'E', u'F'};

// One octet as two upper-case hexadecimal digits.
QString octetHex(int value)
{
    QString out;
    out += kHexDigits[(value >> 4) & 0xF];
    out += kHexDigits[value & 0xF];
    return out;
}

// A part never exceeds 70 code units; the head takes its share of every part.
constexpr int kPartUnits = 70;

} // namespace

PduTel GetPduTel(const QString& strTel)
{
    const QString tel = strTel.trimmed();
    if (tel.startsWith(QLatin1Char('1')))
        return {QStringLiteral("86") + tel, QStringLiteral("91")};
    return {tel, QStringLiteral("81")};
}

QString TelToSemiOctets(const QString& digits)
{
    QString out;
    out.reserve(digits.size() + 1);
    const int pairs = digits.size() / 2;
    for (int i = 0; i < pairs; ++i) {
        out += digits.at(2 * i + 1);
        out += digits.at(2 * i);
    }
    if (digits.size() % 2 != 0) {
        out += QLatin1Char('F');
        out += digits.back();
    }
    return out;
}

QString StrToUcs2Hex(const QString& text)
{
    QString out;
    out.reserve(text.size() * 4);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        out += octetHex(unit >> 8);
        out += octetHex(unit & 0xFF);
    }
    return out;
}

QString BuildSubmitPdu(const QString& digits, const QString& typeOfAddress, const QString& text)
{
    QString pdu = QStringLiteral("003100");
    pdu += octetHex(digits.size() & 0xFF);
    pdu += typeOfAddress;
    pdu += TelToSemiOctets(digits);
    pdu += QStringLiteral("0008A7");
    pdu += octetHex((text.size() * 2) & 0xFF);
    pdu += StrToUcs2Hex(text);
    return pdu;
}

int GetCmgsLength(const QString& digits, const QString& text, const QString& quirk)
{
    const int length = 8 + TelToSemiOctets(digits).size() / 2 + 2 * int(text.size());
    return quirk == QLatin1String("2") ? length + 1 : length;
}

QString DxHead(const QString& dxTail)
{
    const QString tail = dxTail.trimmed();
    if (tail.isEmpty())
        return {};
    return QStringLiteral("【") + tail + QStringLiteral("】");
}

QStringList SplitDxContent(const QString& content, const QString& dxTail)
{
    const QString head = DxHead(dxTail);
    const QString text = content.trimmed();
    // At least two units per slice, so a surrogate pair always fits.
    const int sliceUnits = std::max(2, kPartUnits - int(head.size()));
    QStringList parts;
    for (int at = 0; at < text.size();) {
        int take = std::min(sliceUnits, int(text.size()) - at);
        // Never end a slice between the two units of a surrogate pair: the pair goes to the next part.
        if (at + take < text.size() && text.at(at + take - 1).isHighSurrogate())
            --take;
        parts << head + text.mid(at, take);
        at += take;
    }
    return parts;
}

} // namespace zuke
