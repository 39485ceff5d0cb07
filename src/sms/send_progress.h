#pragma once

#include <QDate>
#include <QDateTime>

namespace zuke {

class Database;

// How far the message at the head of the queue has gone: one row per part the device accepted, kept with the
// queue entry and removed with it. A message cut off after some of its parts (a kill, a crash, an unplugged
// modem) goes on from the first part not yet accepted instead of sending the tenant the first parts again.
// One row per part, so that the device's reference of each part can be kept beside it later.

// Creates the progress table and the table of entries to send during quiet hours (each with the trigger that
// empties it with its queue entry), and the table of delivery reports, in a file made before them. Nothing
// changes when they are there.
bool addSendProgress(Database& db);

// Parts of the queue entry the device has accepted; 0 when none or when the progress cannot be read (the
// message then starts again from its first part).
int GetDxPartsAccepted(Database& db, qint64 stackId);

// Counts part `part` (0 for the first) of the queue entry as accepted on `day`: the day counter and the
// progress, in one transaction, so that after a crash both or neither know of it. False when the database
// refused; nothing is changed then.
bool RecordDxPartAccepted(Database& db, qint64 stackId, int part, const QDateTime& at);

} // namespace zuke
