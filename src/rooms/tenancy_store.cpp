/*
 * Reads and writes rows of the ChuZu and fangjian tables through prepared statements. One column
 * list, built once by rowColumns, serves the insert and the tenancy read, so the column order of
 * the insert statement, the read and ChuZuRow stays in step; a change writes only the 27 shared
 * columns through the same bindEditable. Dates are bound as ISO text, invalid ones as NULL.
 * Binding indices start at 1 and reading indices at 0.
 */
#include "rooms/tenancy_store.h"

#include "core/database.h"
#include "core/helpers.h"

namespace zuke {

namespace {

// czName .. czBeizhu: the 27 columns that an insert and a change both write, in this order.
const char* const kEditableColumns[] = {
    "czName",     "czSex",    "czTel",   "czGdTel",   "czSfz",   "czMail",  "czQQ",        "czCompany", "czStart",
    "czEnd",      "czYajin",  "czZujin", "czZjUnit",  "czZjTo",  "czShui",  "czShuiUnit",  "czShuiTo",  "czDianFeng",
    "czDianUnit", "czDianTo", "czMei",   "czMeiUnit", "czMeiTo", "czOther", "czOtherUnit", "czOtherTo", "czBeizhu",
};
// Equals 27, the number of names in kEditableColumns.
constexpr int kEditableCount = int(sizeof kEditableColumns / sizeof kEditableColumns[0]);

void bindDate(Statement& st, int index, const QDate& date)
{
    // An invalid date becomes NULL rather than text.
    if (date.isValid())
        st.bind(index, strDateText(date));
    else
        st.bindNull(index);
}

// Binds the 27 shared columns from `first` on; returns the next free index.
int bindEditable(Statement& st, int first, const ChuZuRow& r)
{
    // The bind order has to match kEditableColumns, because a swap writes values into the wrong
    // columns without an error; bound from 3, the next free index is 30, and from 1 it is 28.
    int i = first;
    for (const QString* s : {&r.czName, &r.czSex, &r.czTel, &r.czGdTel, &r.czSfz, &r.czMail, &r.czQQ, &r.czCompany})
        st.bind(i++, *s);
    bindDate(st, i++, r.czStart);
    bindDate(st, i++, r.czEnd);
    // The amounts are widened to qint64 for binding.
    st.bind(i++, qint64(r.czYajin));
    st.bind(i++, qint64(r.czZujin));
    st.bind(i++, r.czZjUnit);
    bindDate(st, i++, r.czZjTo);
    st.bind(i++, r.czShui);
    st.bind(i++, r.czShuiUnit);
    bindDate(st, i++, r.czShuiTo);
    st.bind(i++, r.czDianFeng);
    st.bind(i++, r.czDianUnit);
    bindDate(st, i++, r.czDianTo);
    st.bind(i++, r.czMei);
    st.bind(i++, r.czMeiUnit);
    bindDate(st, i++, r.czMeiTo);
    st.bind(i++, r.czOther);
    st.bind(i++, r.czOtherUnit);
    bindDate(st, i++, r.czOtherTo);
    st.bind(i++, r.czBeizhu);
    return i;
}

// fjID1, czFlag, the shared columns and the five reminder dates: every column but czID, in insert order.
const QStringList& rowColumns()
{
    // The static is built on the first call and reused afterwards; it holds 34 names, which are 2
    // leading columns, the 27 shared ones and 5 reminder dates.
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("fjID1"), QStringLiteral("czFlag")};
        for (const char* name : kEditableColumns)
            c << QString::fromLatin1(name);
        c << QStringLiteral("czDxZujin") << QStringLiteral("czDxShui") << QStringLiteral("czDxDian")
          << QStringLiteral("czDxMei") << QStringLiteral("czDxOther");
        return c;
    }();
    return columns;
}

} // namespace

QDate noReminderSent()
{
    // A fixed valid date, so a tenancy with no reminder sent stores it as a date text rather than
    // NULL.
    return QDate(2000, 1, 1);
}

