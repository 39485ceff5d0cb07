#include "exchange/auto_backup.h"

namespace zuke {

void AutoBackup()
{
    // The exchange writer takes over here.
}

} // namespace zuke
