#include "core/database.h"
#include "core/database_file.h"
#include "core/private_file.h"
#include "core/schema.h"
#include "file_bytes.h"
#include "test_db.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace zuke;
using zuke::test::bytesOf;
using zuke::test::TestDb;
using zuke::test::writeBytes;

// A new database is made whole or not at all, and only what an interrupted creation left is made again.
class DatabaseFileTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void existingFiles_data();
    void existingFiles();
    void newFileIsTheOnlyOneLeft();
    void failedCreationLeavesNothing_data();
    void failedCreationLeavesNothing();
    void staleTemporaryFilesGo();
};

namespace {

// An encrypted file that opens with `key` and holds no table: it has a header page all the same.
bool writeEmptyDatabase(const QString& path, const QString& key)
{
    Database db;
    return writeBytes(path, {}) && db.open(path, key) && db.execute(QStringLiteral("PRAGMA user_version = 7"));
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool holdsTables(const QString& path)
{
    Database db;
    if (!db.open(path, TestDb::key()))
        return false;
    Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM PeiZhi"));
    return st.next() && st.integer(0) == 1;
}

} // namespace

void DatabaseFileTest::existingFiles_data()
{
    QTest::addColumn<QString>("present"); // what lies at the path
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("movedTo"); // the name it is moved to, beside the path
    QTest::newRow("nothing") << "" << int(ExistingFile::None) << "";
    QTest::newRow("empty file") << "empty" << int(ExistingFile::MovedAside) << "zuke1.mdb.unfinished";
    QTest::newRow("our key, no tables") << "no tables" << int(ExistingFile::MovedAside) << "zuke1.mdb.unfinished";
    QTest::newRow("an earlier one already moved aside")
        << "empty, twice" << int(ExistingFile::MovedAside) << "zuke1.mdb.unfinished-2";
    QTest::newRow("another key, no tables") << "other key" << int(ExistingFile::Kept) << "";
    QTest::newRow("our database") << "database" << int(ExistingFile::Kept) << "";
    QTest::newRow("a text file") << "text" << int(ExistingFile::Kept) << "";
    QTest::newRow("a folder") << "folder" << int(ExistingFile::Kept) << "";
}

void DatabaseFileTest::existingFiles()
{
    QFETCH(QString, present);
    QFETCH(int, state);
    QFETCH(QString, movedTo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    if (present == QLatin1String("empty") || present == QLatin1String("empty, twice"))
        QVERIFY(writeBytes(path, {}));
    if (present == QLatin1String("empty, twice"))
        QVERIFY(writeBytes(path + QStringLiteral(".unfinished"), "the first one"));
    if (present == QLatin1String("no tables"))
        QVERIFY(writeEmptyDatabase(path, TestDb::key()));
    if (present == QLatin1String("other key"))
        QVERIFY(writeEmptyDatabase(path, QStringLiteral("another key")));
    if (present == QLatin1String("database"))
        QVERIFY(createDatabaseFile(path, TestDb::key()));
    if (present == QLatin1String("text"))
        QVERIFY(writeBytes(path, "fjNo\t101\n"));
    if (present == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zuke1.mdb")));
    const QByteArray before = bytesOf(path);

    const ExistingFileCheck check = setAsideUnfinishedDatabase(path, TestDb::key());
    QCOMPARE(int(check.state), state);
    if (movedTo.isEmpty()) {
        QVERIFY(check.movedTo.isEmpty());
        QCOMPARE(bytesOf(path), before); // left exactly as it was
        return;
    }
    // Never deleted: the whole file is kept under its new name, and an earlier one stays too.
    QCOMPARE(check.movedTo, dir.filePath(movedTo));
    QCOMPARE(bytesOf(check.movedTo), before);
    QVERIFY(!QFileInfo::exists(path));
    if (present == QLatin1String("empty, twice"))
        QCOMPARE(bytesOf(path + QStringLiteral(".unfinished")), QByteArray("the first one"));
    QVERIFY(!unfinishedMovedText(path, check.movedTo).isEmpty());
    // The database is made again in its place.
    QVERIFY(createDatabaseFile(path, TestDb::key()));
    QVERIFY(holdsTables(path));
}

void DatabaseFileTest::newFileIsTheOnlyOneLeft()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    QString error;
    QVERIFY2(createDatabaseFile(path, TestDb::key(), &error), qPrintable(error));
    QVERIFY(holdsTables(path));
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("zuke1.mdb")});
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    // A second one is refused and the first left as it is.
    const QByteArray made = bytesOf(path);
    QVERIFY(!createDatabaseFile(path, TestDb::key(), &error));
    QVERIFY(error.contains(QStringLiteral("already exists")));
    QCOMPARE(bytesOf(path), made);
}

void DatabaseFileTest::failedCreationLeavesNothing_data()
{
    QTest::addColumn<bool>("appears"); // a file appears at the path while the database is written
    QTest::addColumn<QString>("error");
    QTest::newRow("writing fails") << false << "cannot create";
    QTest::newRow("a file appears meanwhile") << true << "already exists";
}

void DatabaseFileTest::failedCreationLeavesNothing()
{
    QFETCH(bool, appears);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    QString why;
    const bool made = makeDatabaseFileWhole(
        path, TestDb::key(),
        [&](Database& db) {
            if (!appears)
                return db.execute(QStringLiteral("CREATE TABLE t (a); INSERT INTO nowhere VALUES (1)"));
            return createSchema(db) && writeBytes(path, "the landlord's own file");
        },
        &why);
    QVERIFY(!made);
    QVERIFY2(why.contains(error), qPrintable(why));
    // The file that appeared is never replaced; nothing else is left behind.
    QCOMPARE(filesIn(dir.path()), appears ? QStringList{QStringLiteral("zuke1.mdb")} : QStringList());
    if (appears)
        QCOMPARE(bytesOf(path), QByteArray("the landlord's own file"));
}

// A creation killed on the way leaves its temporary file; the next one removes it, but never one whose maker
// still runs.
void DatabaseFileTest::staleTemporaryFilesGo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuke1.mdb"));
    const QString stale = path + QStringLiteral(".new-AbC123");
    const QString running = path + QStringLiteral(".new-xyz789");
    const QString other = dir.filePath(QStringLiteral("other.mdb.new-AbC123"));
    for (const QString& f : {stale, stale + QStringLiteral("-journal"), running, other})
        QVERIFY(writeBytes(f, "half a database"));
    int held = -1;
    QCOMPARE(holdFile(running, &held), FileHold::Held);
    QVERIFY(createDatabaseFile(path, TestDb::key()));
    ::close(held);
    QCOMPARE(filesIn(dir.path()), (QStringList{QStringLiteral("other.mdb.new-AbC123"), QStringLiteral("zuke1.mdb"),
                                               QStringLiteral("zuke1.mdb.new-xyz789")}));
}

QTEST_GUILESS_MAIN(DatabaseFileTest)
#include "tst_database_file.moc"
