#pragma once

#include <QString>

namespace zuke::bench {

// Builds (once per folder) a database of 2,000 rooms, 10,000 tenancies (each room's last one current)
// and 200,000 fee records spread over 2010-2025, and returns its path. Key "418306".
QString makeBenchDatabase(const QString& folder);

} // namespace zuke::bench
