// The copy of the current data before every import: its folder and name, the rotation over ten copies, a copy
// that cannot be written refusing the import, and a wrong import undone by importing the copy.
#include "core/clock.h"
#include "core/peizhi.h"
#include "core/preferences.h"
#include "exchange/export_file.h"
#include "exchange/import_backup.h"
#include "exchange/import_flow.h"
#include "exchange_fixture.h"
#include "test_db.h"
#include "widgets/prompt.h"
#include "zukectl_run.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace zuke;
using zuke::test::TestDb;

namespace {

const QDateTime kNow(QDate(2026, 3, 8), QTime(14, 5, 9));
const QString kCopyName = QStringLiteral("导入前备份-20260308-140509.txt");

// Files stop growing past `bytes` for the guard's lifetime, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit tight = old_;
        tight.rlim_cur = bytes;
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    struct rlimit old_;
    void (*handler_)(int);
};

QStringList copiesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("导入前备份-*")}, QDir::Files, QDir::Name);
}

QString exportOf(TestDb& t, const QString& name)
{
    const QString path = QDir(t.folder()).filePath(name);
    if (!ExportToFile(t.db(), t.session().settings(), false, path, {}))
        return {};
    return path;
}

// An exchange file with the identities at the start of each room, tenancy and fee line set aside: a room line
// starts with its own, a tenancy line with its own and its room's, a fee line with its tenancy's.
QList<QByteArray> withoutIdentities(const QByteArray& file)
{
    QList<QByteArray> lines = file.split('\n');
    int leading = 0;
    for (QByteArray& line : lines) {
        if (line.startsWith('[')) {
            leading = line.startsWith("[fangjian]") ? 1
                      : line.startsWith("[ChuZu]")  ? 2
                      : line.startsWith("[Fee]")    ? 1
                                                    : 0;
            continue;
        }
        for (int i = 0; i < leading; ++i)
            line = line.mid(line.indexOf('\t') + 1);
    }
    return lines;
}

ImportRun importThroughTheWindow(TestDb& t, const QString& file)
{
    Prompt::setNextAnswer(QMessageBox::Yes);
    return ImportFromFile(nullptr, t.session(), file);
}

} // namespace

class ImportBackupTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void rotation_data();
    void rotation();
    void folder_data();
    void folder();
    void wrongImportUndoneByTheCopy();
    void sameSecondKeepsTheEarlierCopy();
    void copyThatCannotBeWrittenRefusesTheImport();
    void switchedOff();
    void zukectlCopiesFirst();
};

void ImportBackupTest::init()
{
    Prompt::setTesting(true);
    Prompt::clearShown();
    Clock::setNow(kNow);
}

void ImportBackupTest::cleanup()
{
    Clock::reset();
}

void ImportBackupTest::rotation_data()
{
    QTest::addColumn<int>("copies");          // copies already there, one a day from 2026-01-01
    QTest::addColumn<QStringList>("others");  // other files in the folder
    QTest::addColumn<int>("importing");       // the day of the copy being imported, 0: none
    QTest::addColumn<QStringList>("removed"); // days removed
    const QStringList none;
    QTest::newRow("fewer than ten") << 5 << none << 0 << QStringList{};
    QTest::newRow("ten") << 10 << none << 0 << QStringList{};
    QTest::newRow("eleven: the oldest goes") << 11 << none << 0 << QStringList{"01"};
    QTest::newRow("thirteen: the three oldest go") << 13 << none << 0 << QStringList{"01", "02", "03"};
    QTest::newRow("other names are never touched")
        << 10
        << QStringList{"导入前备份-说明.txt", "导入前备份-20250101-120000.txt.bak", "自动备份.txt",
                       "导入前备份-2025010-120000.txt"}
        << 0 << QStringList{};
    // The oldest copy is the one being imported: it stays and does not count.
    QTest::newRow("the file being imported stays") << 11 << none << 1 << QStringList{};
    QTest::newRow("the file being imported, twelve") << 12 << none << 1 << QStringList{"02"};
}

