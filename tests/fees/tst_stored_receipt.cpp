// The receipt of a stored fee record, as the fee window opened on it would show it, and the name its PDF is
// offered under.
#include "core/helpers.h"
#include "core/peizhi.h"
#include "fees/fee_store.h"
#include "fees/stored_receipt.h"
#include "test_db.h"

#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

// Each test function builds its own Fixture, so every data row starts from a fresh database
// holding one room and one tenancy.
class StoredReceiptTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void record_data();
    void record();
    void missing_data();
    void missing();
    void fileName_data();
    void fileName();
};

namespace {

// Room "A-101" let to 李四 (女士) at 1500 a month with a deposit of 500; rates 2.5 and 0.55 per unit, shared
// water 4 and electricity 10 per cycle.
struct Fixture
{
    TestDb t;
    // Id of the tenancy that every record made by add belongs to; it is -1 only until the
    // constructor has added the tenancy.
    qint64 cz = -1;
    Fixture()
    {
        const qint64 room = t.addRoom(QStringLiteral("A-101"));
        cz = t.addTenancy(room, true, QStringLiteral("李四"));
        // The tenancy gets a form of address and an other charge of 80; the receipt shows them as
        // 女士 and as the price of the 其它 row (80 × 3 months = 240).
        Statement st = t.db().prepare(QStringLiteral("UPDATE ChuZu SET czSex = '女士', czOther = 80 WHERE czID = ?"));
        st.bind(1, cz);
        QVERIFY(st.exec());
        t.changeSettings([](PeiZhi& s) {
            s.ShuiRate = 2.5f;
            s.ShuiOutRate = 4;
            s.DianFengRate = 0.55f;
            s.DianGuRate = 10;
            // The blanks around the company name are there on purpose: record compares the name
            // trimmed, so the receipt may keep them or drop them.
            s.strCompany = QStringLiteral(" 金橘子物业 ");
        });
    }
    // Stores one fee record on the fixture's tenancy, paid 2014-09-23 with invoice NO.7, and
    // returns the id AddFeeToMdb gives it; qcz and qmz come back on the receipt as the start and
    // end readings.
    qint64 add(const QString& kind, float money, const QString& start, const QString& end, float units, float qcz = 0,
               float qmz = 0)
    {
        FeeRecord r;
        r.czID1 = cz;
        r.feeDate = QDate(2014, 9, 23);
        r.feeType = kind;
        r.feeMoney = money;
        r.feeStart = dateFromText(start);
        r.feeEnd = dateFromText(end);
        r.feeUnits = units;
        r.feeQcz1 = qcz;
        r.feeQmz1 = qmz;
        r.feeFapiao = QStringLiteral("NO.7");
        return AddFeeToMdb(t.db(), r);
    }
};

} // namespace

void StoredReceiptTest::init()
{
    // Each test function runs under a Chinese default locale, and cleanup puts the C locale back
    // so the setting does not reach other tests.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

void StoredReceiptTest::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void StoredReceiptTest::record_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<float>("money");
    QTest::addColumn<float>("qcz");
    QTest::addColumn<float>("qmz");
    // unit, start, end, count, price, shared rate, start reading, end reading, amount, shared amount
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("total");
    // Rent: 3 months at the tenancy's 1500 give 4500, with no shared rate, zero readings and a
    // shared amount of 0.0.
    QTest::newRow("rent: the tenancy's rent as the price")
        << "房租" << 4500.0f << 0.0f << 0.0f
        << QStringList{"月", "2014-09-01", "2014-11-30", "3.00", "1500", "", "0", "0", "4500", "0.0"} << "4500.0";
    // Water: 113 − 100 = 13 units at the settings' 2.5 give 32.5, and the shared 4 per cycle
    // brings the total to 36.5.
    QTest::newRow("water: metered at today's rate, the rest shared")
        << "水费" << 36.5f << 100.0f << 113.0f
        << QStringList{"月", "2014-09-01", "2014-11-30", "3.00", "2.5", "4", "100", "113", "32.5", "4.0"} << "36.5";
    // Electricity: 2150 − 2000 = 150 units at 0.55 give 82.5, and the shared 10 brings the total
    // to 92.5.
    QTest::newRow("electricity: fractional reading")
        << "电费" << 92.5f << 2000.0f << 2150.0f
        << QStringList{"月", "2014-09-01", "2014-11-30", "3.00", "0.55", "10", "2000", "2150", "82.5", "10.0"}
        << "92.5";
    QTest::newRow("other: the tenancy's other charge as the price")
        << "其它" << 240.0f << 0.0f << 0.0f
        << QStringList{"月", "2014-09-01", "2014-11-30", "3.00", "80", "", "0", "0", "240", "0.0"} << "240.0";
}

