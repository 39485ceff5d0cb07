/*
 * Text rules of the exchange file: section headers, tab splitting, line classification by header
 * text or field count, date conversion between stored and file forms, GB18030 encoding and line
 * splitting. One classify template serves strings, views and byte fields, so all three judge a
 * line the same way. The date reader writes into a fixed 19-char buffer, and the QString overload
 * wraps it.
 */
#include "exchange/exchange_format.h"

#include "core/helpers.h"
#include "core/stored_date.h"

#include <QDate>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTime>

namespace zuke {

QString sectionHeader(ExchangeSection section)
{
    switch (section) {
    case SectionPeiZhi:
        return QStringLiteral("[PeiZhi]");
    case SectionFangJian:
        return QStringLiteral("[fangjian]");
    case SectionChuZu:
        return QStringLiteral("[ChuZu]");
    case SectionFee:
        return QStringLiteral("[Fee]");
    default:
        return {};
    }
}

QStringList SplitTabs(const QString& line)
{
    return line.split(QLatin1Char('\t'));
}

QList<QStringView> splitTabsView(QStringView line)
{
    QList<QStringView> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\t')) {
            fields.append(line.mid(start, i - start));
            start = i + 1;
        }
    }
    // The field after the last tab is always appended, so "a\t" gives two fields and an empty line
    // gives one.
    fields.append(line.mid(start));
    return fields;
}

namespace {

bool isHeader(const QString& field, const QString& header)
{
    return field == header;
}
bool isHeader(QStringView field, const QString& header)
{
    return field == header;
}
bool isHeader(QByteArrayView field, const QString& header)
{
    return QLatin1String(field) == header; // the headers are ASCII
}

template <typename Fields> int classify(const Fields& fields)
{
    switch (fields.size()) {
    case 1:
        // A one-field line is a header only when it equals one of the four headers, so "[Fee]"
        // gives 4. Any other single field gives -1, and so does an empty line.
        for (int s = SectionPeiZhi; s <= SectionFee; ++s) {
            if (isHeader(fields.at(0), sectionHeader(ExchangeSection(s))))
                return s;
        }
        return -1;
    case kRoomFields:
    case kFeeFields:
    case kPeiZhiFields:
    case kTenancyFields:
        return 0;
    default:
        return -1;
    }
}

} // namespace

int ClassifyLine(const QStringList& fields)
{
    return classify(fields);
}

int ClassifyLine(const QList<QStringView>& fields)
{
    return classify(fields);
}

int ClassifyLine(const std::vector<QByteArrayView>& fields)
{
    return classify(fields);
}

QString exchangeDate(const QString& stored)
{
    if (!isStoredDate(stored))
        return blankEachTabAndLineBreak(stored);
    // Month and day without their leading zero, as the Chinese short date form writes them.
    QString out;
    out.reserve(stored.size());
    out.append(QStringView(stored).left(5));
    // For example, "2014-09-03 08:30:00" becomes "2014-9-3 08:30:00": the zeros at index 5 and
    // index 8 are dropped and the time is copied unchanged.
    if (stored[5] != QLatin1Char('0'))
        out.append(stored[5]);
    out.append(stored[6]);
    out.append(QLatin1Char('-'));
    if (stored[8] != QLatin1Char('0'))
        out.append(stored[8]);
    out.append(stored[9]);
    out.append(QStringView(stored).mid(10));
    return out;
}

namespace {

// Reads 1..maxDigits ASCII digits at `pos`; -1 when there is none.
int readNumber(QStringView s, qsizetype& pos, int maxDigits)
{
    int value = 0;
    int digits = 0;
    while (pos < s.size() && digits < maxDigits && s[pos] >= QLatin1Char('0') && s[pos] <= QLatin1Char('9')) {
        value = value * 10 + (s[pos].unicode() - '0');
        ++pos;
        ++digits;
    }
    return digits > 0 ? value : -1;
}

char* putDigits(char* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

} // namespace

int storedDateFromExchange(QStringView text, char (&stored)[kStoredDateMax])
{
    text = text.trimmed();
    if (text.isEmpty())
        return 0;
    qsizetype pos = 0;
    const int y = readNumber(text, pos, 4);
    // The year must be exactly four digits with more text after it; in "14-9-3" pos stops at 2, so
    // the text is refused.
    if (y < 0 || pos != 4 || pos >= text.size())
        return -1;
    const QChar sep = text[pos];
    if (sep != QLatin1Char('-') && sep != QLatin1Char('/'))
        return -1;
    ++pos;
    const int m = readNumber(text, pos, 2);
    // The second separator must match the first, so "2014-9/3" is refused.
    if (m < 0 || pos >= text.size() || text[pos] != sep)
        return -1;
    ++pos;
    const int d = readNumber(text, pos, 2);
    const QDate date(y, m, d);
    if (d < 0 || !date.isValid())
        return -1;
    // The date is always written zero-padded, so "2014/9/3" becomes "2014-09-03", which is 10
    // chars.
    char* out = putDigits(stored, y, 4);
    *out++ = '-';
    out = putDigits(out, m, 2);
    *out++ = '-';
    out = putDigits(out, d, 2);
    if (pos < text.size()) {
        if (text[pos] != QLatin1Char(' '))
            return -1;
        while (pos < text.size() && text[pos] == QLatin1Char(' '))
            ++pos;
        const int h = readNumber(text, pos, 2);
        if (h < 0 || pos >= text.size() || text[pos] != QLatin1Char(':'))
            return -1;
        ++pos;
        const qsizetype minuteStart = pos;
        const int min = readNumber(text, pos, 2);
        // Minutes need exactly two digits, so "8:5" is refused, while the hour may have one digit.
        if (min < 0 || pos - minuteStart != 2)
            return -1;
        int sec = 0;
        if (pos < text.size()) {
            if (text[pos] != QLatin1Char(':'))
                return -1;
            ++pos;
            const qsizetype secondStart = pos;
            sec = readNumber(text, pos, 2);
            // Seconds, when present, must be two digits and must end the text. Without them
            // seconds are 0, so "2014-9-23 8:30" gives "2014-09-23 08:30:00", which is 19 chars.
            if (sec < 0 || pos - secondStart != 2 || pos != text.size())
                return -1;
        }
        const QTime time(h, min, sec);
        if (!time.isValid())
            return -1;
        *out++ = ' ';
        out = putDigits(out, h, 2);
        *out++ = ':';
        out = putDigits(out, min, 2);
        *out++ = ':';
        out = putDigits(out, sec, 2);
    }
    return int(out - stored);
}

bool storedDateFromExchange(QStringView text, QString* stored)
{
    char buffer[kStoredDateMax];
    const int length = storedDateFromExchange(text, buffer);
    if (length < 0)
        return false;
    *stored = QString::fromLatin1(buffer, length);
    return true;
}

QByteArray encodeExchangeText(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QString decodeExchangeBytes(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8); // drops a leading byte order mark
    QString text = utf8.decode(bytes);
    // Valid UTF-8 is taken as it is. Only after a UTF-8 error is the whole file decoded again as
    // GB18030.
    if (!utf8.hasError())
        return text;
    QByteArrayView rest(bytes);
    // A UTF-8 byte order mark in front of GB18030 bytes is cut off before the second decoding.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    QStringDecoder gb("GB18030");
    return gb.decode(rest);
}

QList<QStringView> exchangeLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            // CR LF counts as one break, and a lone CR or LF each ends a line, so "a\r\n\nb" gives
            // "a", "" and "b".
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // A trailing break adds no empty line, and an empty text gives no lines.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

} // namespace zuke
