#pragma once

#include "rooms/lease_end.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace zuke {

class Database;
struct PeiZhi;

// One entry of the main window's room list.
struct RoomListEntry
{
    qint64 fjID = -1;
    qint64 czID = -1; // the current tenancy, -1 for a vacant room
    QString fjNo;
    QString tenant; // "张三(先生)"
    QString tel;
    QString gdTel;
    QString company;
    bool arrears = false;
    LeaseEnd leaseEnd = LeaseEnd::None;
    bool selected = false; // matched by the search
};

struct RoomListing
{
    QVector<RoomListEntry> entries;
    int current = -1; // the entry the tenancy panel shows
    bool ok = true;   // false: reading stopped early, `entries` holds what was listed until then
};

// "F7" for room 7, "F7C31" while tenancy 31 is its current one.
QString roomEntryKey(qint64 fjID, qint64 czID);
// The identities back from a key; false when the text is not such a key.
bool parseRoomEntryKey(const QString& key, qint64& fjID, qint64& czID);

// The tenant column: the name, then the form of address in brackets when there is one.
QString tenantColumnText(const QString& name, const QString& sex);

// The search kinds of the room list, by position of the search box.
enum RoomSearchKind { SearchNone = -1, SearchRoomNo = 0, SearchRoomAbout = 1, SearchName = 2, SearchLast = 9 };

// Every room once: by its current tenancy when it has one, otherwise by itself; rented rooms first.
// With a search kind 0..9 the rooms whose field contains `strFind` (wildcards keep their meaning) are
// selected and the first of them becomes current; otherwise the first entry is current. A search text that
// is not a valid pattern stops the reading at its first comparison, like a database failure. With
// `leaseEndDays` 0 or more, tenancies ending within that many days, or past their end, are marked.
RoomListing loadRoomList(Database& db, int intWho, const QString& strFind, const PeiZhi& settings, const QDate& today,
                         int leaseEndDays = -1);

} // namespace zuke
