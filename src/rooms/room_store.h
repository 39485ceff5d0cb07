#pragma once

#include "core/database.h"

#include <QString>
#include <QVector>

namespace zuke {

class Database;

// One row of the room register.
struct RoomRow
{
    qint64 fjID = 0;
    QString fjNo;
    QString fjArea;
    QString fjAbout;
};

// Every room in ascending order of identity. On a failure the rows read so far stay in `out` and the result is
// false.
bool readRooms(Database& db, QVector<RoomRow>& out);

// The number of one room; false when the room cannot be read.
bool readRoomNumber(Database& db, qint64 fjID, QString& out);

// Adds a room: its new identity (> 0), -2 when a room with this number is registered already, -1 on a
// database failure. The texts are stored as typed.
qint64 AddRoomToMdb(Database& db, const QString& strNo, const QString& strArea, const QString& strAbout);

// The one insert of a room, prepared once and run for each room; it does not look for a room with the same
// number (the import inserts its file's rooms as they stand). The new fjID, or -1 on a database failure.
class RoomInsert
{
public:
    explicit RoomInsert(Database& db);
    qint64 add(const QString& strNo, const QString& strArea, const QString& strAbout);

private:
    Database& db_;
    Statement st_;
};

// False on a database failure. Does not look at the other rooms' numbers.
bool EditRoomToMdb(Database& db, qint64 fjID, const QString& strNo, const QString& strArea, const QString& strAbout);

// Deletes the room; the database removes its tenancies and their fee records with it. False on failure.
bool DelRoomFromMdb(Database& db, qint64 fjID);

} // namespace zuke
