/*
 * Byte-level helpers for the exchange file: a UTF-8 check, an ASCII field seen as UTF-16 on the
 * stack, a small cache of converted short values, and the GB18030 decoder and appender. Both
 * converters reuse a buffer that only grows, so the view returned by Gb18030Fields::decode is
 * overwritten by its next call. The appender looks in the cache before converting and fills it
 * afterwards.
 */
#include "exchange/exchange_bytes.h"

#include <cstring>

namespace zuke {

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII, eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            // A set high bit anywhere in the word stops the fast path, and the loop below then
            // reads that word one byte at a time from its start.
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF; // the allowed range of the second byte
        // C0, C1 and F5..FF never start a character and reach the final else. E0 80 80 would be an
        // overlong form, and it is refused because its second byte is below A0.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                lo = 0xA0; // overlong
            else if (c == 0xED)
                hi = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F; // past U+10FFFF
        } else {
            return false;
        }
        // end - p <= more means fewer than more + 1 bytes remain. A lone E4 at the end has end - p
        // 1, not above 2, so it fails as a cut-off character.
        if (end - p <= more || p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += more + 1;
    }
    return true;
}

AsciiField::AsciiField(QByteArrayView bytes)
{
    // A field longer than 64 code units leaves ok_ false and size_ 0, so view() is empty.
    if (bytes.size() > qsizetype(sizeof buffer_ / sizeof buffer_[0]))
        return;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80)
            return;
        buffer_[i] = char16_t(c);
    }
    size_ = bytes.size();
    ok_ = true;
}

const QByteArray* RepeatedValues::find(QByteArrayView from) const
{
    for (const Entry& e : entries_) {
        if (e.from.size() == from.size() && std::memcmp(e.from.constData(), from.data(), from.size()) == 0)
            return &e.to;
    }
    return nullptr;
}

void RepeatedValues::remember(QByteArrayView from, const QByteArray& to)
{
    constexpr qsizetype kShort = 12;
    constexpr std::size_t kRoom = 24;
    // At most 24 values of at most 12 bytes each are kept, so find stays a short linear scan. Once
    // the list is full, new values are converted every time.
    if (from.size() <= kShort && entries_.size() < kRoom)
        entries_.push_back({from.toByteArray(), to});
}

Gb18030Fields::Gb18030Fields() : decoder_("GB18030", QStringConverter::Flag::Stateless) {}

QStringView Gb18030Fields::decode(QByteArrayView bytes)
{
    const qsizetype room = decoder_.requiredSpace(bytes.size());
    if (buffer_.size() < room)
        buffer_.resize(room);
    QChar* end = decoder_.appendToBuffer(buffer_.data(), bytes);
    return QStringView(buffer_.constData(), end - buffer_.constData());
}

Gb18030Appender::Gb18030Appender()
    : utf8_(QStringDecoder::Utf8, QStringConverter::Flag::Stateless), gb_("GB18030", QStringConverter::Flag::Stateless)
{
}

bool Gb18030Appender::append(QByteArray& out, QByteArrayView utf8)
{
    if (isAscii(utf8)) {
        out.append(utf8);
        return true;
    }
    if (const QByteArray* known = repeated_.find(utf8)) {
        out.append(*known);
        return true;
    }
    const qsizetype room = utf8_.requiredSpace(utf8.size());
    if (wide_.size() < room)
        wide_.resize(room);
    const QChar* wideEnd = utf8_.appendToBuffer(wide_.data(), utf8);
    const QStringView wide(wide_.constData(), wideEnd - wide_.constData());
    const qsizetype start = out.size();
    out.resize(start + gb_.requiredSpace(wide.size()));
    char* end = gb_.appendToBuffer(out.data() + start, wide);
    out.resize(end - out.constData());
    if (gb_.hasError())
        return false;
    // sliced(start) is exactly the bytes just appended, so a later identical value is copied from
    // the cache.
    repeated_.remember(utf8, out.sliced(start));
    return true;
}

} // namespace zuke
