#pragma once

namespace zuke {

// Writes the whole exchange file as the rotating automatic backup. Called after every completed change to
// rooms, tenancies, fee records or settings.
void AutoBackup();

} // namespace zuke
