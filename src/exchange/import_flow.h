#pragma once

#include "exchange/import_file.h"

#include <QString>

class QWidget;

namespace zuke {

class Session;

struct ImportRun
{
    bool imported = false; // the data was replaced and committed
    QString text;          // the status text to show; empty when the user declined or the import was refused
};

// The import as the user runs it: asks first, refuses while an SMS device is registered, copies the current data
// to a dated file (unless the landlord turned that off; a copy that fails refuses the import), replaces all data
// from the file in one transaction, then puts the file's settings in place in the session. The success text
// names the copy.
// `progress` is told how far the reading of the file has come.
ImportRun ImportFromFile(QWidget* owner, Session& session, const QString& path, const ImportProgress& progress = {});

} // namespace zuke
