#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QStringView>

#include <vector>

namespace zuke {

// The exchange file handled as the bytes it is made of: the export writes GB18030 bytes straight from the
// database's UTF-8, the import binds the file's bytes straight into its inserts. Tab, CR and LF never occur
// inside a multi-byte character of either encoding, so lines and fields are split on the bytes.

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF, no cut-off
// character at the end). Reads the bytes in place.
bool isValidUtf8(QByteArrayView bytes);

inline bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// An ASCII field seen as UTF-16 in a buffer on the caller's stack, for the parsers that read QStringView;
// an empty view when the field is longer than the buffer or not ASCII.
class AsciiField
{
public:
    explicit AsciiField(QByteArrayView bytes);
    bool ok() const { return ok_; }
    QStringView view() const { return QStringView(buffer_, size_); }
    // A QString over the same buffer, without a copy; valid while this object lives.
    QString rawString() const { return QString::fromRawData(reinterpret_cast<const QChar*>(buffer_), size_); }

private:
    char16_t buffer_[64];
    qsizetype size_ = 0;
    bool ok_ = false;
};

// Converts short values that repeat on every line (fee kinds, cycle units, forms of address) once and then
// hands back the converted bytes; longer or new values are converted each time.
class RepeatedValues
{
public:
    // The converted bytes of `from`, or null when it is not among the remembered values.
    const QByteArray* find(QByteArrayView from) const;
    // Remembers `to` for `from` when `from` is short and there is room.
    void remember(QByteArrayView from, const QByteArray& to);

private:
    struct Entry
    {
        QByteArray from;
        QByteArray to;
    };
    std::vector<Entry> entries_;
};

// A GB18030 field of the file as UTF-16, for binding; ASCII fields never come here.
class Gb18030Fields
{
public:
    Gb18030Fields();
    QStringView decode(QByteArrayView bytes);

private:
    QStringDecoder decoder_;
    QString buffer_;
};

// Appends UTF-8 text from the database to `out` as GB18030.
class Gb18030Appender
{
public:
    Gb18030Appender();
    // False when a character has no GB18030 form (never for valid UTF-8).
    bool append(QByteArray& out, QByteArrayView utf8);

private:
    QStringDecoder utf8_;
    QStringEncoder gb_;
    QString wide_;
    RepeatedValues repeated_;
};

} // namespace zuke
