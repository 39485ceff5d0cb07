/*
 * Defines the tables of a new database and the steps that bring older files up to date.
 * createSchema runs the base script, then the same add functions that older files receive, so new
 * and upgraded files end with the same side tables and triggers. It then inserts the two fixed
 * rows: settings with ID 1 and the send counter with Id 1. createDatabaseFile runs all of this
 * inside one transaction through makeDatabaseFileWhole. Every add function uses IF NOT EXISTS, so
 * running one again changes nothing.
 */
#include "core/schema.h"

#include "core/database.h"
#include "core/database_file.h"

namespace zuke {

namespace {

// Dates are ISO text; single-precision values are REAL columns written from a float.
const char* const kSchema = R"SQL(
CREATE TABLE fangjian (
    fjID     INTEGER PRIMARY KEY AUTOINCREMENT,
    fjNo     TEXT,
    fjArea   TEXT,
    fjAbout  TEXT
);
CREATE TABLE ChuZu (
    czID        INTEGER PRIMARY KEY AUTOINCREMENT,
    fjID1       INTEGER NOT NULL REFERENCES fangjian(fjID) ON DELETE CASCADE,
    czFlag      TEXT,
    czName      TEXT,
    czSex       TEXT,
    czTel       TEXT,
    czGdTel     TEXT,
    czSfz       TEXT,
    czMail      TEXT,
    czQQ        TEXT,
    czCompany   TEXT,
    czStart     TEXT,
    czEnd       TEXT,
    czYajin     INTEGER,
    czZujin     INTEGER,
    czZjUnit    TEXT,
    czZjTo      TEXT,
    czShui      REAL,
    czShuiUnit  TEXT,
    czShuiTo    TEXT,
    czDianFeng  REAL,
    czDianUnit  TEXT,
    czDianTo    TEXT,
    czMei       REAL,
    czMeiUnit   TEXT,
    czMeiTo     TEXT,
    czOther     REAL,
    czOtherUnit TEXT,
    czOtherTo   TEXT,
    czBeizhu    TEXT,
    czDxZujin   TEXT,
    czDxShui    TEXT,
    czDxDian    TEXT,
    czDxMei     TEXT,
    czDxOther   TEXT
);
-- A room's tenancies (the cascade) and its current one (the room list) by the index alone.
CREATE INDEX ChuZu_fjID1_czFlag ON ChuZu(fjID1, czFlag);
CREATE TABLE Fee (
    feeID     INTEGER PRIMARY KEY AUTOINCREMENT,
    czID1     INTEGER NOT NULL REFERENCES ChuZu(czID) ON DELETE CASCADE,
    feeDate   TEXT,
    feeType   TEXT,
    feeMoney  REAL,
    feeStart  TEXT,
    feeEnd    TEXT,
    feeUnits  REAL,
    feeQcz1   REAL,
    feeQmz1   REAL,
    feeFapiao TEXT
);
CREATE INDEX Fee_czID1 ON Fee(czID1);
-- The statistics of a date range read their sums from the index without visiting the rows.
CREATE INDEX Fee_feeDate_cover ON Fee(feeDate, feeType, feeMoney);
CREATE TABLE PeiZhi (
    ID            INTEGER PRIMARY KEY,
    intAutoBkup   INTEGER,
    strAutoBkup   TEXT,
    DxUserFlag    TEXT,
    DxUser        TEXT,
    DxUserCom     TEXT,
    DxUserSjErr   TEXT,
    DxTail        TEXT,
    DxDayLim      INTEGER,
    DxSendTime    TEXT,
    DxHistKeep    INTEGER,
    DxStackKeep   INTEGER,
    strZjUnit     TEXT,
    intHaveShui   INTEGER,
    ShuiRate      REAL,
    ShuiOutRate   REAL,
    strShuiUnit   TEXT,
    intHaveDian   INTEGER,
    DianFengRate  REAL,
    DianGuRate    REAL,
    strDianUnit   TEXT,
    intHaveMei    INTEGER,
    MeiRate       REAL,
    strMeiUnit    TEXT,
    intHaveOther  INTEGER,
    strOtherUnit  TEXT,
    intDxCharge   INTEGER,
    intDxPassDays INTEGER,
    intDxEndDays  INTEGER,
    strDxContent  TEXT,
    intPrint      INTEGER,
    strCompany    TEXT
);
CREATE TABLE SjDxStack (
    StackId      INTEGER PRIMARY KEY AUTOINCREMENT,
    datSendTime  TEXT,
    czID         INTEGER,
    intFeeType   INTEGER,
    datFeeQujian TEXT,
    strType      TEXT,
    strRoomNo    TEXT,
    strTitle     TEXT,
    strTel       TEXT,
    strContent   TEXT
);
-- The reminder scan looks every minute for each due reminder in the queue.
CREATE INDEX SjDxStack_czID ON SjDxStack(czID, datFeeQujian);
CREATE TABLE dxhistory (
    Id           INTEGER PRIMARY KEY AUTOINCREMENT,
    datSdDate    TEXT,
    strType      TEXT,
    CzID         INTEGER,
    intFeeType   INTEGER,
    datFeeQujian TEXT,
    strRoomNo    TEXT,
    strTitle     TEXT,
    strTel       TEXT,
    strContent   TEXT,
    intDxNum     INTEGER,
    strStatus    TEXT,
    strFor       TEXT
);
CREATE INDEX dxhistory_datSdDate ON dxhistory(datSdDate);
-- The history list narrowed by status, or by type (and status), in sending order.
CREATE INDEX dxhistory_strStatus ON dxhistory(strStatus, datSdDate);
CREATE INDEX dxhistory_strType ON dxhistory(strType, strStatus, datSdDate);
-- Recording an outcome looks for an earlier failure of the same message by its number and part count first.
CREATE INDEX dxhistory_strTel ON dxhistory(strTel, intDxNum, CzID, datFeeQujian);
CREATE TABLE SjDxHaveSend (
    Id      INTEGER PRIMARY KEY,
    datDay  TEXT,
    lngNums INTEGER
);
)SQL";

} // namespace

