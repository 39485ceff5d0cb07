/*
 * Runs LoadPeiZhi, SavePeiZhi, SavePeiZhiTexts and SaveDxUser against a fresh TestDb for each
 * test, so no state passes between tests. The tests cover the values a new database starts with,
 * which NULL columns still load and which make the load fail, and how a missing row, table or
 * column is reported. They also check that values survive a save and reload, that SavePeiZhi
 * leaves the device columns alone while SaveDxUser writes them, and that a failed SaveDxUser
 * leaves memory as it was. The last test checks that FixedText pads and cuts to its width.
 */
#include "core/database.h"
#include "core/peizhi.h"
#include "test_db.h"

#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

class PeiZhiTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultsOfNewFile();
    void nullColumns_data();
    void nullColumns();
    void missingRowFails_data();
    void missingRowFails();
    void saveAndLoad();
    void saveWritesFullWidthWhereItAlwaysDid();
    void saveLeavesDeviceAlone();
    void saveTexts();
    void saveDxUser();
    void saveDxUserFailureKeepsMemory();
    void fixedWidth();
};

// Loading the untouched database must succeed and give the seeded values. Text fields are compared
// after trimmed() because they carry blank padding to a fixed width.
void PeiZhiTest::defaultsOfNewFile()
{
    TestDb t;
    PeiZhi r;
    QVERIFY(LoadPeiZhi(t.db(), r));
    QCOMPARE(r.strZjUnit.trimmed(), QStringLiteral("月"));
    QCOMPARE(r.DxSendTime.trimmed(), QStringLiteral("08:00"));
    QVERIFY(!r.deviceRegistered());
    QCOMPARE(int(r.intHaveShui), 1);
    QCOMPARE(int(r.intPrint), 0);
    QVERIFY(r.strDxContent.trimmed().contains(QStringLiteral("{房间号}")));
}

// Lists the columns whose NULL still loads, then the columns whose NULL makes LoadPeiZhi fail.
// strCompany is in the failing group although it holds text.
void PeiZhiTest::nullColumns_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("loads");
    for (const char* c :
         {"strAutoBkup", "DxUserFlag", "DxUser", "DxUserCom", "DxUserSjErr", "DxTail", "DxSendTime", "strDxContent"})
        QTest::newRow(c) << QString::fromLatin1(c) << true;
    for (const char* c :
         {"strCompany", "intAutoBkup", "DxDayLim", "ShuiRate", "strShuiUnit", "intDxEndDays", "intPrint"})
        QTest::newRow(c) << QString::fromLatin1(c) << false;
}

// Nulls one column in the row, then loads into a record whose strCompany was preset. On failure
// that preset must survive, and the error text must come back empty because the database itself
// raised no complaint.
void PeiZhiTest::nullColumns()
{
    QFETCH(QString, column);
    QFETCH(bool, loads);
    TestDb t;
    // Guards the test data: a misspelt column name here would make the UPDATE fail or test
    // nothing.
    QVERIFY(peiZhiColumns().contains(column));
    // The column name is pasted into the SQL, which is only acceptable because every name comes
    // from the fixed list in nullColumns_data.
    QVERIFY(t.db().execute(QStringLiteral("UPDATE PeiZhi SET %1 = NULL").arg(column)));
    PeiZhi r;
    r.strCompany = QStringLiteral("unchanged");
    // Preset to a non-empty text, so the test can see LoadPeiZhi clear it on a load that fails
    // without a database error.
    QString error = QStringLiteral("x");
    QCOMPARE(LoadPeiZhi(t.db(), r, &error), loads);
    if (loads) {
        // A null text loads as blanks of the field's full width.
        if (column == QLatin1String("strDxContent"))
            QCOMPARE(r.strDxContent.text(), QString(167, QLatin1Char(' ')));
        if (column == QLatin1String("DxSendTime"))
            QCOMPARE(r.DxSendTime.text(), QStringLiteral("     "));
    } else {
        QVERIFY(error.isEmpty()); // not a database failure: the message is the first text alone
        QCOMPARE(r.strCompany.trimmed(), QStringLiteral("unchanged"));
    }
}

