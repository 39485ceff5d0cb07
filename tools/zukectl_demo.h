#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace zuke {

class Database;

// Fills a new, empty database with a small landlord's books as they stand on `today`: five rooms, one of them
// vacant, four tenants and one who has moved out, a few months of payments, two rooms in arrears, and the
// water and electricity rates in the settings. One transaction; false with the reason when it fails.
bool fillDemoData(Database& db, const QDate& today, QString* error);

// zukectl demo [PATH]: the sample database at PATH (default: demo/zuke1.mdb in the data folder, away from the
// landlord's own database and its backups). An existing file is never replaced; the file appears whole or not
// at all, readable by its owner only.
int demoCommand(const QStringList& args);

} // namespace zuke
