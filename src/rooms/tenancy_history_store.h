#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace zuke {

class Database;

// The search kinds of the tenancy history, in the order of its drop-down list: 0 lists every ended tenancy,
// 1 to 10 look for the text inside one field.
const QStringList& historySearchKinds();

// The 28 column titles of the past-tenancy list.
const QStringList& pastTenancyColumnTitles();

// One ended tenancy as the history shows it: its identity, its room number and the 28 column texts.
struct PastTenancy
{
    qint64 czID = 0;
    QString fjNo;
    QStringList columns;
};

// The ended tenancies whose field of kind `intWho` contains `strFind` (trimmed; letter case of ASCII letters
// ignored, "%" and "_" taken literally); every ended tenancy for kind 0. Current tenancies never appear.
// On a failure the rows read so far stay in `out` and the result is false.
bool searchPastTenancies(Database& db, int intWho, const QString& strFind, QVector<PastTenancy>& out);

// Deletes a tenancy; the database removes its fee records with it. False on failure.
bool DelChuzuFromMdb(Database& db, qint64 czID);

} // namespace zuke