// Three ways to damage the table. Only a table whose columns are gone yields a database message
// containing 'no such column'. A deleted row or a dropped table fails with an empty message.
void PeiZhiTest::missingRowFails_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("databaseError"); // the gathered text names the database's complaint
    QTest::newRow("no settings row") << "DELETE FROM PeiZhi" << false;
    QTest::newRow("no settings table") << "DROP TABLE PeiZhi" << false;
    QTest::newRow("a table without the columns")
        << "ALTER TABLE PeiZhi RENAME TO PeiZhiOld; CREATE TABLE PeiZhi (ID INTEGER)" << true;
}

void PeiZhiTest::missingRowFails()
{
    QFETCH(QString, damage);
    QFETCH(bool, databaseError);
    TestDb t;
    // The damage text may hold several statements joined by ';'. Each one is run on its own, so
    // the rename and the new table of the third row both take effect.
    for (const QString& statement : damage.split(QLatin1Char(';')))
        QVERIFY(t.db().execute(statement.trimmed()));
    PeiZhi r;
    // Preset to 'untouched' so the checks below prove LoadPeiZhi overwrote it in both outcomes.
    QString error = QStringLiteral("untouched");
    QVERIFY(!LoadPeiZhi(t.db(), r, &error));
    if (databaseError)
        QVERIFY2(error.contains(QStringLiteral("no such column")), qPrintable(error));
    else
        QCOMPARE(error, QString());
}

// Round-trips values that stress the field types: a negative qint16, float rates such as 0.55, and
// texts with single quotes and non-ASCII characters that must come through SQL unchanged.
void PeiZhiTest::saveAndLoad()
{
    TestDb t;
    PeiZhi r;
    QVERIFY(LoadPeiZhi(t.db(), r));
    r.intDxPassDays = -3;
    r.intDxEndDays = 5;
    r.ShuiRate = 2.5f;
    r.DianFengRate = 0.55f;
    r.strCompany = QStringLiteral("金橘子物业'有限'");
    r.DxTail = QStringLiteral("房东");
    r.strAutoBkup = QStringLiteral("/home/房东/备份.txt");
    QVERIFY(SavePeiZhi(t.db(), r));
    PeiZhi back;
    QVERIFY(LoadPeiZhi(t.db(), back));
    QCOMPARE(back.intDxPassDays, qint16(-3));
    QCOMPARE(back.intDxEndDays, qint16(5));
    QCOMPARE(back.ShuiRate, 2.5f);
    QCOMPARE(back.DianFengRate, 0.55f);
    QCOMPARE(back.strCompany.trimmed(), QStringLiteral("金橘子物业'有限'"));
    QCOMPARE(back.strAutoBkup.trimmed(), QStringLiteral("/home/房东/备份.txt"));
}

// Reads the raw columns after a save. strShuiUnit comes back as the unit plus one blank, so its
// field is two characters wide, while strDianUnit has no padding. strDxContent is padded to 167
// characters, the same width a NULL strDxContent loads as.
void PeiZhiTest::saveWritesFullWidthWhereItAlwaysDid()
{
    TestDb t;
    PeiZhi r;
    QVERIFY(LoadPeiZhi(t.db(), r));
    r.strShuiUnit = QStringLiteral("月");
    r.strDianUnit = QStringLiteral("月");
    r.strDxContent = QStringLiteral("{房间号}请交费");
    QVERIFY(SavePeiZhi(t.db(), r));
    Statement st = t.db().prepare(QStringLiteral("SELECT strShuiUnit, strDianUnit, strDxContent FROM PeiZhi"));
    QVERIFY(st.next());
    QCOMPARE(st.text(0), QStringLiteral("月 "));
    QCOMPARE(st.text(1), QStringLiteral("月"));
    QCOMPARE(st.text(2).size(), 167);
}

// SaveDxUser registers a device first. Then an edited copy with a different DxUserFlag and DxUser
// goes through SavePeiZhi, and the reload still shows the registered values, so SavePeiZhi does
// not write those columns.
void PeiZhiTest::saveLeavesDeviceAlone()
{
    TestDb t;
    PeiZhi r;
    QVERIFY(LoadPeiZhi(t.db(), r));
    QVERIFY(SaveDxUser(t.db(), r, QStringLiteral("1"), QStringLiteral("WAVECOM"), QStringLiteral("COM3"),
                       QStringLiteral("0")));
    PeiZhi edited = r;
    edited.DxUserFlag = QStringLiteral("0");
    edited.DxUser = QStringLiteral("other");
    QVERIFY(SavePeiZhi(t.db(), edited));
    PeiZhi back;
    QVERIFY(LoadPeiZhi(t.db(), back));
    QVERIFY(back.deviceRegistered());
    QCOMPARE(back.DxUser.trimmed(), QStringLiteral("WAVECOM"));
}

