/*
 * Opens the month picker beside a line-edit date field and writes the chosen day back into the
 * field. When the field keeps ISO dates, pickDate first turns its text into the picker's own form.
 * It then places the dialog with pickerCorner and placeOnScreen, runs it modally and turns the
 * choice back into the field's form. isPickerKey lets a field's key handling decide when to call
 * pickDate.
 */
#include "calendar/date_field.h"

#include "calendar/frm_in_date.h"
#include "core/helpers.h"
#include "widgets/screen_fit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zuke {

QPoint pickerCorner(const QRect& field, PickerSide side, int screenTop)
{
    // Example: a field whose left edge is at x 300 puts the picker at x 310 on the right side, or
    // at x 153 on the left side.
    const int x = side == PickerSide::Right ? field.left() + 10 : field.left() - 147;
    return {x, screenTop >= 0 ? screenTop : field.top() + 12};
}

bool isPickerKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The keypad flag is masked off, so keys from the numeric keypad match the same as the main
    // ones.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Space && mods == Qt::NoModifier) ||
           (key->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
           (key->key() == Qt::Key_Down && mods == Qt::AltModifier);
}

bool pickDate(QLineEdit* field, DateFieldForm form, int screenTop, PickerSide side)
{
    const QString before = form == DateFieldForm::IsoDate ? strDateToPick(field->text()) : field->text();
    frmInDate picker(before, field->window());
    const QRect onScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
    placeOnScreen(&picker, pickerCorner(onScreen, side, screenTop), onScreen.center());
    picker.exec();

    const std::optional<QDate> chosen = picker.chosenDate();
    if (!chosen)
        return false;
    const QString picked = pickerDateText(*chosen);
    // There are two checks. The picked text is first compared with the picker-form text the dialog
    // opened on, then the converted text with the field. So neither re-choosing the same date nor
    // a conversion that gives back the field's text counts as a change.
    if (picked == before)
        return false;
    const QString text = form == DateFieldForm::IsoDate ? strPickToDate(picked) : picked;
    if (text == field->text())
        return false;
    field->setText(text);
    return true;
}

} // namespace zuke
