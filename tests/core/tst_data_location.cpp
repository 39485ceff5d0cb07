/*
 * Tests where the programs keep their data and what an installed program sets up at its first
 * start. locateData chooses a folder beside the build-tree program when a marker file names one,
 * and otherwise the user's folder. userDataFolder follows XDG_DATA_HOME or HOME. makePrivateFolder
 * creates owner-only folders, and ensureDefaultDatabase creates the database only where nothing
 * lies yet. init gives each row a fresh temporary folder and saves the two environment variables
 * that cleanup puts back.
 */
#include "core/data_location.h"
#include "core/database.h"
#include "core/peizhi.h"
#include "test_db.h"

#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace zuke;
using zuke::test::TestDb;

// Where an installed program and one in its build tree keep their data, and the folder and database an
// installed program makes for itself at its first start.
class DataLocationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void rule_data();
    void rule();
    void userDataFolderFollowsXdg_data();
    void userDataFolderFollowsXdg();
    void privateFolders_data();
    void privateFolders();
    void privateFolderRefused_data();
    void privateFolderRefused();
    void firstStartMakesDatabase();
    void existingFileNeverReplaced_data();
    void existingFileNeverReplaced();
    void firstStartFailureSaysWhy();

private:
    // A fresh folder for every row.
    std::unique_ptr<QTemporaryDir> tmp_;
    // Every path in the tests is built under this temporary folder.
    QDir dir_;
    // HOME and XDG_DATA_HOME as they were before the row; some rows change them.
    QByteArray savedXdg_;
    QByteArray savedHome_;
};

namespace {

// Gives the permission bits of the path itself, not of a link's target. Returns 0 when the path
// cannot be read, so mode comparisons fail instead of reading garbage.
mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Unreadable or missing files read as "<missing>", which the dangling-link row expects to stay
// unchanged.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

void DataLocationTest::init()
{
    tmp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp_->isValid());
    dir_ = QDir(tmp_->path());
    savedXdg_ = qgetenv("XDG_DATA_HOME");
    savedHome_ = qgetenv("HOME");
}

void DataLocationTest::cleanup()
{
    qputenv("XDG_DATA_HOME", savedXdg_);
    qputenv("HOME", savedHome_);
}

void DataLocationTest::rule_data()
{
    QTest::addColumn<QString>("marker"); // the marker file's content; "<none>": no marker, "<folder>": a folder
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("folder"); // relative to the temporary folder
    QTest::newRow("no marker: installed") << "<none>" << true << "home/.local/share/zuke";
    QTest::newRow("a folder of the marker's name is no marker") << "<folder>" << true << "home/.local/share/zuke";
    // A marker without a data key, or with an empty one, means the program's own folder.
    QTest::newRow("marker naming no folder: beside the program") << "; built here\n" << false << "build/tools";
    QTest::newRow("marker with an empty folder") << "[General]\ndata=\n" << false << "build/tools";
    // A relative folder resolves against the marker's folder: build/tools/../src becomes
    // build/src. "@" stands for the temporary folder in the absolute rows, and a trailing
    // separator is dropped.
    QTest::newRow("folder relative to the marker") << "[General]\ndata=../src\n" << false << "build/src";
    QTest::newRow("absolute folder") << "[General]\ndata=@/build/src/\n" << false << "build/src";
    QTest::newRow("a folder with spaces and Chinese") << "[General]\ndata=@/我的 房子\n" << false << "我的 房子";
}

// The marker beside the program decides; an installation never carries it, so whatever prefix the programs are
// installed to, they use the user's folder.
void DataLocationTest::rule()
{
    QFETCH(QString, marker);
    QFETCH(bool, installed);
    QFETCH(QString, folder);
    const QString program = dir_.filePath(QStringLiteral("build/tools"));
    QVERIFY(QDir().mkpath(program));
    const QString markerPath = QDir(program).filePath(buildTreeMarkerName());
    if (marker == QLatin1String("<folder>"))
        QVERIFY(QDir().mkpath(markerPath));
    else if (marker != QLatin1String("<none>"))
        writeFile(markerPath, marker.replace(QLatin1Char('@'), dir_.path()).toUtf8());

    // The second argument is the folder to use when the program counts as installed.
    const DataLocation at = locateData(program, dir_.filePath(QStringLiteral("home/.local/share/zuke")));
    QCOMPARE(at.installed, installed);
    QCOMPARE(at.folder, dir_.filePath(folder));
}

void DataLocationTest::userDataFolderFollowsXdg_data()
{
    QTest::addColumn<QString>("xdg"); // relative to the temporary folder; empty: unset
    QTest::addColumn<QString>("folder");
    QTest::newRow("XDG_DATA_HOME") << "data"
                                   << "data/zuke";
    QTest::newRow("unset: ~/.local/share") << ""
                                           << "home/.local/share/zuke";
}

void DataLocationTest::userDataFolderFollowsXdg()
{
    QFETCH(QString, xdg);
    QFETCH(QString, folder);
    // HOME points inside the temporary folder, so the unset row resolves to home/.local/share/zuke
    // there.
    qputenv("HOME", QFile::encodeName(dir_.filePath(QStringLiteral("home"))));
    if (xdg.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath(xdg)));
    QCOMPARE(userDataFolder(), dir_.filePath(folder));
}

void DataLocationTest::privateFolders_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("folder");
    // The masks are octal umasks. 000 would otherwise leave new folders writable by everyone.
    QTest::newRow("one missing folder") << 022 << "share/zuke";
    QTest::newRow("missing parents too, open umask") << 000 << "home/.local/share/zuke";
    QTest::newRow("trailing separator") << 022 << "share/zuke/";
}

