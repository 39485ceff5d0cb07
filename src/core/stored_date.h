#pragma once

#include <QString>

namespace zuke {

// True for a stored date text naming a real day: "2014-09-23", or with a time of day "2014-09-23 08:30:00".
bool isStoredDate(const QString& text);

} // namespace zuke
