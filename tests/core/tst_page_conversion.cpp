#include "core/database.h"
#include "core/database_lock.h"
#include "core/startup.h"
#include "test_db.h"

#include <QtTest>

#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>

using namespace zuke;
using zuke::test::TestDb;

// Files made with the old 1 KiB encrypted pages: they open as they are, and the start-up compaction turns
// them into 4 KiB files once, keeping every row and the password, or leaves them untouched when it fails.
class PageConversionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newFilesHaveLargePages();
    void oldFileOpensAsItIs();
    void oldFileConvertedOnce();
    void failedConversionLeavesOldFile_data();
    void failedConversionLeavesOldFile();
    void conversionKeepsTheHold_data();
    void conversionKeepsTheHold();
};

namespace {

// An old database: a few rooms, tenancies and fee records, written with 1 KiB pages and the narrower indexes
// such files were made with, at `path` under the test key.
void makeOldFile(const QString& path)
{
    TestDb t;
    QVERIFY(t.db().begin());
    for (int r = 0; r < 30; ++r) {
        const qint64 room = t.addRoom(QStringLiteral("%1号").arg(r), QStringLiteral("20"), QString(200, QChar(0x623f)));
        for (int c = 0; c < 3; ++c) {
            const qint64 cz = t.addTenancy(room, c == 2, QStringLiteral("租户%1-%2").arg(r).arg(c));
            for (int f = 0; f < 5; ++f)
                QVERIFY(t.addFee(cz, QStringLiteral("房租"), 1500.5f + f) > 0);
        }
    }
    QVERIFY(t.db().commit());
    Database& db = t.db();
    Statement attach = db.prepare(QStringLiteral("ATTACH DATABASE ? AS old KEY ?"));
    attach.bind(1, path);
    attach.bind(2, TestDb::key());
    QVERIFY(attach.exec());
    attach = Statement();
    QVERIFY(db.execute(QStringLiteral("PRAGMA old.cipher_page_size = 1024")));
    QVERIFY(db.prepare(QStringLiteral("SELECT sqlcipher_export('old')")).exec());
    QVERIFY(db.execute(QStringLiteral(
        "DROP INDEX old.ChuZu_fjID1_czFlag; CREATE INDEX old.ChuZu_fjID1 ON ChuZu(fjID1); "
        "DROP INDEX old.Fee_feeDate_cover; CREATE INDEX old.Fee_feeDate ON Fee(feeDate); DETACH DATABASE old")));
}

// Every row of the three data tables, in identity order, as text.
QStringList rowsOf(Database& db)
{
    QStringList rows;
    for (const char* sql : {"SELECT * FROM fangjian ORDER BY fjID", "SELECT * FROM ChuZu ORDER BY czID",
                            "SELECT * FROM Fee ORDER BY feeID", "SELECT * FROM PeiZhi"}) {
        Statement st = db.prepare(QString::fromLatin1(sql));
        while (st.next()) {
            QStringList values;
            for (int c = 0; c < st.columnCount(); ++c)
                values << (st.isNull(c) ? QStringLiteral("<null>") : st.text(c));
            rows << values.join(QLatin1Char('|'));
        }
        if (st.failed())
            rows << QStringLiteral("<failed>");
    }
    return rows;
}

QStringList indexesOf(Database& db)
{
    Statement st = db.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name IN ('ChuZu', 'Fee') AND "
                       "name NOT LIKE 'sqlite_%' ORDER BY name"));
    QStringList names;
    while (st.next())
        names << st.text(0);
    return names;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// What the sqlcipher shell does with the pragmas the README gives: key, then 4 KiB pages, then a read.
bool opensInShellManner(const QString& path, int pageSize)
{
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    const QByteArray sql = "PRAGMA key = '" + TestDb::key().toUtf8() +
                           "'; PRAGMA cipher_page_size = " + QByteArray::number(pageSize) +
                           "; SELECT count(*) FROM sqlite_master;";
    const bool ok = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

ino_t inodeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

void PageConversionTest::newFilesHaveLargePages()
{
    TestDb t;
    QCOMPARE(t.db().pageSize(), Database::kPageSize);
    t.db().close();
    QVERIFY(opensInShellManner(t.path(), 4096));
    QVERIFY(!opensInShellManner(t.path(), 1024));
    QVERIFY(t.db().open(t.path(), TestDb::key()));
    QCOMPARE(indexesOf(t.db()), (QStringList{"ChuZu_fjID1_czFlag", "Fee_czID1", "Fee_feeDate_cover"}));
}

void PageConversionTest::oldFileOpensAsItIs()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    makeOldFile(path);
    const QByteArray before = bytesOf(path);
    Database db;
    QVERIFY2(db.open(path, TestDb::key()), qPrintable(db.lastError()));
    QCOMPARE(db.pageSize(), Database::kLegacyPageSize);
    QCOMPARE(rowsOf(db).size(), 30 + 90 + 450 + 1);
    db.close();
    QCOMPARE(bytesOf(path), before); // opening alone changes nothing
    Database wrong;
    QVERIFY(!wrong.open(path, QStringLiteral("000000")));
    QVERIFY(wrong.lastError().contains(QString::number(SQLITE_NOTADB)));
}

