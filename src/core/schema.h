#pragma once

#include <QString>

namespace zuke {

class Database;

// The tables and the two fixed rows of a new database file. The program itself never creates tables:
// only `zukectl init` (and the build, for the default file) and the tests call this.
bool createSchema(Database& db);

// Adds the indexes the room list and the statistics read by to a database made before them (and drops the
// narrower ones they replace). Nothing changes when they are there.
bool addReadingIndexes(Database& db);

// Adds the table of the parts of queued messages a device has accepted to a database made before it (the SMS
// machinery calls it as it starts). Nothing changes when it is there.
bool addSendProgressTable(Database& db);

// Adds the table that marks queue entries to be sent during quiet hours to a database made before it (the SMS
// machinery calls it as it starts). Nothing changes when it is there.
bool addSendNowTable(Database& db);

// Adds the table of the parts sent with their references and delivery reports to a database made before it.
// Nothing changes when it is there.
bool addDeliveryReportTable(Database& db);

// Creates a new encrypted file at `path` holding the schema and the default settings.
// Refuses an existing file. `error` gets a short English reason on failure.
bool createDatabaseFile(const QString& path, const QString& key, QString* error = nullptr);

// The reminder template a new database starts with.
QString defaultReminderTemplate();

} // namespace zuke
