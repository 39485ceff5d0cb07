/*
 * Builds the data the exchange tests compare. fillExchangeData inserts rooms, tenancies and fee
 * records through AddChuZuToMdb and FeeInsert, and exchangeSettings returns a loaded PeiZhi with
 * changed fields. tableDump and linkedListing flatten the tables into text lines, one with
 * identities and one without, so two databases can be compared. Every setup step goes through
 * must, which ends the process on failure, so no test runs on half-built data. largeExchangeFile
 * fills a separate TestDb in one transaction and exports it to a file.
 */
#include "exchange_fixture.h"

#include "exchange/export_file.h"
#include "fees/fee_store.h"
#include "rooms/tenancy_store.h"
#include "test_db.h"

#include <QFile>
#include <QtTest>

namespace zuke::test {

namespace {

// Inserts one room with bound parameters and returns its new fjID, or -1 if the insert fails.
// nullAbout binds SQL NULL instead of the about text, giving an absent value rather than an empty
// one.
qint64 room(Database& db, const QString& no, const QString& area, const QString& about, bool nullAbout = false)
{
    Statement st = db.prepare(QStringLiteral("INSERT INTO fangjian (fjNo, fjArea, fjAbout) VALUES (?, ?, ?)"));
    st.bind(1, no);
    st.bind(2, area);
    if (nullAbout)
        st.bindNull(3);
    else
        st.bind(3, about);
    return st.exec() ? db.lastInsertId() : -1;
}

// Fills every field a tenancy needs with fixed values: all five units '月', the five czXxTo dates
// 2014-10-22 and the five czDx dates 2000-01-01. Callers then change only what their case needs.
// The pointer lists let one loop set five fields of the same type.
ChuZuRow tenancy(qint64 roomId, const QString& flag, const QString& name, const QDate& start)
{
    ChuZuRow v;
    v.fjID1 = roomId;
    v.czFlag = flag;
    v.czName = name;
    v.czSex = QStringLiteral("先生");
    v.czTel = QStringLiteral("13800138000");
    v.czStart = start;
    v.czEnd = QDate(2015, 9, 22);
    v.czYajin = 500;
    v.czZujin = 1500;
    for (QString* unit : {&v.czZjUnit, &v.czShuiUnit, &v.czDianUnit, &v.czMeiUnit, &v.czOtherUnit})
        *unit = QStringLiteral("月");
    for (QDate* to : {&v.czZjTo, &v.czShuiTo, &v.czDianTo, &v.czMeiTo, &v.czOtherTo})
        *to = QDate(2014, 10, 22);
    for (QDate* dx : {&v.czDxZujin, &v.czDxShui, &v.czDxDian, &v.czDxMei, &v.czDxOther})
        *dx = QDate(2000, 1, 1);
    return v;
}

// Builds a fee record for one tenancy dated 2014-09-23, one unit from that day to 2014-10-22. The
// from and to values fill feeQcz1 and feeQmz1 and default to 0.
FeeValues fee(qint64 tenancyId, const QString& kind, float money, float from = 0, float to = 0)
{
    FeeValues f;
    f.czID1 = tenancyId;
    f.feeDate = QStringLiteral("2014-09-23");
    f.feeType = kind;
    f.feeMoney = money;
    f.feeStart = QStringLiteral("2014-09-23");
    f.feeEnd = QStringLiteral("2014-10-22");
    f.feeUnits = 1;
    f.feeQcz1 = from;
    f.feeQmz1 = to;
    return f;
}

// qFatal ends the whole test process, so a broken fixture cannot pass for a failing or passing
// check.
void must(bool ok, const char* what)
{
    if (!ok)
        qFatal("fixture: %s failed", what);
}

} // namespace

void fillExchangeData(Database& db)
{
    // Identities must be 1, 2, 3 because the compared dumps include them, so the database has to
    // be empty of rooms before this call.
    const qint64 r1 = room(db, QStringLiteral("101"), QStringLiteral("25"), QStringLiteral("朝南 '阳台' 50% [A]"));
    const qint64 r2 = room(db, QStringLiteral("102"), QString(), QString(), true);
    const qint64 r3 = room(db, QStringLiteral("201"), QStringLiteral("30.5"), QStringLiteral("顶楼\t带阁楼"));
    must(r1 == 1 && r2 == 2 && r3 == 3, "rooms");

    // The past tenancy carries the awkward numbers: a negative deposit, fractions such as 0.1 and
    // 12.35 that have no exact float form, and a value as small as 1e-7.
    ChuZuRow past = tenancy(r1, QStringLiteral("0"), QStringLiteral("李四"), QDate(2013, 9, 1));
    past.czYajin = -200;
    past.czShui = 0.1f;
    past.czDianFeng = 123.5f;
    past.czMei = 12.35f;
    past.czOther = 1e-7f;
    const qint64 t1 = AddChuZuToMdb(db, past);
    ChuZuRow current = tenancy(r1, QStringLiteral("1"), QStringLiteral("张'三"), QDate(2014, 9, 23));
    current.czSex = QStringLiteral("女士");
    current.czCompany = QStringLiteral("深圳[某]公司 100%");
    current.czBeizhu = QStringLiteral("押金已退一半\r\n下月续租");
    current.czOther = 50;
    current.czDxOther = QDate(); // absent
    const qint64 t2 = AddChuZuToMdb(db, current);
    ChuZuRow other = tenancy(r3, QStringLiteral("1"), QStringLiteral("王五"), QDate(2014, 1, 31));
    other.czZjUnit = QStringLiteral("半年");
    other.czShuiUnit = QStringLiteral("季");
    const qint64 t3 = AddChuZuToMdb(db, other);
    must(t1 == 1 && t2 == 2 && t3 == 3, "tenancies");
    // A NULL czBeizhu is set by its own UPDATE after the insert, so the dumps hold an absent
    // remark as well as the empty ones.
    Statement nullRemark = db.prepare(QStringLiteral("UPDATE ChuZu SET czBeizhu = NULL WHERE czID = ?"));
    nullRemark.bind(1, t1);
    must(nullRemark.exec(), "null remark");

    // The fee cases cover an invoice number, a date with a time, half a unit, a one-day refund of
    // -200 with zero units, and fractional readings such as 3399.9 to 3400.
    FeeValues rent = fee(t2, QStringLiteral("房租"), 1500);
    rent.feeFapiao = QStringLiteral("FP-001");
    FeeValues water = fee(t2, QStringLiteral("水费"), 23.5f, 0.1f, 123.5f);
    water.feeDate = QStringLiteral("2014-10-01 09:30:15");
    FeeValues halfCycle = fee(t2, QStringLiteral("其它"), 25, 0, 0);
    halfCycle.feeUnits = 0.5f;
    FeeValues refund = fee(t2, QStringLiteral("押金"), -200);
    refund.feeUnits = 0;
    refund.feeStart = refund.feeEnd = refund.feeDate;
    const FeeValues fees[] = {rent,
                              water,
                              fee(t2, QStringLiteral("电费"), 0.1f, 3399.9f, 3400),
                              fee(t2, QStringLiteral("煤费"), 12.35f, 1, 2.5f),
                              halfCycle,
                              refund,
                              fee(t1, QStringLiteral("房租"), 1200),
                              fee(t3, QStringLiteral("押金"), 500)};
    // add returns the new feeID, and any result of 0 or below stops the fixture.
    FeeInsert add(db);
    for (const FeeValues& f : fees)
        must(add.add(f) > 0, "fee");
    // With feeIDs counting from 1 in insert order, feeID 7 is the first tenancy's rent, the
    // seventh entry of fees, whose invoice becomes NULL.
    must(db.execute(QStringLiteral("UPDATE Fee SET feeFapiao = NULL WHERE feeID = 7")), "null invoice");
}

// Starts from the loaded PeiZhi so untouched fields keep the database values. The changed fields
// hold quotes, a % sign, a backslash path, fractions and a negative day count.
PeiZhi exchangeSettings(Database& db)
{
    PeiZhi s;
    must(LoadPeiZhi(db, s), "settings");
    s.intAutoBkup = 1;
    s.strAutoBkup = QStringLiteral("D:\\备份\\data.txt");
    s.DxTail = QStringLiteral("金橘子");
    s.ShuiRate = 0.1f;
    s.DianFengRate = 123.5f;
    s.intDxPassDays = -3;
    s.strCompany = QStringLiteral("王记'房屋' 100%");
    return s;
}

// Lists the rows of each table ordered by their first column, with NULL written as <null> so NULL
// and empty text differ. Each line starts with its table name and joins the values with '|'.
QStringList tableDump(Database& db)
{
    QStringList rows;
    for (const char* table : {"fangjian", "ChuZu", "Fee", "PeiZhi"}) {
        // Fixed table names of this fixture only.
        Statement st = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        while (st.next()) {
            QStringList values;
            for (int c = 0; c < st.columnCount(); ++c)
                values << (st.isNull(c) ? QStringLiteral("<null>") : st.text(c));
            rows << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// Two joins replace identities with what they point to: the room's number and details for each
// tenancy, and the tenant's name for each fee. This lets data imported under new identities match
// the source. Unlike tableDump, it writes no <null> marker.
QStringList linkedListing(Database& db)
{
    QStringList rows;
    Statement t = db.prepare(QStringLiteral(
        "SELECT f.fjNo, f.fjArea, f.fjAbout, c.czFlag, c.czName, c.czStart, c.czYajin, c.czShui, c.czBeizhu, "
        "c.czDxOther FROM ChuZu c JOIN fangjian f ON f.fjID = c.fjID1 ORDER BY c.czID"));
    while (t.next()) {
        QStringList v;
        for (int c = 0; c < t.columnCount(); ++c)
            v << t.text(c);
        rows << v.join(QLatin1Char('|'));
    }
    Statement f = db.prepare(QStringLiteral(
        "SELECT c.czName, e.feeDate, e.feeType, e.feeMoney, e.feeStart, e.feeEnd, e.feeUnits, "
        "e.feeQcz1, e.feeQmz1, e.feeFapiao FROM Fee e JOIN ChuZu c ON c.czID = e.czID1 ORDER BY e.feeID"));
    while (f.next()) {
        QStringList v;
        for (int c = 0; c < f.columnCount(); ++c)
            v << f.text(c);
        rows << v.join(QLatin1Char('|'));
    }
    return rows;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate drops any longer old content, and a short write counts as a failure that stops the
// process.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    must(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(), "write file");
}

// An exchange file with `rooms` rooms, one tenancy and two fee records each: an import that takes a while.
QString largeExchangeFile(const QString& folder, int rooms)
{
    // The exported file goes into the caller's folder rather than the TestDb's own.
    TestDb source;
    Database& db = source.db();
    // One transaction around all the inserts, so a large room count is committed once instead of
    // row by row.
    db.begin();
    for (int i = 0; i < rooms; ++i) {
        const qint64 room = source.addRoom(QString::number(1000 + i), QStringLiteral("20"), QString(40, QChar(0x623f)));
        const qint64 cz = source.addTenancy(room, true, QStringLiteral("租户%1").arg(i));
        source.addFee(cz, QStringLiteral("房租"), 1500);
        source.addFee(cz, QStringLiteral("押金"), 500);
    }
    db.commit();
    const QString file = folder + QStringLiteral("/large.txt");
    PeiZhi settings;
    LoadPeiZhi(db, settings);
    ExportToFile(db, settings, false, file, {});
    return file;
}

} // namespace zuke::test
