#pragma once

#include <QStringList>

#include <memory>

namespace zuke {

class frmMain;
class Session;

// The start-up sequence: choose, compact and open the database into the session's connection, load the
// settings, build the main window. On failure shows its message boxes and returns nullptr; the program then
// ends.
std::unique_ptr<frmMain> Main(Session& session, const QStringList& arguments);

} // namespace zuke
