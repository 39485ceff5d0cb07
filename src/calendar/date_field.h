#pragma once

class QLineEdit;

namespace zuke {

// Opens the date picker beside a date field (text YYYY-MM-DD or empty) and puts the chosen date into it.
// True when the field's text changed.
bool pickDate(QLineEdit* field);

} // namespace zuke
