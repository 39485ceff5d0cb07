/*
 * Builds one test database per fixture. The constructor creates the file at path_ in the temporary
 * folder with key(), opens db_ on it and points session_ at it. Any failure stops the whole run
 * with qFatal. The insert helpers write minimal rows through prepared statements on db_ and return
 * lastInsertId, or -1 when the statement fails. count reads a table's row count, and
 * changeSettings edits a copy of the session's settings and hands it back.
 */
#include "test_db.h"

#include "core/schema.h"

#include <QtTest>

namespace zuke::test {

// path_ is built from dir_, which works only because dir_ is declared before path_ in the class.
TestDb::TestDb() : path_(dir_.filePath(QStringLiteral("zuke1.mdb")))
{
    QString error;
    // The file is created with the same key that open uses next; a failure aborts rather than
    // letting later tests run on no database.
    if (!createDatabaseFile(path_, key(), &error))
        qFatal("cannot create test database: %s", qPrintable(error));
    if (!db_.open(path_, key()))
        qFatal("cannot open test database: %s", qPrintable(db_.lastError()));
    // The path is given before loadSettings, so the settings are loaded with the session already
    // tied to this file.
    session_.setDatabasePath(path_);
    if (!session_.loadSettings())
        qFatal("cannot load the settings of the test database");
}

void TestDb::changeSettings(const std::function<void(PeiZhi&)>& change)
{
    // Copy, change, set back: the callback never touches the session's own object, so a change
    // takes effect only through setSettings.
    PeiZhi settings = session_.settings();
    change(settings);
    session_.setSettings(settings);
}

qint64 TestDb::addRoom(const QString& no, const QString& area, const QString& about)
{
    Statement st = db_.prepare(QStringLiteral("INSERT INTO fangjian (fjNo, fjArea, fjAbout) VALUES (?, ?, ?)"));
    st.bind(1, no);
    st.bind(2, area);
    st.bind(3, about);
    return st.exec() ? db_.lastInsertId() : -1;
}

qint64 TestDb::addTenancy(qint64 roomId, bool current, const QString& name, const QString& start)
{
    // Columns without a placeholder get fixed values: czSex '先生', blank contact fields, deposit
    // 500, rent 1500 a month, zero for the other charges, and 2000-01-01 for the five czDx dates.
    Statement st = db_.prepare(QStringLiteral(
        "INSERT INTO ChuZu (fjID1, czFlag, czName, czSex, czTel, czGdTel, czSfz, czMail, czQQ, czCompany, czStart, "
        "czEnd, czYajin, czZujin, czZjUnit, czZjTo, czShui, czShuiUnit, czShuiTo, czDianFeng, czDianUnit, czDianTo, "
        "czMei, czMeiUnit, czMeiTo, czOther, czOtherUnit, czOtherTo, czBeizhu, czDxZujin, czDxShui, czDxDian, "
        "czDxMei, czDxOther) VALUES (?, ?, ?, '先生', '', '', '', '', '', '', ?, ?, 500, 1500, '月', ?, 0, '月', ?, 0, "
        "'月', ?, 0, '月', ?, 0, '月', ?, '', '2000-01-01', '2000-01-01', '2000-01-01', '2000-01-01', '2000-01-01')"));
    // With start "2014-09-01", czEnd is "2015-09-01" and the five czZjTo..czOtherTo dates are
    // "2014-08-31". A start that is not ISO gives an invalid date, so those six values bind as
    // empty strings.
    const QDate s = QDate::fromString(start, Qt::ISODate);
    const QString before = s.addDays(-1).toString(Qt::ISODate);
    st.bind(1, roomId);
    // czFlag is stored as the text "1" or "0".
    st.bind(2, QString::fromLatin1(current ? "1" : "0"));
    st.bind(3, name);
    st.bind(4, start);
    st.bind(5, s.addYears(1).toString(Qt::ISODate));
    // Placeholders 6 to 10 are czZjTo, czShuiTo, czDianTo, czMeiTo and czOtherTo, in that order.
    for (int i = 6; i <= 10; ++i)
        st.bind(i, before);
    return st.exec() ? db_.lastInsertId() : -1;
}

qint64 TestDb::addFee(qint64 tenancyId, const QString& kind, float money, const QString& date)
{
    Statement st = db_.prepare(QStringLiteral(
        "INSERT INTO Fee (czID1, feeDate, feeType, feeMoney, feeStart, feeEnd, feeUnits, feeQcz1, feeQmz1, feeFapiao) "
        "VALUES (?, ?, ?, ?, ?, ?, 1, 0, 0, '')"));
    st.bind(1, tenancyId);
    st.bind(2, date);
    st.bind(3, kind);
    st.bind(4, money);
    // feeStart and feeEnd both take the fee's date, with one unit and zero meter readings.
    st.bind(5, date);
    st.bind(6, date);
    return st.exec() ? db_.lastInsertId() : -1;
}

qint64 TestDb::count(const QString& table)
{
    // Table names cannot be bound; only the fixed names of our own tests come here.
    Statement st = db_.prepare(QStringLiteral("SELECT count(*) FROM ") + table);
    // -1 when no row comes back.
    return st.next() ? st.integer(0) : -1;
}

} // namespace zuke::test