QString defaultReminderTemplate()
{
    // New databases get this as strDxContent in their settings row.
    return QStringLiteral("{承租人}{称谓}您好,您租住的{房间号}的{费用名称}已到期,请于{最迟缴费日期}前缴纳,谢谢!");
}

// Each wider index is created before the narrower one it replaces is dropped.
bool addReadingIndexes(Database& db)
{
    // The narrower indexes of older files are prefixes of these and would only slow every insert.
    return db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ChuZu_fjID1_czFlag ON ChuZu(fjID1, czFlag); "
                                     "DROP INDEX IF EXISTS ChuZu_fjID1; "
                                     "CREATE INDEX IF NOT EXISTS Fee_feeDate_cover ON Fee(feeDate, feeType, feeMoney); "
                                     "DROP INDEX IF EXISTS Fee_feeDate;"));
}

// The composite key allows one row per part number of a queue entry. The cleanup is done by a
// trigger rather than a foreign key, so deleting a SjDxStack row by any statement also removes its
// parts.
bool addSendProgressTable(Database& db)
{
    // The parts of a queued message the device has accepted; they go with their queue entry.
    return db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS SjDxStackPart ("
                                     "StackId INTEGER NOT NULL, intPart INTEGER NOT NULL, datSent TEXT, "
                                     "PRIMARY KEY (StackId, intPart)); "
                                     "CREATE TRIGGER IF NOT EXISTS SjDxStack_parts AFTER DELETE ON SjDxStack BEGIN "
                                     "DELETE FROM SjDxStackPart WHERE StackId = old.StackId; END;"));
}

// An entry is marked simply by having a row here; its StackId is the primary key, so an entry can
// be marked only once.
bool addSendNowTable(Database& db)
{
    // Queue entries the landlord chose to send during quiet hours; they go with their queue entry.
    return db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS SjDxStackNow (StackId INTEGER PRIMARY KEY); "
                                     "CREATE TRIGGER IF NOT EXISTS SjDxStack_now AFTER DELETE ON SjDxStack BEGIN "
                                     "DELETE FROM SjDxStackNow WHERE StackId = old.StackId; END;"));
}

