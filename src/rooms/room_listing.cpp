/*
 * Builds the main window's room list from one query joining each room to its tenancy flagged
 * current. It also supplies the entry key helpers and the tenant column text. loadRoomList keeps
 * one entry per room identity, works out arrears and lease-end state for current tenancies, and
 * tests the field of the chosen search kind against the search pattern. The first match becomes
 * the listing's current entry. Keys such as "F7" and "F7C31" round-trip through roomEntryKey and
 * parseRoomEntryKey.
 */
#include "rooms/room_listing.h"

#include "core/database.h"
#include "core/helpers.h"
#include "rooms/arrears.h"
#include "rooms/search_pattern.h"

#include <QSet>

namespace zuke {

QString roomEntryKey(qint64 fjID, qint64 czID)
{
    QString key = QStringLiteral("F%1").arg(fjID);
    // czID -1 means no current tenancy, so the key stays "F7".
    if (czID != -1)
        key += QStringLiteral("C%1").arg(czID);
    return key;
}

bool parseRoomEntryKey(const QString& key, qint64& fjID, qint64& czID)
{
    if (!key.startsWith(QLatin1Char('F')))
        return false;
    const int c = key.indexOf(QLatin1Char('C'));
    bool ok = false;
    // For "F7C31", c is 2 and the room part is mid(1, 1), which is "7". For "F7", c is -1 and the
    // room part is everything after 'F'. "FC3" gives an empty room part and fails.
    const qint64 room = key.mid(1, c < 0 ? -1 : c - 1).toLongLong(&ok);
    if (!ok)
        return false;
    qint64 tenancy = -1;
    if (c >= 0) {
        tenancy = key.mid(c + 1).toLongLong(&ok);
        if (!ok)
            return false;
    }
    // The outputs are written only after both parts parsed.
    fjID = room;
    czID = tenancy;
    return true;
}

QString tenantColumnText(const QString& name, const QString& sex)
{
    const QString title = sex.trimmed();
    // A blank form of address leaves only the name, with no empty brackets.
    return title.isEmpty() ? name : name + QLatin1Char('(') + title + QLatin1Char(')');
}

namespace {

// The positions must follow the SELECT column list, since the statement is read by index.
enum Column {
    FjID,
    FjNo,
    FjAbout,
    CzID,
    CzFlag,
    CzName,
    CzSex,
    CzTel,
    CzGdTel,
    CzSfz,
    CzMail,
    CzQQ,
    CzCompany,
    CzBeizhu,
    CzStart,
    CzZjUnit,
    CzZjTo,
    CzShuiUnit,
    CzShuiTo,
    CzDianUnit,
    CzDianTo,
    CzMeiUnit,
    CzMeiTo,
    CzOtherUnit,
    CzOtherTo,
    CzEnd
};

// The field each search kind compares: room number and description for every room, the tenant's fields
// only for current tenancies.
constexpr Column kSearchColumns[] = {FjNo, FjAbout, CzName, CzTel, CzGdTel, CzSfz, CzMail, CzQQ, CzCompany, CzBeizhu};

// Unit fields are trimmed and date fields turned into dates, in the order ArrearsInput takes them.
ArrearsInput arrearsOfRow(const Statement& st)
{
    return {dateFromText(st.text(CzStart)),  st.text(CzZjUnit).trimmed(),     dateFromText(st.text(CzZjTo)),
            st.text(CzShuiUnit).trimmed(),   dateFromText(st.text(CzShuiTo)), st.text(CzDianUnit).trimmed(),
            dateFromText(st.text(CzDianTo)), st.text(CzMeiUnit).trimmed(),    dateFromText(st.text(CzMeiTo)),
            st.text(CzOtherUnit).trimmed(),  dateFromText(st.text(CzOtherTo))};
}

} // namespace

RoomListing loadRoomList(Database& db, int intWho, const QString& strFind, const PeiZhi& settings, const QDate& today,
                         int leaseEndDays)
{
    RoomListing out;
    // Only current tenancies are read: rented rooms first, then the rooms let before, then rooms never let.
    // A room that is not let is listed by itself whatever it had before, so its ended tenancies are only
    // counted in the index.
    Statement st = db.prepare(QStringLiteral(
        "SELECT f.fjID, f.fjNo, f.fjAbout, c.czID, c.czFlag, c.czName, c.czSex, c.czTel, c.czGdTel, c.czSfz, "
        "c.czMail, c.czQQ, c.czCompany, c.czBeizhu, c.czStart, c.czZjUnit, c.czZjTo, c.czShuiUnit, c.czShuiTo, "
        "c.czDianUnit, c.czDianTo, c.czMeiUnit, c.czMeiTo, c.czOtherUnit, c.czOtherTo, c.czEnd "
        "FROM fangjian AS f LEFT JOIN ChuZu AS c ON c.fjID1 = f.fjID AND c.czFlag = '1' "
        "ORDER BY c.czID IS NULL, c.czID IS NULL AND NOT EXISTS (SELECT 1 FROM ChuZu AS e WHERE e.fjID1 = f.fjID), "
        "f.fjID, c.czID"));
    // kSearchColumns has one field per kind 0..9, so any other intWho means no search.
    const bool searching = intWho >= SearchRoomNo && intWho <= SearchLast;
    // A room is listed once; rooms are told apart by identity, since two rooms may share a number.
    QSet<qint64> listed;
    while (st.next()) {
        const qint64 fjID = st.integer(FjID);
        const bool current = st.text(CzFlag) == QLatin1String("1");
        // Only rows without a current tenancy are skipped once their room has an entry.
        if (!current && listed.contains(fjID))
            continue;
        listed.insert(fjID);

        RoomListEntry e;
        e.fjID = fjID;
        e.czID = current ? st.integer(CzID) : -1;
        e.fjNo = st.text(FjNo);
        if (current) {
            e.tenant = tenantColumnText(st.text(CzName).trimmed(), st.text(CzSex));
            e.tel = st.text(CzTel).trimmed();
            e.gdTel = st.text(CzGdTel).trimmed();
            e.company = st.text(CzCompany).trimmed();
            // A room counts as in arrears whenever blnQianFee returns more than 0.
            e.arrears = blnQianFee(arrearsOfRow(st), settings, today) > 0;
            // With the default of -1, no lease-end state is worked out and entries keep None.
            if (leaseEndDays >= 0)
                e.leaseEnd = leaseEndState(dateFromText(st.text(CzEnd)), today, leaseEndDays);
        }
        out.entries.append(e);

        // Kinds 0 and 1 test every room. The tenant kinds test only current tenancies, since
        // vacant rows carry no tenant fields.
        if (searching && (intWho <= SearchRoomAbout || current)) {
            const Column field = kSearchColumns[intWho];
            if (!st.isNull(field)) {
                const PatternMatch m = containsPattern(st.text(field), strFind);
                // The pattern is the same for every row, so an invalid one fails at the first
                // tested row. The entries read so far are returned with ok false and no current
                // entry.
                if (!m.valid) {
                    out.ok = false;
                    out.current = -1;
                    return out;
                }
                if (m.matches) {
                    out.entries.last().selected = true;
                    if (out.current < 0)
                        out.current = int(out.entries.size()) - 1;
                }
            }
        }
    }
    if (st.failed()) {
        out.ok = false;
        out.current = -1;
        return out;
    }
    // Without a search or a match, the first entry is current; an empty list keeps -1.
    if (out.current < 0 && !out.entries.isEmpty())
        out.current = 0;
    return out;
}

} // namespace zuke