void ImportBackupTest::rotation()
{
    QFETCH(int, copies);
    QFETCH(QStringList, others);
    QFETCH(int, importing);
    QFETCH(QStringList, removed);
    QTemporaryDir dir;
    const auto nameOf = [](int day) { return importBackupName(QDateTime(QDate(2026, 1, day), QTime(12, 0))); };
    for (int day = 1; day <= copies; ++day)
        test::writeBytes(dir.filePath(nameOf(day)), "copy");
    for (const QString& other : others)
        test::writeBytes(dir.filePath(other), "other");

    const QStringList gone =
        pruneImportBackups(dir.path(), kImportBackupsKept, importing ? dir.filePath(nameOf(importing)) : QString());
    QStringList expected;
    for (const QString& day : removed)
        expected << dir.filePath(nameOf(day.toInt()));
    QCOMPARE(QSet<QString>(gone.begin(), gone.end()), QSet<QString>(expected.begin(), expected.end()));
    for (int day = 1; day <= copies; ++day)
        QCOMPARE(QFile::exists(dir.filePath(nameOf(day))), !expected.contains(dir.filePath(nameOf(day))));
    for (const QString& other : others)
        QVERIFY(QFile::exists(dir.filePath(other)));
}

void ImportBackupTest::folder_data()
{
    QTest::addColumn<bool>("autoBackup");
    QTest::addColumn<QString>("chosen"); // relative to a second folder; "missing/" for a folder not there
    QTest::addColumn<bool>("besideChosen");
    QTest::newRow("automatic backup to a chosen file") << true << "备份.txt" << true;
    QTest::newRow("automatic backup off") << false << "备份.txt" << false;
    QTest::newRow("automatic backup to the default file") << true << "" << false;
    QTest::newRow("chosen folder gone") << true << "missing/备份.txt" << false;
}

void ImportBackupTest::folder()
{
    QFETCH(bool, autoBackup);
    QFETCH(QString, chosen);
    QFETCH(bool, besideChosen);
    TestDb t;
    QTemporaryDir other;
    t.changeSettings([&](PeiZhi& p) {
        p.intAutoBkup = autoBackup ? 1 : 0;
        p.strAutoBkup = chosen.isEmpty() ? QString() : other.filePath(chosen);
    });
    const ImportBackup backup =
        backUpBeforeImport(t.db(), t.session().settings(), t.session().databasePath(), Clock::now());
    QVERIFY2(backup.ok, qPrintable(backup.text));
    const QString folder = besideChosen ? other.path() : t.folder();
    QCOMPARE(backup.path, QDir(folder).filePath(kCopyName));
    QCOMPARE(test::fileMode(backup.path), 0600u);
    QCOMPARE(copiesIn(besideChosen ? t.folder() : other.path()), QStringList{});
}

// A wrong file imported: the copy taken just before brings the data back exactly.
void ImportBackupTest::wrongImportUndoneByTheCopy()
{
    TestDb t;
    test::fillExchangeData(t.db());
    t.session().setSettings(test::exchangeSettings(t.db()));
    const QString before = exportOf(t, QStringLiteral("before.txt"));
    QVERIFY(!before.isEmpty());

    TestDb wrong;
    wrong.addRoom(QStringLiteral("别人的房间"));
    const QString wrongFile = exportOf(wrong, QStringLiteral("wrong.txt"));
    const ImportRun run = importThroughTheWindow(t, wrongFile);
    QVERIFY2(run.imported, qPrintable(run.text));
    const QString copy = QDir(t.folder()).filePath(kCopyName);
    QVERIFY2(run.text.endsWith(importBackupDoneText(copy)), qPrintable(run.text));
    QCOMPARE(t.count(QStringLiteral("fangjian")), 1);

    Clock::setNow(kNow.addSecs(60));
    const ImportRun back = importThroughTheWindow(t, copy);
    QVERIFY2(back.imported, qPrintable(back.text));
    const QString after = exportOf(t, QStringLiteral("after.txt"));
    // An import gives every row a new identity; apart from those the file is the same byte for byte, and every
    // tenancy and fee record still belongs where it did.
    QCOMPARE(withoutIdentities(test::readBytes(after)), withoutIdentities(test::readBytes(before)));
    // (A line break in a remark becomes blanks in any exchange file: the links are compared with the data
    // the file before the wrong import gives.)
    TestDb fromBefore;
    QVERIFY(ImportFromFile(fromBefore.db(), before).ok);
    QCOMPARE(test::linkedListing(t.db()), test::linkedListing(fromBefore.db()));
    // The second import copied the wrong data in turn.
    QCOMPARE(copiesIn(t.folder()).size(), 2);
}

