#pragma once

#include "exchange/export_file.h"

#include <functional>

class QWidget;

namespace zuke {

// Hands export texts to `show`, but progress texts at most ten times a second, repainting `repaintMe` so
// the count moves during a long export. Outcome texts always pass.
StatusSink throttledStatus(std::function<void(const QString&)> show, QWidget* repaintMe);

} // namespace zuke
