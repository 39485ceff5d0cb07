#include "../support/test_db.h"
#include "app/main_window.h"
#include "core/peizhi.h"
#include "core/startup.h"
#include "exchange/auto_backup.h"
#include "exchange/backup_rotation.h"
#include "widgets/prompt.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

#include <sys/stat.h>

using namespace zuke;
using namespace zuke::test;

class AutoBackupTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void targets_data();
    void targets();
    void rotatesOverSixFilesBesideTheDatabase();
    void chosenFileRotatesToo();
    void unreachableFolderWritesNothing();
    void neverOntoTheDatabase_data();
    void neverOntoTheDatabase();
    void backupIsOwnerOnly();

private:
    std::unique_ptr<TestDb> t_;
    std::unique_ptr<frmMain> main_;
};

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void AutoBackupTest::init()
{
    t_ = std::make_unique<TestDb>();
    QVERIFY(MdbConn().open(t_->path(), TestDb::key()));
    QVERIFY(LoadPeiZhi(MdbConn(), PeiZhiRec));
    strMdbFile = t_->path();
    BackupSerial = 0; // a new run of the program
    main_ = std::make_unique<frmMain>(MdbConn());
    t_->addRoom(QStringLiteral("101"));
}

void AutoBackupTest::cleanup()
{
    main_.reset(); // closes the shared connection
    t_.reset();
}

void AutoBackupTest::targets_data()
{
    QTest::addColumn<int>("autoBackup");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("serial");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("file"); // relative to the test folder
    QTest::newRow("off, serial 0") << 0 << "" << 0 << true << "/自动备份.txt";
    QTest::newRow("off, serial 3") << 0 << "/elsewhere/x.txt" << 3 << true << "/自动备份3.txt";
    QTest::newRow("on, serial 0") << 1 << "/data.txt" << 0 << true << "/data.txt";
    QTest::newRow("on, serial 5, blanks around") << 1 << "/data.txt   " << 5 << true << "/data5.txt";
    QTest::newRow("on, folder missing") << 1 << "/gone/data.txt" << 1 << false << "";
    QTest::newRow("on, no folder at all") << 1 << "NOFOLDER" << 1 << false << "";
    QTest::newRow("on, upper-case extension") << 1 << "/DATA.TXT" << 2 << true << "/DATA2.TXT";
    QTest::newRow("on, not a text file") << 1 << "/data.csv" << 1 << false << "";
    QTest::newRow("on, no extension") << 1 << "/data" << 1 << false << "";
    QTest::newRow("on, short name") << 1 << "/a.txt" << 4 << true << "/a4.txt";
    QTest::newRow("on, the database itself") << 1 << "/zuke1.mdb" << 0 << false << "";
    QTest::newRow("on, the backup copy") << 1 << "/zuke1_bak.mdb" << 0 << false << "";
}

void AutoBackupTest::targets()
{
    QFETCH(int, autoBackup);
    QFETCH(QString, chosen);
    QFETCH(int, serial);
    QFETCH(bool, reachable);
    QFETCH(QString, file);
    PeiZhi s;
    s.intAutoBkup = quint8(autoBackup);
    s.strAutoBkup = chosen == QLatin1String("NOFOLDER") ? QStringLiteral("data.txt") : t_->folder() + chosen;
    const BackupTarget target = backupTarget(s, t_->path(), serial);
    QCOMPARE(target.reachable, reachable);
    if (reachable)
        QCOMPARE(QDir::cleanPath(target.path), QDir::cleanPath(t_->folder() + file));
}

void AutoBackupTest::rotatesOverSixFilesBesideTheDatabase()
{
    PeiZhiRec.intAutoBkup = 0;
    const QStringList expected = {"自动备份1.txt", "自动备份2.txt", "自动备份3.txt", "自动备份4.txt",
                                  "自动备份5.txt", "自动备份.txt",  "自动备份1.txt"};
    for (const QString& name : expected) {
        main_->setStatus(QString());
        AutoBackup();
        const QString file = QDir(t_->folder()).filePath(name);
        QVERIFY2(QFile::exists(file), qPrintable(name));
        QVERIFY(QFile::remove(file));
        QCOMPARE(main_->statusText(0), QStringLiteral("数据自动导出备份完毕"));
        QCOMPARE(QDir(t_->folder()).entryList({"*.txt"}), QStringList());
    }
}

