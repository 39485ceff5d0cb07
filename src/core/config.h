#pragma once

#include <QString>
#include <QStringList>

namespace zuke {

// The database password. Taken, in this order, from the environment variable ZUKE_DB_PASSWORD, from
// `password=` in the [database] group of the zuke.ini at `iniPath` (core/preferences.h: preferencesPathFor, the
// one beside the database), or the built-in default that files made by the original program use. It is never
// logged or shown.
QString databasePassword(const QString& iniPath);

// The folder holding the running program (zuke or zukectl).
QString programFolder();

// The folder of zuke1.mdb and zuke.ini when none is named (core/data_location.h): beside the program in its build
// tree, the user's data folder for an installed program. File dialogs start there.
QString dataFolder();

// Every value below lives in the zuke.ini beside the database it governs (preferencesPathFor), so that a database
// named on the command line or with zukectl --db brings its own, and the database and its settings move together.

// Serial ports that device detection tries besides the ones the system lists: `ports=` under [sms], names
// separated by commas ("ports=ttyS4, gsm0"). Empty when the file or the key is missing.
QStringList configuredSmsPorts(const QString& iniPath);

// The landlord's own mobile number that device detection sends its test messages to, remembered under
// [sms] `test_number=` for the next detection. Empty when none is remembered.
QString rememberedTestNumber(const QString& iniPath);
// False when the file cannot be written (a program folder the user may not write to); the number is then
// simply asked again next time. A new file is made readable by its owner only: it may hold the password.
bool rememberTestNumber(const QString& number, const QString& iniPath);

} // namespace zuke
