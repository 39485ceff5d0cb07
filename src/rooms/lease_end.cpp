/*
 * Classifies an end date against today within a warning window of `days` days.
 */
#include "rooms/lease_end.h"

namespace zuke {

LeaseEnd leaseEndState(const QDate& end, const QDate& today, int days)
{
    if (!end.isValid() || !today.isValid() || days < 0)
        return LeaseEnd::None;
    if (end < today)
        return LeaseEnd::Past;
    return today.daysTo(end) <= days ? LeaseEnd::Soon : LeaseEnd::None;
}

} // namespace zuke
