#include "sms/pdu.h"

#include <algorithm>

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

QString BuildSubmitPdu(const QString& digits, const QString& typeOfAddress, const QString& text, bool statusReport)
{
    // SMS-SUBMIT with a relative validity period; bit 5 (TP-SRR) asks for a status report.
    QString pdu = statusReport ? QStringLiteral("003100") : QStringLiteral("001100");
    pdu += octetHex(digits.size() & 0xFF);
    pdu += typeOfAddress;
    pdu += TelToSemiOctets(digits);
    pdu += QStringLiteral("0008A7");
    pdu += octetHex((text.size() * 2) & 0xFF);
    pdu += StrToUcs2Hex(text);
    return pdu;
}

namespace {

// Reads octets from a hexadecimal text; every read past its end fails the whole reading.
class OctetReader
{
public:
    explicit OctetReader(const QString& hex) : hex_(hex.trimmed()) {}
    int take()
    {
        bool ok = false;
        const int v = pos_ + 2 <= hex_.size() ? hex_.mid(pos_, 2).toInt(&ok, 16) : 0;
        pos_ += 2;
        ok_ = ok_ && ok;
        return v;
    }
    QString takeHex(int octets)
    {
        const QString part = hex_.mid(pos_, octets * 2);
        ok_ = ok_ && part.size() == octets * 2;
        pos_ += octets * 2;
        return part;
    }
    void skip(int octets) { takeHex(octets); }
    bool ok() const { return ok_ && hex_.size() % 2 == 0; }
    bool atEnd() const { return pos_ >= hex_.size(); }

private:
    QString hex_;
    int pos_ = 0;
    bool ok_ = true;
};

// Semi-octets back to digits: "683118325476F8" -> "8613812345678".
QString digitsOf(const QString& swapped, int count)
{
    QString out;
    for (int i = 0; i + 1 < swapped.size() && out.size() < count; i += 2) {
        out += swapped.at(i + 1);
        if (out.size() < count)
            out += swapped.at(i);
    }
    return out;
}

// A service-centre time stamp: seven semi-octet pairs, the year first; the time zone is left aside.
QDateTime timeStampOf(const QString& hex)
{
    if (hex.size() != 14)
        return {};
    int v[6] = {};
    for (int i = 0; i < 6; ++i) {
        const QString pair = hex.mid(2 * i, 2);
        bool ok = false;
        v[i] = (QString(pair.at(1)) + pair.at(0)).toInt(&ok);
        if (!ok)
            return {};
    }
    return QDateTime(QDate(2000 + v[0], v[1], v[2]), QTime(v[3], v[4], v[5]));
}

StatusReport readReport(OctetReader& r)
{
    StatusReport rep;
    const int first = r.take();
    if ((first & 0x03) != 0x02) // not an SMS-STATUS-REPORT
        return rep;
    rep.reference = r.take();
    const int digits = r.take();
    r.skip(1); // type of address
    rep.recipient = digitsOf(r.takeHex((digits + 1) / 2), digits);
    rep.sentAt = timeStampOf(r.takeHex(7));
    rep.reportAt = timeStampOf(r.takeHex(7));
    rep.status = r.take();
    const bool digitsOnly =
        std::all_of(rep.recipient.cbegin(), rep.recipient.cend(), [](QChar c) { return c.isDigit(); });
    rep.valid = r.ok() && digitsOnly && rep.sentAt.isValid() && rep.reportAt.isValid();
    return rep;
}

} // namespace

StatusReport::Outcome StatusReport::outcome() const
{
    if (status < 0x20)
        return Outcome::Delivered;
    return status < 0x40 ? Outcome::StillTrying : Outcome::Failed;
}

StatusReport DecodeStatusReport(const QString& hex)
{
    // Most devices put the service centre's address in front (its length first, 00 for none); a few leave it
    // out. The form whose fields fit is taken.
    OctetReader withCentre(hex);
    withCentre.skip(withCentre.take());
    StatusReport rep = readReport(withCentre);
    if (rep.valid)
        return rep;
    OctetReader bare(hex);
    return readReport(bare);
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
