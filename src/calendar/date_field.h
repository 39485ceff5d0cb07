#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QEvent;
class QLineEdit;

namespace zuke {

// The text a date field keeps.
enum class DateFieldForm {
    IsoDate,    // 2014-09-23 (strDateText)
    PickerText, // 公历2014年 09月23日, the picker's own form
};

// Which side of its field the picker opens on: to the right for most fields, to the left for fields at
// the right edge of their window (the tenancy panel's paid-to dates).
enum class PickerSide { Right, Left };

// The picker's top-left corner before it is kept on the screen: 12 pixels below the field's top (or at
// `screenTop` when one is given) and 10 pixels right of the field's left edge, or 147 pixels left of it.
// `field` is the field's rectangle on the screen.
QPoint pickerCorner(const QRect& field, PickerSide side, int screenTop = -1);

// Opens the date picker beside a date field, wholly on the field's screen, and puts the chosen date into
// the field. True when the field's text changed; a cancelled picker, or the same date again, changes nothing.
bool pickDate(QLineEdit* field, DateFieldForm form = DateFieldForm::IsoDate, int screenTop = -1,
              PickerSide side = PickerSide::Right);

// True for the keys that open a focused date field's picker: Space, F4 and Alt+Down.
bool isPickerKey(const QEvent* event);

} // namespace zuke
