#pragma once

#include <QString>

namespace zuke {

// The database password. Taken, in this order, from the environment variable ZUKE_DB_PASSWORD, from
// `password=` in the [database] group of "zuke.ini" beside the program, or the built-in default that
// files made by the original program use. It is never logged or shown.
QString databasePassword();

// The folder holding the running program (zuke or zukectl).
QString programFolder();

} // namespace zuke
