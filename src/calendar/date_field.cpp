#include "calendar/date_field.h"

#include "calendar/frm_in_date.h"
#include "core/helpers.h"

#include <QLineEdit>

namespace zuke {

QString strInDate;

bool pickDate(QLineEdit* field, DateFieldForm form, int screenTop)
{
    const QString before = form == DateFieldForm::IsoDate ? strDateToPick(field->text()) : field->text();
    strInDate = before;

    frmInDate picker(field->window());
    const QPoint corner = field->mapToGlobal(QPoint(0, 0));
    picker.move(corner.x() + 10, screenTop >= 0 ? screenTop : corner.y() + 12);
    picker.exec();

    if (strInDate == before || strInDate.isEmpty())
        return false;
    const QString text = form == DateFieldForm::IsoDate ? strPickToDate(strInDate) : strInDate;
    if (text == field->text())
        return false;
    field->setText(text);
    return true;
}

} // namespace zuke
