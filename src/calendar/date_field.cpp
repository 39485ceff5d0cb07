#include "calendar/date_field.h"

namespace zuke {

bool pickDate(QLineEdit*)
{
    // The date picker window takes over here.
    return false;
}

} // namespace zuke
