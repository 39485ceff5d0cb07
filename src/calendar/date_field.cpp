#include "calendar/date_field.h"

#include "calendar/frm_in_date.h"
#include "core/helpers.h"

#include <QLineEdit>

namespace zuke {

bool pickDate(QLineEdit* field, DateFieldForm form, int screenTop)
{
    const QString before = form == DateFieldForm::IsoDate ? strDateToPick(field->text()) : field->text();
    frmInDate picker(before, field->window());
    const QPoint corner = field->mapToGlobal(QPoint(0, 0));
    picker.move(corner.x() + 10, screenTop >= 0 ? screenTop : corner.y() + 12);
    picker.exec();

    const std::optional<QDate> chosen = picker.chosenDate();
    if (!chosen)
        return false;
    const QString picked = pickerDateText(*chosen);
    if (picked == before)
        return false;
    const QString text = form == DateFieldForm::IsoDate ? strPickToDate(picked) : picked;
    if (text == field->text())
        return false;
    field->setText(text);
    return true;
}

} // namespace zuke
