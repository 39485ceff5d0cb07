#pragma once

#include <QString>

struct sqlite3;

namespace zuke::bench {

// Builds (once per folder and size) a database of 2,000 rooms, 10,000 tenancies (each room's last one
// current) and 200,000 fee records spread over 2010-2025, and returns its path. Key "418306".
// `rooms` scales it: five tenancies and a hundred fee records per room.
QString makeBenchDatabase(const QString& folder, int rooms = 2000);

// Peak resident memory of this process since the last reset, in KiB (VmHWM); 0 when unknown.
qint64 peakResidentKiB();
// Resident memory of this process now, in KiB (VmRSS); 0 when unknown.
qint64 residentKiB();
// The same of another process (VmRSS, VmHWM of /proc/PID/status); 0 when unknown.
qint64 residentKiB(qint64 pid);
qint64 peakResidentKiB(qint64 pid);
// Starts a new peak from the present resident memory (Linux: /proc/self/clear_refs).
bool resetPeakResident();

// A bare SQLCipher connection as the tuned bare loops use it: key, 4 KiB pages, a 64 MiB cache, foreign keys.
// Null when the file does not open with the key.
sqlite3* openTuned(const QString& path);

} // namespace zuke::bench