// Every folder made is the owner's alone, whatever the umask: the database in it holds tenants' names and
// phone numbers. Folders that were there keep their mode.
void DataLocationTest::privateFolders()
{
    QFETCH(int, mask);
    QFETCH(QString, folder);
    // The temporary folder is set to 0705 first so the test can check afterwards that an existing
    // folder keeps its mode.
    QVERIFY(QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther));
    // The umask is process-wide, so it is restored right after the call, before any check can
    // return early.
    const mode_t old = ::umask(mode_t(mask));
    QString error;
    const bool made = makePrivateFolder(dir_.filePath(folder), &error);
    ::umask(old);
    QVERIFY2(made, qPrintable(error));
    QCOMPARE(modeOf(dir_.path()), mode_t(0705));
    // Walks from the made folder up to the temporary folder, checking each level made by the call;
    // cleanPath removes the trailing separator of the third row.
    for (QString f = QDir::cleanPath(dir_.filePath(folder)); f != dir_.path(); f = QFileInfo(f).path())
        QCOMPARE(modeOf(f), mode_t(0700));
    // A second call finds it there and changes nothing.
    QVERIFY(QFile::setPermissions(dir_.filePath(folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                             QFileDevice::ExeGroup));
    // Setting the folder to 0750 and calling again shows that a folder already there is left as it
    // is.
    QVERIFY(makePrivateFolder(dir_.filePath(folder), &error));
    QCOMPARE(modeOf(dir_.filePath(folder)), mode_t(0750));
}

// A file where the folder should be, or at a level above it. The error must name that path and the
// file must stay as written.
void DataLocationTest::privateFolderRefused_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("named"); // the path the error names
    QTest::newRow("the folder is a file") << "file"
                                          << "file";
    QTest::newRow("below a file") << "file/zuke"
                                  << "file/zuke";
}

void DataLocationTest::privateFolderRefused()
{
    QFETCH(QString, folder);
    QFETCH(QString, named);
    writeFile(dir_.filePath(QStringLiteral("file")), "not a folder");
    QString error;
    QVERIFY(!makePrivateFolder(dir_.filePath(folder), &error));
    QVERIFY2(error.contains(dir_.filePath(named)), qPrintable(error));
    QCOMPARE(bytesOf(dir_.filePath(QStringLiteral("file"))), QByteArray("not a folder"));
}

// The first start of an installed program: a private folder and a database like `zukectl init` makes, with
// its tables and settings row, that opens with the key.
void DataLocationTest::firstStartMakesDatabase()
{
    // Both "share" and "share/zuke" are missing here, so the call must create them too.
    const QString path = dir_.filePath(QStringLiteral("share/zuke/zuke1.mdb"));
    // Under umask 022, default creation would give 0755 folders and a 0644 file; the expected
    // modes are 0700 and 0600 regardless.
    const mode_t old = ::umask(022);
    QString error;
    const DefaultDatabase made = ensureDefaultDatabase(path, TestDb::key(), &error);
    ::umask(old);
    QVERIFY2(made == DefaultDatabase::Created, qPrintable(error));
    QCOMPARE(modeOf(dir_.filePath(QStringLiteral("share"))), mode_t(0700));
    QCOMPARE(modeOf(dir_.filePath(QStringLiteral("share/zuke"))), mode_t(0700));
    QCOMPARE(modeOf(path), mode_t(0600));
    Database db;
    QVERIFY(db.open(path, TestDb::key()));
    PeiZhi settings;
    QVERIFY(LoadPeiZhi(db, settings));
    // The settings row is written with its starting value of 100 in DxDayLim.
    QCOMPARE(int(settings.DxDayLim), 100);
    db.close();
    // Opening with any other key is refused.
    QVERIFY(!db.open(path, QStringLiteral("another key")));
}

void DataLocationTest::existingFileNeverReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a database") << "database";
    QTest::newRow("a file that is no database") << "foreign";
    QTest::newRow("a link to a missing file") << "dangling link";
}

// Whatever lies at the path is the landlord's: it is never replaced by an empty database.
void DataLocationTest::existingFileNeverReplaced()
{
    QFETCH(QString, kind);
    const QString path = dir_.filePath(QStringLiteral("zuke1.mdb"));
    QByteArray before;
    // A real database holding one room, closed before copying so the copy is complete.
    if (kind == QLatin1String("database")) {
        TestDb t;
        QVERIFY(t.addRoom(QStringLiteral("101")) > 0);
        t.db().close();
        QVERIFY(QFile::copy(t.path(), path));
        before = bytesOf(path);
    } else if (kind == QLatin1String("foreign")) {
        before = "a letter, not a database";
        writeFile(path, before);
    } else {
        // A link to a file in a "moved" folder that does not exist. The call reports Present and
        // must neither follow the link nor create the folder.
        QVERIFY(QFile::link(dir_.filePath(QStringLiteral("moved/zuke1.mdb")), path));
        before = "<missing>";
    }
    QString error;
    QCOMPARE(ensureDefaultDatabase(path, TestDb::key(), &error), DefaultDatabase::Present);
    QCOMPARE(bytesOf(path), before);
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("moved"))));
}

void DataLocationTest::firstStartFailureSaysWhy()
{
    // A plain file named "share" blocks the folder. The call must report Failed with an error
    // naming it and leave no database behind.
    writeFile(dir_.filePath(QStringLiteral("share")), "a file where the folder belongs");
    const QString path = dir_.filePath(QStringLiteral("share/zuke/zuke1.mdb"));
    QString error;
    QCOMPARE(ensureDefaultDatabase(path, TestDb::key(), &error), DefaultDatabase::Failed);
    QVERIFY2(error.contains(dir_.filePath(QStringLiteral("share"))), qPrintable(error));
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(DataLocationTest)
#include "tst_data_location.moc"
