#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace zuke {

class Database;
struct PeiZhi;

// zukectl's standard output and error, shared by its commands so that their lines never interleave.
QTextStream& out();
QTextStream& err();

// Opens the database and loads its settings; on failure says why on standard error, in the program's words.
bool openWithSettings(Database& db, const QString& path, PeiZhi& settings);

// Takes "--name VALUE" out of the arguments (leaving `value` as it was when the name is absent); false when the
// name is there without a value.
bool takeOption(QStringList& args, const QString& name, QString& value);

// A field of a tab-separated line: tabs, line breaks and backslashes are escaped, so nothing is lost.
QString field(const QString& text);
// One tab-separated line of escaped fields on standard output.
void printLine(const QStringList& fields);

// Says why a command refused ("zukectl: " + why, on standard error) and gives its exit code, 2.
int refuseCommand(const QString& why);

// A status text as the windows would show it, on its own line of standard output at once; nothing when empty.
void printStatusLine(const QString& text);

} // namespace zuke
