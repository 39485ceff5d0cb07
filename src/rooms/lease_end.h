#pragma once

#include <QDate>

namespace zuke {

// Where a current tenancy stands with its end date (czEnd, the last day let).
enum class LeaseEnd {
    None, // no end date, or more than the warning's days away
    Soon, // from `days` days before the end up to the end itself
    Past, // the end has passed and the tenancy is still current
};

// The state on `today` with a warning of `days` days (0: only the last day).
LeaseEnd leaseEndState(const QDate& end, const QDate& today, int days);

} // namespace zuke
