#pragma once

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

// 1 on success, -1 on a database failure. Does not look at the other rooms' numbers.
int EditRoomToMdb(Database& db, qint64 fjID, const QString& strNo, const QString& strArea, const QString& strAbout);

// Deletes the room; the database removes its tenancies and their fee records with it. 1 on success, -1 on failure.
int DelRoomFromMdb(Database& db, qint64 fjID);

// A description is kept on one line: carriage returns and line feeds are dropped, not replaced by blanks.
QString withoutLineBreaks(const QString& text);

} // namespace zuke