void ImportBackupTest::sameSecondKeepsTheEarlierCopy()
{
    TestDb t;
    t.addRoom(QStringLiteral("101"));
    const QString file = exportOf(t, QStringLiteral("same.txt"));
    QVERIFY(importThroughTheWindow(t, file).imported);
    const QByteArray first = test::readBytes(QDir(t.folder()).filePath(kCopyName));
    t.addRoom(QStringLiteral("102"));
    QVERIFY(importThroughTheWindow(t, file).imported);
    QCOMPARE(test::readBytes(QDir(t.folder()).filePath(kCopyName)), first);
    QCOMPARE(copiesIn(t.folder()), (QStringList{kCopyName, importBackupName(kNow.addSecs(1))}));
}

// A full disk: the copy fails, the import is refused before anything is replaced, and no half copy stays.
void ImportBackupTest::copyThatCannotBeWrittenRefusesTheImport()
{
    TestDb t;
    test::fillExchangeData(t.db());
    const QStringList tables = test::tableDump(t.db());
    TestDb wrong;
    const QString wrongFile = exportOf(wrong, QStringLiteral("wrong.txt"));
    ImportRun run;
    {
        const FileSizeLimit full(64);
        run = importThroughTheWindow(t, wrongFile);
    }
    QVERIFY(!run.imported);
    QVERIFY2(run.text.contains(QStringLiteral("数据未导入")), qPrintable(run.text));
    QCOMPARE(test::tableDump(t.db()), tables);
    QCOMPARE(copiesIn(t.folder()), QStringList{});
}

void ImportBackupTest::switchedOff()
{
    TestDb t;
    Preferences p;
    p.backupBeforeImport = false;
    t.session().setPreferences(p);
    const QString file = exportOf(t, QStringLiteral("same.txt"));
    const ImportRun run = importThroughTheWindow(t, file);
    QVERIFY(run.imported);
    QVERIFY(!run.text.contains(QStringLiteral("备份")));
    QCOMPARE(copiesIn(t.folder()), QStringList{});
}

// zukectl import copies first and says where; on a full disk it refuses with the data untouched.
void ImportBackupTest::zukectlCopiesFirst()
{
    TestDb t;
    test::fillExchangeData(t.db());
    const QStringList tables = test::tableDump(t.db());
    TestDb wrong;
    const QString wrongFile = exportOf(wrong, QStringLiteral("wrong.txt"));
    t.db().close();

    // The shell ignores the signal of a file grown too large, and so does zukectl it runs.
    const auto full = test::runZukectl(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 0; exec \"$0\" import \"$1\" --db \"$2\""),
         QStringLiteral(ZUKECTL), wrongFile, t.path()});
    QCOMPARE(full.code, 1);
    QVERIFY2(full.out.contains(QStringLiteral("数据未导入")), qPrintable(full.out + full.err));
    QCOMPARE(copiesIn(t.folder()), QStringList{});
    {
        Database db;
        QVERIFY(db.open(t.path(), TestDb::key()));
        QCOMPARE(test::tableDump(db), tables);
    }

    const auto run = test::runZukectl(QStringLiteral(ZUKECTL),
                                      {QStringLiteral("import"), wrongFile, QStringLiteral("--db"), t.path()});
    QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
    const QStringList copies = copiesIn(t.folder());
    QCOMPARE(copies.size(), 1);
    QVERIFY2(run.out.contains(importBackupDoneText(QDir(t.folder()).filePath(copies.first()))), qPrintable(run.out));
    QCOMPARE(test::fileMode(QDir(t.folder()).filePath(copies.first())), 0600u);
}

QTEST_MAIN(ImportBackupTest)
#include "tst_import_backup.moc"
