/*
 * Reads and changes the fangjian table of rooms through the Database's prepared statements. Each
 * function prepares its SQL, binds values by position starting at 1, and then steps or runs it.
 * Adding a room first looks for an equal number, ignoring letter case, and only then hands the
 * insert to RoomInsert.
 */
#include "rooms/room_store.h"

#include "core/database.h"

namespace zuke {

bool readRooms(Database& db, QVector<RoomRow>& out)
{
    out.clear();
    Statement st = db.prepare(QStringLiteral("SELECT fjID, fjNo, fjArea, fjAbout FROM fangjian ORDER BY fjID"));
    while (st.next())
        out.push_back({st.integer(0), st.text(1), st.text(2), st.text(3)});
    // Rows are pushed as they are stepped, so only the statement's failed state decides the
    // result.
    return !st.failed();
}

bool readRoomNumber(Database& db, qint64 fjID, QString& out)
{
    Statement st = db.prepare(QStringLiteral("SELECT fjNo FROM fangjian WHERE fjID = ?"));
    st.bind(1, fjID);
    // An unknown fjID and a read failure both end here, leaving out untouched.
    if (!st.next())
        return false;
    out = st.text(0);
    return true;
}

qint64 AddRoomToMdb(Database& db, const QString& strNo, const QString& strArea, const QString& strAbout)
{
    // The same number in other letter case counts as the same room, as the landlord reads it.
    Statement find = db.prepare(QStringLiteral("SELECT fjID FROM fangjian WHERE fjNo = ? COLLATE NOCASE LIMIT 1"));
    find.bind(1, strNo);
    // A found row shows that the search ran, so the duplicate is reported before the failure state
    // is looked at.
    if (find.next())
        return -2;
    if (find.failed())
        return -1;

    return RoomInsert(db).add(strNo, strArea, strAbout);
}

RoomInsert::RoomInsert(Database& db)
    : db_(db), st_(db.prepare(QStringLiteral("INSERT INTO fangjian (fjNo, fjArea, fjAbout) VALUES (?, ?, ?)")))
{
}

qint64 RoomInsert::add(const QString& strNo, const QString& strArea, const QString& strAbout)
{
    // The statement was prepared once in the constructor, so it is reset before each run for the
    // next room.
    st_.reset();
    st_.bind(1, strNo);
    st_.bind(2, strArea);
    st_.bind(3, strAbout);
    if (!st_.exec())
        return -1;
    const qint64 id = db_.lastInsertId();
    // An identity of 0 or below is reported as -1, which keeps the result either positive or -1.
    return id > 0 ? id : -1;
}

bool EditRoomToMdb(Database& db, qint64 fjID, const QString& strNo, const QString& strArea, const QString& strAbout)
{
    Statement st = db.prepare(QStringLiteral("UPDATE fangjian SET fjNo = ?, fjArea = ?, fjAbout = ? WHERE fjID = ?"));
    st.bind(1, strNo);
    st.bind(2, strArea);
    st.bind(3, strAbout);
    st.bind(4, fjID);
    return st.exec();
}

bool DelRoomFromMdb(Database& db, qint64 fjID)
{
    Statement st = db.prepare(QStringLiteral("DELETE FROM fangjian WHERE fjID = ?"));
    st.bind(1, fjID);
    return st.exec();
}

} // namespace zuke
