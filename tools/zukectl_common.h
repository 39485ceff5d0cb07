#pragma once

#include <QString>
#include <QTextStream>

namespace zuke {

class Database;
struct PeiZhi;

// zukectl's standard output and error, shared by its commands so that their lines never interleave.
QTextStream& out();
QTextStream& err();

// Opens the database and loads its settings; on failure says why on standard error, in the program's words.
bool openWithSettings(Database& db, const QString& path, PeiZhi& settings);

} // namespace zuke
