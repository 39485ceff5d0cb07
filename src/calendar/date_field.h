#pragma once

#include <QString>

class QLineEdit;

namespace zuke {

// The text a date field keeps.
enum class DateFieldForm {
    IsoDate,    // 2014-09-23 (strDateText)
    PickerText, // 公历2014年 09月23日, the picker's own form
};

// Opens the date picker beside a date field and puts the chosen date into it: the picker's top-left
// corner 10 pixels right of and 12 pixels below the field's, or at `screenTop` when one is given.
// True when the field's text changed; a cancelled picker, or the same date again, changes nothing.
bool pickDate(QLineEdit* field, DateFieldForm form = DateFieldForm::IsoDate, int screenTop = -1);

} // namespace zuke
