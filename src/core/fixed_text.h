#pragma once

#include <QString>

namespace zuke {

// A text field of fixed width: an assigned value is cut to the width or padded with blanks on the right,
// so reading it gives the full width; readers call trimmed() where they need the bare value.
template <int Width> class FixedText
{
public:
    FixedText() : text_(Width, QLatin1Char(' ')) {}
    FixedText(const QString& value) { *this = value; } // NOLINT: assignment semantics on purpose
    FixedText& operator=(const QString& value)
    {
        text_ = value.left(Width);
        if (text_.size() < Width)
            text_ += QString(Width - text_.size(), QLatin1Char(' '));
        return *this;
    }
    const QString& text() const { return text_; }
    QString trimmed() const { return text_.trimmed(); }
    static constexpr int width() { return Width; }
    bool operator==(const FixedText& other) const { return text_ == other.text_; }

private:
    QString text_;
};

} // namespace zuke