void PageConversionTest::oldFileConvertedOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    makeOldFile(path);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QStringList rows;
    {
        Database db;
        QVERIFY(db.open(path, TestDb::key()));
        rows = rowsOf(db);
    }

    QCOMPARE(CompactMdb(path, TestDb::key()), CompactOutcome::Compacted);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("zuke1_tmp.mdb"))));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0640)); // the owner's choice of mode is kept
    for (const QString& p : {path, dir.filePath(QStringLiteral("zuke1_bak.mdb"))}) {
        Database db;
        QVERIFY2(db.open(p, TestDb::key()), qPrintable(p));
        QCOMPARE(db.pageSize(), Database::kPageSize);
        QCOMPARE(rowsOf(db), rows);
        QCOMPARE(indexesOf(db), (QStringList{"ChuZu_fjID1_czFlag", "Fee_czID1", "Fee_feeDate_cover"}));
        db.close();
        QVERIFY(opensInShellManner(p, 4096));
        Database wrong;
        QVERIFY(!wrong.open(p, QStringLiteral("000000")));
    }
    // Identities keep counting from where the old file stood.
    {
        Database db;
        QVERIFY(db.open(path, TestDb::key()));
        QVERIFY(db.execute(QStringLiteral("INSERT INTO fangjian (fjNo) VALUES ('new')")));
        QCOMPARE(db.lastInsertId(), 31);
    }
    // Converted once: the next start compacts the same file where it lies.
    const ino_t inode = inodeOf(path);
    QCOMPARE(CompactMdb(path, TestDb::key()), CompactOutcome::Compacted);
    QCOMPARE(inodeOf(path), inode);
}

void PageConversionTest::failedConversionLeavesOldFile_data()
{
    QTest::addColumn<bool>("damageCopy");
    QTest::newRow("refused before the copy takes its place") << false;
    QTest::newRow("copy destroyed, then refused") << true;
}

void PageConversionTest::failedConversionLeavesOldFile()
{
    QFETCH(bool, damageCopy);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    const QString backup = dir.filePath(QStringLiteral("zuke1_bak.mdb"));
    makeOldFile(path);
    QVERIFY(QFile::copy(path, backup));
    const QByteArray database = bytesOf(path);
    const QByteArray previousBackup = bytesOf(backup);

    CompactHooks hooks;
    QString seenCopy;
    hooks.beforeReplacingDatabase = [&](const QString& copy) {
        seenCopy = copy;
        // The copy is complete at this point: it opens with the key and has the large pages.
        Database converted;
        const bool complete = converted.open(copy, TestDb::key()) && converted.pageSize() == Database::kPageSize &&
                              rowsOf(converted).size() == 30 + 90 + 450 + 1;
        converted.close();
        if (damageCopy) {
            QFile f(copy);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write("not a database");
        }
        return !complete; // a complete copy is refused here, as a failing disk would
    };
    QCOMPARE(CompactMdb(path, TestDb::key(), hooks), CompactOutcome::Failed);
    QCOMPARE(seenCopy, dir.filePath(QStringLiteral("zuke1_tmp.mdb")));
    QVERIFY(!QFile::exists(seenCopy));
    QCOMPARE(bytesOf(path), database);
    QCOMPARE(bytesOf(backup), previousBackup);
    Database db;
    QVERIFY(db.open(path, TestDb::key()));
    QCOMPARE(db.pageSize(), Database::kLegacyPageSize);
    QCOMPARE(rowsOf(db).size(), 30 + 90 + 450 + 1);
    db.close();
    // The next start tries again and succeeds.
    QCOMPARE(CompactMdb(path, TestDb::key()), CompactOutcome::Compacted);
    QVERIFY(db.open(path, TestDb::key()));
    QCOMPARE(db.pageSize(), Database::kPageSize);
}

// The conversion renames a new file over the database under the start's hold: no other program finds the
// database free at any moment, and afterwards the hold is on the converted file, until it is let go.
void PageConversionTest::conversionKeepsTheHold_data()
{
    QTest::addColumn<bool>("refused"); // the copy is refused before it takes its place
    QTest::newRow("converted") << false;
    QTest::newRow("conversion failed") << true;
}

void PageConversionTest::conversionKeepsTheHold()
{
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    makeOldFile(path);
    DatabaseLock hold;
    QCOMPARE(hold.tryLock(path), DatabaseLock::Result::Held);
    CompactHooks hooks;
    bool inUseMeanwhile = false;
    hooks.beforeReplacingDatabase = [&](const QString&) {
        inUseMeanwhile = DatabaseLock().tryLock(path) == DatabaseLock::Result::InUse;
        return !refused;
    };
    QCOMPARE(CompactMdb(path, TestDb::key(), hooks, &hold),
             refused ? CompactOutcome::Failed : CompactOutcome::Compacted);
    QVERIFY(inUseMeanwhile);
    QCOMPARE(DatabaseLock().tryLock(path), DatabaseLock::Result::InUse);
    Database db;
    QVERIFY(db.open(path, TestDb::key()));
    QCOMPARE(db.pageSize(), refused ? Database::kLegacyPageSize : Database::kPageSize);
    db.close();
    hold.release();
    QCOMPARE(DatabaseLock().tryLock(path), DatabaseLock::Result::Held);
}

QTEST_GUILESS_MAIN(PageConversionTest)
#include "tst_page_conversion.moc"