void StoredReceiptTest::record()
{
    QFETCH(QString, kind);
    QFETCH(float, money);
    QFETCH(float, qcz);
    QFETCH(float, qmz);
    QFETCH(QStringList, row);
    QFETCH(QString, total);
    Fixture f;
    // k is the receipt row of the kind under test, and the loop below expects it to lie between
    // ReceiptRent and ReceiptOther.
    const int k = feeKindOf(kind);
    // A second record of the tenancy stays off this receipt.
    f.add(QStringLiteral("押金"), 500, QStringLiteral("2014-09-23"), QStringLiteral("2014-09-23"), 0);
    const qint64 id = f.add(kind, money, QStringLiteral("2014-09-01"), QStringLiteral("2014-11-30"), 3, qcz, qmz);

    ReceiptData d;
    // The print date is passed in, so longDate shows 2015-01-05 while payDate keeps the record's
    // own 2014-09-23.
    QCOMPARE(storedFeeReceipt(f.t.db(), f.t.session().settings(), id, QDate(2015, 1, 5), d), ReadStatus::Found);
    QCOMPARE(d.roomNo, QStringLiteral("A-101"));
    QCOMPARE(d.tenantName, QStringLiteral("李四"));
    QCOMPARE(d.formOfAddress, QStringLiteral("女士"));
    QCOMPARE(d.company.trimmed(), QStringLiteral("金橘子物业"));
    QCOMPARE(d.payDate, QStringLiteral("2014-09-23"));
    QCOMPARE(d.longDate, QStringLiteral("2015年1月5日")); // the day of printing, not of paying
    QCOMPARE(d.total, total);
    QVERIFY(!d.deposit.checked);
    // Only the row of the record's kind is ticked, and every other periodic row stays unticked.
    for (int other = ReceiptRent; other <= ReceiptOther; ++other)
        QCOMPARE(d.rows[other].checked, other == k);
    const ReceiptPeriodicRow& r = d.rows[k];
    const QStringList got{r.unit,       r.start,        r.end,        r.count,  r.price,
                          r.sharedRate, r.startReading, r.endReading, r.amount, r.sharedAmount};
    QCOMPARE(got, row);
}

void StoredReceiptTest::missing_data()
{
    // Each row damages the database after the record exists and must give Missing rather than a
    // partly filled receipt: the id no longer exists, its stored kind has no receipt row, or its
    // tenancy row is deleted.
    QTest::addColumn<QString>("damage");
    QTest::newRow("no such record") << "DELETE FROM Fee";
    QTest::newRow("a kind none of the six") << "UPDATE Fee SET feeType = '杂费'";
    QTest::newRow("its tenancy is gone") << "DELETE FROM ChuZu";
}

void StoredReceiptTest::missing()
{
    QFETCH(QString, damage);
    Fixture f;
    const qint64 id =
        f.add(QStringLiteral("房租"), 1500, QStringLiteral("2014-09-01"), QStringLiteral("2014-09-30"), 1);
    // The damaging statement must itself succeed, so a Missing result comes from the damage and
    // not from a failed query.
    QVERIFY(f.t.db().execute(damage));
    ReceiptData d;
    QCOMPARE(storedFeeReceipt(f.t.db(), f.t.session().settings(), id, QDate(2014, 9, 23), d), ReadStatus::Missing);
}

void StoredReceiptTest::fileName_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    QTest::newRow("room and date") << "101" << QDate(2014, 9, 23) << "收据_101_2014-09-23.pdf";
    QTest::newRow("blanks around the room") << " 101 " << QDate(2014, 9, 23) << "收据_101_2014-09-23.pdf";
    QTest::newRow("Chinese room number") << "东楼3号" << QDate(2014, 9, 23) << "收据_东楼3号_2014-09-23.pdf";
    // Slashes become underscores while the dots stay, so "../3/101" gives a single plain file
    // name.
    QTest::newRow("a slash cannot reach another folder")
        << "../3/101" << QDate(2014, 9, 23) << "收据_.._3_101_2014-09-23.pdf";
    QTest::newRow("characters Windows refuses")
        << "a\\b:c*d?e\"f<g>h|i" << QDate(2014, 9, 23) << "收据_a_b_c_d_e_f_g_h_i_2014-09-23.pdf";
    QTest::newRow("a tab and a line break") << "1\t0\n1" << QDate(2014, 9, 23) << "收据_1_0_1_2014-09-23.pdf";
    // A room of blanks only drops its part along with the underscore before the date, and an
    // invalid date drops the date part in the same way.
    QTest::newRow("no room number") << "  " << QDate(2014, 9, 23) << "收据_2014-09-23.pdf";
    QTest::newRow("no date") << "101" << QDate() << "收据_101.pdf";
}

void StoredReceiptTest::fileName()
{
    QFETCH(QString, room);
    QFETCH(QDate, date);
    // QTEST compares the result with the row's name column.
    QTEST(receiptPdfFileName(room, date), "name");
}

QTEST_GUILESS_MAIN(StoredReceiptTest)
#include "tst_stored_receipt.moc"
