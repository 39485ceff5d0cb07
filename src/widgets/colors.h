#pragma once

#include "core/helpers.h"

#include <QColor>
#include <QStyle>
#include <QWidget>

namespace zuke {

// The colour of a six-digit red-green-blue text such as "FFE0C0".
inline QColor hexColor(const QString& hex)
{
    const qint32 v = lngHexColor(hex);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// The light orange of editable fields.
inline QColor editableFieldColor()
{
    return hexColor(QStringLiteral("FFE0C0"));
}

// The background of rooms whose lease ends soon or has ended: a light blue that the arrears' red text stays
// readable on, so a room can show both.
inline QColor leaseEndColor()
{
    return hexColor(QStringLiteral("BFDFFF"));
}

// The colour of each fee kind in the takings chart, in the order 房租, 水费, 电费, 煤费, 其它, 押金.
inline QColor feeKindColor(int kind)
{
    static const char* const hex[] = {"3366CC", "33AADD", "F2B600", "E06633", "66AA55", "999999"};
    return kind >= 0 && kind < 6 ? hexColor(QString::fromLatin1(hex[kind])) : QColor(Qt::black);
}

// Gives a field the background of editable fields, or back the window's ordinary one.
inline void setFieldBackground(QWidget* field, bool editable)
{
    QPalette p = field->palette();
    const QColor c = editable ? editableFieldColor() : field->style()->standardPalette().color(QPalette::Base);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    field->setPalette(p);
    field->setAutoFillBackground(true);
}

} // namespace zuke