// There is no trigger on SjDxStack here, so deleting a queue entry keeps its report rows. Only
// deleting a history row removes them, matched by HistId; rows whose HistId is still NULL are
// never matched by that trigger.
bool addDeliveryReportTable(Database& db)
{
    // The device's reference of every part sent, matched to the network's delivery reports. It outlives the
    // queue entry (the message moves to the history) and goes with the history row.
    return db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS SjDxReport (StackId INTEGER NOT NULL, HistId INTEGER, intPart INTEGER NOT NULL, "
        "intRef INTEGER NOT NULL, strTel TEXT, datSent TEXT, intStatus INTEGER, datReport TEXT); "
        "CREATE INDEX IF NOT EXISTS SjDxReport_ref ON SjDxReport(intRef, datSent); "
        "CREATE INDEX IF NOT EXISTS SjDxReport_StackId ON SjDxReport(StackId); "
        "CREATE INDEX IF NOT EXISTS SjDxReport_HistId ON SjDxReport(HistId); "
        "CREATE TRIGGER IF NOT EXISTS dxhistory_reports AFTER DELETE ON dxhistory BEGIN "
        "DELETE FROM SjDxReport WHERE HistId = old.Id; END;"));
}

bool createSchema(Database& db)
{
    // The base script must run first: the triggers created by the add functions name SjDxStack and
    // dxhistory, and SQLite refuses a trigger on a table that does not exist yet.
    if (!db.execute(QString::fromUtf8(kSchema)) || !addSendProgressTable(db) || !addSendNowTable(db) ||
        !addDeliveryReportTable(db))
        return false;
    // The six placeholders fill the columns in order: strZjUnit, strShuiUnit, strDianUnit,
    // strMeiUnit, strOtherUnit, then strDxContent. DxUserFlag starts as '0', so deviceRegistered()
    // is false until a device is saved.
    Statement st = db.prepare(QStringLiteral(
        "INSERT INTO PeiZhi (ID, intAutoBkup, strAutoBkup, DxUserFlag, DxUser, DxUserCom, DxUserSjErr, DxTail, "
        "DxDayLim, DxSendTime, DxHistKeep, DxStackKeep, strZjUnit, intHaveShui, ShuiRate, ShuiOutRate, strShuiUnit, "
        "intHaveDian, DianFengRate, DianGuRate, strDianUnit, intHaveMei, MeiRate, strMeiUnit, intHaveOther, "
        "strOtherUnit, intDxCharge, intDxPassDays, intDxEndDays, strDxContent, intPrint, strCompany) "
        "VALUES (1, 0, '', '0', '', '', '0', '', 100, '08:00', 0, 3, ?, 1, 0, 0, ?, 1, 0, 0, ?, 0, 0, ?, 0, ?, "
        "0, 0, 3, ?, 0, '')"));
    // Binds 1 to 5 give all five unit columns the same text; bind 6 is the reminder template.
    const QString month = QStringLiteral("月");
    st.bind(1, month);
    st.bind(2, month);
    st.bind(3, month);
    st.bind(4, month);
    st.bind(5, month);
    st.bind(6, defaultReminderTemplate());
    // When the settings row fails, the counter row is not written, and createDatabaseFile never
    // reaches its commit.
    if (!st.exec())
        return false;
    // The second fixed row, the send counter, starts at zero messages.
    return db.execute(QStringLiteral("INSERT INTO SjDxHaveSend (Id, datDay, lngNums) VALUES (1, '2000-01-01', 0)"));
}

bool createDatabaseFile(const QString& path, const QString& key, QString* error)
{
    // The chain short-circuits, so commit runs only after every table and both fixed rows were
    // written.
    return makeDatabaseFileWhole(
        path, key, [](Database& db) { return db.begin() && createSchema(db) && db.commit(); }, error);
}

} // namespace zuke