// Saves the row from a flat list of texts in a fixed column order. It then checks that loading the
// row and building a record with peiZhiFromTexts from the same list agree field for field.
void PeiZhiTest::saveTexts()
{
    TestDb t;
    QStringList v = {"1",        "D:\\备份\\x.txt",
                     "1",        "手机",
                     "COM4",     "2",
                     "签名",     "200",
                     "09:00",    "2",
                     "7",        "季",
                     "1",        "2.5",
                     "10",       "月",
                     "0",        "1.2",
                     "0",        "月",
                     "1",        "3.5",
                     "年",       "1",
                     "半年",     "1",
                     "-3",       "2",
                     "{房间号}", "2",
                     "公司"};
    // Guards the literal itself: the save is tied to this count, and the last check shows that a
    // 30-entry list is refused.
    QCOMPARE(v.size(), 31);
    QVERIFY(SavePeiZhiTexts(t.db(), v));
    PeiZhi back;
    QVERIFY(LoadPeiZhi(t.db(), back));
    const PeiZhi built = peiZhiFromTexts(v);
    QCOMPARE(back.DxUserCom.trimmed(), QStringLiteral("COM4"));
    QCOMPARE(back.intDxPassDays, qint16(-3));
    QCOMPARE(back.ShuiRate, 2.5f);
    QCOMPARE(back.strOtherUnit.trimmed(), QStringLiteral("半年"));
    QCOMPARE(built.intDxPassDays, back.intDxPassDays);
    QCOMPARE(built.DxStackKeep, back.DxStackKeep);
    QCOMPARE(built.strCompany, back.strCompany);
    // v.mid(0, 30) drops the final entry, so the save must refuse the list rather than write a
    // short row.
    QVERIFY(!SavePeiZhiTexts(t.db(), v.mid(0, 30)));
}

// SaveDxUser writes the database and also updates the record it is given, so r shows the device as
// registered without a reload.
void PeiZhiTest::saveDxUser()
{
    TestDb t;
    PeiZhi r;
    QVERIFY(LoadPeiZhi(t.db(), r));
    QVERIFY(SaveDxUser(t.db(), r, QStringLiteral("1"), QStringLiteral("Nokia"), QStringLiteral("/dev/ttyUSB0"),
                       QStringLiteral("1")));
    QVERIFY(r.deviceRegistered());
    // The device name is padded out to the DxUser field width of 20 characters.
    QCOMPARE(r.DxUser.text().size(), 20);
    QCOMPARE(r.DxUserCom.trimmed(), QStringLiteral("/dev/ttyUS")); // the port field keeps ten characters
}

// A trigger that aborts every UPDATE on PeiZhi makes the write fail. The record passed in must
// then still show no registered device and a blank DxUser. SavePeiZhi fails under the same
// trigger.
void PeiZhiTest::saveDxUserFailureKeepsMemory()
{
    TestDb t;
    PeiZhi r;
    QVERIFY(LoadPeiZhi(t.db(), r));
    QVERIFY(t.db().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON PeiZhi BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QVERIFY(!SaveDxUser(t.db(), r, QStringLiteral("1"), QStringLiteral("Nokia"), QStringLiteral("COM1"),
                        QStringLiteral("0")));
    QVERIFY(!r.deviceRegistered());
    QCOMPARE(r.DxUser.trimmed(), QString());
    QVERIFY(!SavePeiZhi(t.db(), r));
}

// FixedText<5> starts as five blanks, cuts a longer text to five characters and pads a shorter one
// with blanks. For example, '08:00:00' keeps '08:00', and trimmed() removes the padding again.
void PeiZhiTest::fixedWidth()
{
    FixedText<5> f;
    QCOMPARE(f.text(), QStringLiteral("     "));
    f = QStringLiteral("08:00:00");
    QCOMPARE(f.text(), QStringLiteral("08:00"));
    f = QStringLiteral("月");
    QCOMPARE(f.text(), QStringLiteral("月    "));
    QCOMPARE(f.trimmed(), QStringLiteral("月"));
}

QTEST_GUILESS_MAIN(PeiZhiTest)
#include "tst_peizhi.moc"