QString chuZuInsertSql()
{
    const QStringList& columns = rowColumns();
    QStringList marks;
    // One placeholder per column, 34 in all.
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ChuZu (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

qint64 AddChuZuToMdb(Database& db, const ChuZuRow& row)
{
    Statement st = db.prepare(chuZuInsertSql());
    // fjID1 and czFlag take indices 1 and 2, the shared columns 3 to 29, and the reminder dates 30
    // to 34.
    st.bind(1, row.fjID1);
    st.bind(2, row.czFlag);
    int i = bindEditable(st, 3, row);
    for (const QDate* d : {&row.czDxZujin, &row.czDxShui, &row.czDxDian, &row.czDxMei, &row.czDxOther})
        bindDate(st, i++, *d);
    if (!st.exec())
        return -1;
    return db.lastInsertId();
}

bool EditXuZuToMdb(Database& db, qint64 czID, const ChuZuRow& row)
{
    QStringList sets;
    for (const char* c : kEditableColumns)
        sets << QString::fromLatin1(c) + QStringLiteral(" = ?");
    Statement st = db.prepare(QStringLiteral("UPDATE ChuZu SET ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE czID = ?"));
    const int last = bindEditable(st, 1, row);
    // The 27 SET values take 1 to 27, so the WHERE placeholder is 28.
    Q_ASSERT(last == kEditableCount + 1);
    st.bind(last, czID);
    // A tenancy that is no longer there was not changed, whatever the statement says.
    return st.exec() && db.changes() == 1;
}

bool JieZuToMdb(Database& db, qint64 czID)
{
    // The flag is text; this call writes no other column.
    Statement st = db.prepare(QStringLiteral("UPDATE ChuZu SET czFlag = '0' WHERE czID = ?"));
    st.bind(1, czID);
    return st.exec() && db.changes() == 1;
}

ReadStatus readFangJian(Database& db, qint64 fjID, FangJianRow& out)
{
    Statement st = db.prepare(QStringLiteral("SELECT fjID, fjNo, fjArea, fjAbout FROM fangjian WHERE fjID = ?"));
    st.bind(1, fjID);
    // A false next() means either no row or an error; failed() tells the two apart.
    if (!st.next())
        return st.failed() ? ReadStatus::Failed : ReadStatus::Missing;
    // Values are read in the SELECT's order: id, number, area, description.
    out = {st.integer(0), st.text(1), st.text(2), st.text(3)};
    return ReadStatus::Found;
}

ReadStatus readChuZu(Database& db, qint64 czID, ChuZuRow& out)
{
    const QStringList& columns = rowColumns();
    Statement st = db.prepare(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM ChuZu WHERE czID = ?"));
    st.bind(1, czID);
    if (!st.next())
        return st.failed() ? ReadStatus::Failed : ReadStatus::Missing;
    // The index follows rowColumns, so the read order matches the insert.
    int i = 0;
    ChuZuRow r;
    r.fjID1 = st.integer(i++);
    r.czFlag = st.text(i++);
    for (QString* s : {&r.czName, &r.czSex, &r.czTel, &r.czGdTel, &r.czSfz, &r.czMail, &r.czQQ, &r.czCompany})
        *s = st.text(i++);
    r.czStart = dateFromText(st.text(i++));
    r.czEnd = dateFromText(st.text(i++));
    // The stored integers are narrowed back to qint32.
    r.czYajin = qint32(st.integer(i++));
    r.czZujin = qint32(st.integer(i++));
    r.czZjUnit = st.text(i++);
    r.czZjTo = dateFromText(st.text(i++));
    r.czShui = st.single(i++);
    r.czShuiUnit = st.text(i++);
    r.czShuiTo = dateFromText(st.text(i++));
    r.czDianFeng = st.single(i++);
    r.czDianUnit = st.text(i++);
    r.czDianTo = dateFromText(st.text(i++));
    r.czMei = st.single(i++);
    r.czMeiUnit = st.text(i++);
    r.czMeiTo = dateFromText(st.text(i++));
    r.czOther = st.single(i++);
    r.czOtherUnit = st.text(i++);
    r.czOtherTo = dateFromText(st.text(i++));
    r.czBeizhu = st.text(i++);
    for (QDate* d : {&r.czDxZujin, &r.czDxShui, &r.czDxDian, &r.czDxMei, &r.czDxOther})
        *d = dateFromText(st.text(i++));
    // out is written only when a row was found, so after Missing or Failed it is left unchanged;
    // readFangJian behaves the same way.
    out = r;
    return ReadStatus::Found;
}

} // namespace zuke
