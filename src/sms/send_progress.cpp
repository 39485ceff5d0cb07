/*
 * Records which parts of a queue entry the device accepted, as rows of SjDxStackPart, counts them,
 * and creates that table together with the quiet-hours and delivery-report tables.
 */
#include "sms/send_progress.h"

#include "core/database.h"
#include "core/schema.h"
#include "sms/sms_store.h"

namespace zuke {

namespace {

const int kCard = 1;

// Writes one part row; it runs inside the caller's transaction, so if it fails the day counter
// raised just before it is undone as well.
bool addPartRow(Database& db, qint64 stackId, int part, const QDateTime& at)
{
    Statement st =
        db.prepare(QStringLiteral("INSERT OR REPLACE INTO SjDxStackPart (StackId, intPart, datSent) VALUES (?, ?, ?)"));
    st.bind(1, stackId);
    st.bind(2, part);
    st.bind(3, smsDateTimeText(at));
    return st.exec();
}

} // namespace

bool addSendProgress(Database& db)
{
    return addSendProgressTable(db) && addSendNowTable(db) && addDeliveryReportTable(db);
}

int GetDxPartsAccepted(Database& db, qint64 stackId)
{
    Statement st = db.prepare(QStringLiteral("SELECT COUNT(*) FROM SjDxStackPart WHERE StackId = ?"));
    st.bind(1, stackId);
    return st.next() ? int(st.integer(0)) : 0;
}

bool RecordDxPartAccepted(Database& db, qint64 stackId, int part, const QDateTime& at)
{
    if (!db.begin())
        return false;
    // The day counter is raised first. A failure in any of the three steps rolls back both the
    // counter and the part row.
    if (AddDxHaveSendToMdb(db, kCard, at.date()) && addPartRow(db, stackId, part, at) && db.commit())
        return true;
    db.rollback();
    return false;
}

} // namespace zuke
