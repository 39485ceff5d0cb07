/*
 * Tests backupTarget and AutoBackup. The cases are where a backup goes for each setting and
 * serial, how the names rotate over six files, and that an unreachable path, or one that resolves
 * to the database or its copies, writes nothing and shows a warning status. Further cases check
 * that the file is owner-only and that a long export shows a progress window. init builds a fresh
 * TestDb and AutoBackup for every test and keeps the last statusText in status_, which the tests
 * read through status(). cleanup destroys the backup before the database whose session it was
 * built on.
 */
#include "core/peizhi.h"
#include "exchange/auto_backup.h"
#include "exchange/backup_rotation.h"
#include "progress_watch.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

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
    void longBackupShowsProgress();

private:
    // The last status text the backup gave.
    QString status() const { return status_; }

    // Recreated in init for every test, so the session's backup counter and the folder start new.
    std::unique_ptr<TestDb> t_;
    // Built on t_'s session, so cleanup resets it before t_.
    std::unique_ptr<AutoBackup> backup_;
    // Overwritten by each statusText signal. Tests clear it before a run so an old message cannot
    // pass for a new one.
    QString status_;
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
    resetTestState();
    t_ = std::make_unique<TestDb>(); // a new run of the program: its backup counter starts at 0
    backup_ = std::make_unique<AutoBackup>(t_->session());
    status_.clear();
    // The lambda keeps only the latest text, so a test sees what the last run reported.
    connect(backup_.get(), &AutoBackup::statusText, this, [this](const QString& text) { status_ = text; });
    t_->addRoom(QStringLiteral("101"));
}

void AutoBackupTest::cleanup()
{
    backup_.reset();
    t_.reset();
}

// Rows map setting, stored path and serial to the expected file. Switched off, the file sits
// beside the database as 自动备份 plus the serial, with no number for 0. Switched on, the serial goes
// before the extension of the stored path, trimmed of blanks, so /data.txt with serial 5 gives
// /data5.txt. A path without a folder, in a missing folder, without a .txt extension of any case,
// or naming the database or its backup copy, is unreachable.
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
    QTest::newRow("on, none stored: beside the database") << 1 << "NONE" << 2 << true << "/自动备份2.txt";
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
    // Two chosen values are handled apart: NOFOLDER stores a bare 'data.txt' and NONE stores an
    // empty path. Every other value is appended to the test folder.
    s.strAutoBkup = chosen == QLatin1String("NOFOLDER") ? QStringLiteral("data.txt")
                    : chosen == QLatin1String("NONE")   ? QString()
                                                        : t_->folder() + chosen;
    const BackupTarget target = backupTarget(s, t_->path(), serial);
    QCOMPARE(target.reachable, reachable);
    // cleanPath on both sides ignores doubled separators, so only the resolved locations are
    // compared.
    if (reachable)
        QCOMPARE(QDir::cleanPath(target.path), QDir::cleanPath(t_->folder() + file));
}

// With backup off, each notifyChanged writes the next of six names beside the database: serials 1
// to 5, then the unnumbered name for 0, then 1 again. The counter therefore steps first and wraps
// after six runs.
void AutoBackupTest::rotatesOverSixFilesBesideTheDatabase()
{
    t_->changeSettings([](PeiZhi& s) { s.intAutoBkup = 0; });
    const QStringList expected = {"自动备份1.txt", "自动备份2.txt", "自动备份3.txt", "自动备份4.txt",
                                  "自动备份5.txt", "自动备份.txt",  "自动备份1.txt"};
    for (const QString& name : expected) {
        status_.clear();
        t_->session().notifyChanged(); // the backup runs on every reported change
        const QString file = QDir(t_->folder()).filePath(name);
        QVERIFY2(QFile::exists(file), qPrintable(name));
        // Each file is removed once checked, so the empty listing below proves the run wrote
        // exactly one .txt file.
        QVERIFY(QFile::remove(file));
        QCOMPARE(status(), QStringLiteral("数据自动导出备份完毕"));
        QCOMPARE(QDir(t_->folder()).entryList({"*.txt"}), QStringList());
    }
}

// A chosen file rotates with the same counter, so two runs give data1.txt and data2.txt in the
// chosen folder and nothing beside the database.
void AutoBackupTest::chosenFileRotatesToo()
{
    QVERIFY(QDir(t_->folder()).mkdir(QStringLiteral("backup")));
    const QString chosen = t_->folder() + QStringLiteral("/backup/data.txt");
    t_->changeSettings([&](PeiZhi& s) {
        s.intAutoBkup = 1;
        s.strAutoBkup = chosen;
    });
    backup_->run();
    backup_->run();
    QCOMPARE(QDir(t_->folder() + QStringLiteral("/backup")).entryList({"*.txt"}),
             (QStringList{"data1.txt", "data2.txt"}));
    QCOMPARE(QDir(t_->folder()).entryList({"*.txt"}), QStringList()); // nothing beside the database
}

