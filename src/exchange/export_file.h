#pragma once

#include <QString>

#include <functional>

namespace zuke {

class Database;
struct PeiZhi;

// Receives each progress and outcome text of an export, for the status panel of whoever started it.
using StatusSink = std::function<void(const QString&)>;

// Outcome texts of a manual export and of the automatic backup.
QString exportDoneText(bool automatic);
QString exportFailedText(bool automatic);

// Writes the whole exchange file to `path` (created, or its content replaced): the settings from `settings`,
// then the rooms, tenancies and fee records of `db`. Every progress text and the outcome go to `status`.
// The file is written under a temporary name and takes its place only when complete, owner-readable only.
// True when the file is complete; on a failure the file at `path` is left as it was.
bool ExportToFile(Database& db, const PeiZhi& settings, bool automatic, const QString& path, const StatusSink& status);

} // namespace zuke
