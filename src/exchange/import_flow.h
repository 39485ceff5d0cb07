#pragma once

#include <QString>

class QWidget;

namespace zuke {

class frmMain;

// The import as the user runs it: asks first, refuses while an SMS device is registered, replaces all data
// from the file in one transaction, then puts the file's settings in place and refreshes `main` (may be
// null). Gives the status text to show, or an empty text when the user declined or the import was refused.
QString ImportFromFile(QWidget* owner, frmMain* main, const QString& path);

} // namespace zuke