void AutoBackupTest::chosenFileRotatesToo()
{
    QVERIFY(QDir(t_->folder()).mkdir(QStringLiteral("backup")));
    PeiZhiRec.intAutoBkup = 1;
    PeiZhiRec.strAutoBkup = t_->folder() + QStringLiteral("/backup/data.txt");
    AutoBackup();
    AutoBackup();
    QCOMPARE(QDir(t_->folder() + QStringLiteral("/backup")).entryList({"*.txt"}),
             (QStringList{"data1.txt", "data2.txt"}));
    QCOMPARE(QDir(t_->folder()).entryList({"*.txt"}), QStringList()); // nothing beside the database
}

void AutoBackupTest::unreachableFolderWritesNothing()
{
    PeiZhiRec.intAutoBkup = 1;
    PeiZhiRec.strAutoBkup = t_->folder() + QStringLiteral("/backup/data.txt");
    AutoBackup();
    QCOMPARE(main_->statusText(0), QStringLiteral("严重警告:自动备份路径不可存取，数据自动备份失败!"));
    QCOMPARE(BackupSerial, 1);
    QVERIFY(Prompt::shown().isEmpty()); // a status text, no message box
    // The next change tries again, with the serial moved on.
    QVERIFY(QDir(t_->folder()).mkdir(QStringLiteral("backup")));
    AutoBackup();
    QCOMPARE(QDir(t_->folder() + QStringLiteral("/backup")).entryList({"*.txt"}), QStringList{"data2.txt"});
}

// Whatever the settings say, the backup never lands on the database, its copies or its lock, also through
// a link or a numbered name; the warning is shown and the database stays as it was.
void AutoBackupTest::neverOntoTheDatabase_data()
{
    QTest::addColumn<QString>("link");   // a link made in the test folder, pointing at...
    QTest::addColumn<QString>("target"); // ...this file of the test folder
    QTest::addColumn<QString>("chosen"); // the backup path, relative to the test folder
    QTest::newRow("link to the database") << "db.txt"
                                          << "zuke1.mdb"
                                          << "/db.txt";
    QTest::newRow("link to the backup copy") << "bak.txt"
                                             << "zuke1_bak.mdb"
                                             << "/bak.txt";
    QTest::newRow("link to the temporary copy") << "tmp.txt"
                                                << "zuke1_tmp.mdb"
                                                << "/tmp.txt";
    QTest::newRow("link to the lock") << "lock.txt"
                                      << "zuke1.mdb.lock"
                                      << "/lock.txt";
    QTest::newRow("numbered name is a link to the database") << "data3.txt"
                                                             << "zuke1.mdb"
                                                             << "/data.txt";
    QTest::newRow("upper-case link to the database") << "DB.TXT"
                                                     << "zuke1.mdb"
                                                     << "/DB.TXT";
    QTest::newRow("a folder") << ""
                              << ""
                              << "/folder.txt";
}

void AutoBackupTest::neverOntoTheDatabase()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, chosen);
    const QDir folder(t_->folder());
    QVERIFY(folder.mkdir(QStringLiteral("folder.txt")));
    if (!link.isEmpty())
        QVERIFY(QFile::link(folder.filePath(target), folder.filePath(link)));
    main_.reset();
    const QByteArray before = readFile(t_->path());
    QVERIFY(MdbConn().open(t_->path(), TestDb::key()));
    main_ = std::make_unique<frmMain>(MdbConn());
    PeiZhiRec.intAutoBkup = 1;
    PeiZhiRec.strAutoBkup = t_->folder() + chosen;
    for (int i = 0; i < 6; ++i) {
        AutoBackup();
        QCOMPARE(main_->statusText(0), QStringLiteral("严重警告:自动备份路径不可存取，数据自动备份失败!"));
    }
    main_.reset();
    QCOMPARE(readFile(t_->path()), before);
    QVERIFY(!QFileInfo(folder.filePath(QStringLiteral("zuke1_bak.mdb"))).isFile());
    QVERIFY(!QFileInfo(folder.filePath(QStringLiteral("zuke1_tmp.mdb"))).isFile());
}

void AutoBackupTest::backupIsOwnerOnly()
{
    PeiZhiRec.intAutoBkup = 0;
    const mode_t mask = ::umask(022);
    AutoBackup();
    ::umask(mask);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(QDir(t_->folder()).filePath(QStringLiteral("自动备份1.txt"))).constData(), &st),
             0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

QTEST_MAIN(AutoBackupTest)
#include "tst_auto_backup.moc"