// A run into a folder that does not exist still moves the session's backup counter to 1 and
// reports only through the status text.
void AutoBackupTest::unreachableFolderWritesNothing()
{
    const QString chosen = t_->folder() + QStringLiteral("/backup/data.txt");
    t_->changeSettings([&](PeiZhi& s) {
        s.intAutoBkup = 1;
        s.strAutoBkup = chosen;
    });
    backup_->run();
    QCOMPARE(status(), QStringLiteral("严重警告:自动备份路径不可存取，数据自动备份失败!"));
    QCOMPARE(t_->session().backupCounter(), 1);
    QVERIFY(Prompt::shown().isEmpty()); // a status text, no message box
    // The next change tries again, with the serial moved on.
    QVERIFY(QDir(t_->folder()).mkdir(QStringLiteral("backup")));
    backup_->run();
    QCOMPARE(QDir(t_->folder() + QStringLiteral("/backup")).entryList({"*.txt"}), QStringList{"data2.txt"});
}

// Whatever the settings say, the backup never lands on the database or its copies, also through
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
    QTest::newRow("numbered name is a link to the database") << "data3.txt"
                                                             << "zuke1.mdb"
                                                             << "/data.txt";
    QTest::newRow("upper-case link to the database") << "DB.TXT"
                                                     << "zuke1.mdb"
                                                     << "/DB.TXT";
    // No link in this row: the chosen path is itself the directory folder.txt.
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
    // folder.txt is made in every row but is the chosen path only in the last one.
    QVERIFY(folder.mkdir(QStringLiteral("folder.txt")));
    if (!link.isEmpty())
        QVERIFY(QFile::link(folder.filePath(target), folder.filePath(link)));
    // The database bytes are read first so that any write through a link would show as a change.
    const QByteArray before = readFile(t_->path());
    t_->changeSettings([&](PeiZhi& s) {
        s.intAutoBkup = 1;
        s.strAutoBkup = t_->folder() + chosen;
    });
    // Six runs cover every serial of the rotation, 1 to 5 and the unnumbered 0, and each one must
    // be refused.
    for (int i = 0; i < 6; ++i) {
        status_.clear();
        backup_->run();
        QCOMPARE(status(), QStringLiteral("严重警告:自动备份路径不可存取，数据自动备份失败!"));
    }
    QCOMPARE(readFile(t_->path()), before);
    // Neither the backup copy nor the temporary copy of the database may appear as a side effect.
    QVERIFY(!QFileInfo(folder.filePath(QStringLiteral("zuke1_bak.mdb"))).isFile());
    QVERIFY(!QFileInfo(folder.filePath(QStringLiteral("zuke1_tmp.mdb"))).isFile());
}

void AutoBackupTest::backupIsOwnerOnly()
{
    t_->changeSettings([](PeiZhi& s) { s.intAutoBkup = 0; });
    // Under umask 022 a plain new file would get 0644, so the expected 0600 shows the backup sets
    // its own permissions. The old mask is restored right after the run.
    const mode_t mask = ::umask(022);
    backup_->run();
    ::umask(mask);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(QDir(t_->folder()).filePath(QStringLiteral("自动备份1.txt"))).constData(), &st),
             0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

// 300 new tenancies make the export long enough to watch, and a delay of 0 lets the progress
// window, parented to window, appear at once.
void AutoBackupTest::longBackupShowsProgress()
{
    t_->changeSettings([](PeiZhi& s) { s.intAutoBkup = 0; });
    t_->db().begin();
    for (int i = 0; i < 300; ++i)
        t_->addTenancy(t_->addRoom(QString::number(2000 + i)), true, QStringLiteral("租户"));
    t_->db().commit();
    QWidget window;
    window.show();
    backup_->setProgressWidget(&window);
    backup_->setProgressDelay(0);
    ProgressWatch watch;
    t_->session().notifyChanged();

    // The watch was created before the change was reported, so it sees the window appear. It
    // checks the title, a text starting with the given prefix, and that no way out is offered.
    watch.verifyShownWithoutWayOut(QStringLiteral("数据自动备份"), QStringLiteral("数据自动导出备份中...["));
    // A failure recorded inside the watch does not leave this function, so it returns here before
    // the later checks run.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(status(), QStringLiteral("数据自动导出备份完毕"));
    // The backup is counted in CRLF-ended lines: 301 rooms are the 300 new ones plus the room from
    // init, and 300 are the new tenancies.
    QCOMPARE(readFile(QDir(t_->folder()).filePath(QStringLiteral("自动备份1.txt"))).count("\r\n"),
             1 + 1 + 1 + 301 + 1 + 300 + 1);
}

QTEST_MAIN(AutoBackupTest)
#include "tst_auto_backup.moc"
