// The zuke.ini beside the database in use is the one read: a database named on the command line or with zukectl
// --db brings its own password, SMS ports, test number and our own settings; the default database keeps the data
// folder's.
#include "app/main_window.h"
#include "app/start_program.h"
#include "core/config.h"
#include "core/database.h"
#include "core/preferences.h"
#include "core/schema.h"
#include "core/session.h"
#include "user_data_folder.h"
#include "widgets/prompt.h"
#include "zukectl_run.h"

#include <QtTest>

using namespace zuke;
using zuke::test::UserDataFolder;

namespace {

// A zuke.ini with a password, the SMS values and one of our own settings that tells the files apart.
void writeIni(const QString& folder, const QString& password, const QString& number, const QString& port, int days)
{
    QVERIFY(QDir().mkpath(folder));
    const QString ini = QDir(folder).filePath(QStringLiteral("zuke.ini"));
    Preferences p;
    p.leaseEndDays = days;
    QVERIFY(writePreferences(ini, p));
    QVERIFY(rememberTestNumber(number, ini));
    QSettings s(ini, QSettings::IniFormat);
    s.setValue(QStringLiteral("database/password"), password);
    s.setValue(QStringLiteral("sms/ports"), QStringList{port});
}

} // namespace

class SettingsFollowDatabaseTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void iniBesideTheDatabase_data();
    void iniBesideTheDatabase();
};

void SettingsFollowDatabaseTest::init()
{
    Prompt::setTesting(true);
    Prompt::clearShown();
    // The password must come from a zuke.ini, not from the environment.
    qunsetenv("ZUKE_DB_PASSWORD");
}

void SettingsFollowDatabaseTest::iniBesideTheDatabase_data()
{
    QTest::addColumn<bool>("named");       // the database named on the command line, in a folder of its own
    QTest::addColumn<bool>("namedHasIni"); // that folder has a zuke.ini
    QTest::addColumn<QString>("key");      // what the database was made with
    QTest::addColumn<QString>("number");   // the test number, ports and lease days expected
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("days");
    QTest::newRow("default database: the data folder's") << false << true << "data-key"
                                                         << "13900000001"
                                                         << "ttyData" << 41;
    QTest::newRow("named database: its own") << true << true << "named-key"
                                             << "13900000002"
                                             << "ttyNamed" << 12;
    QTest::newRow("named database without one: defaults, not the data folder's") << true << false << "418306"
                                                                                 << ""
                                                                                 << "" << 30;
}

void SettingsFollowDatabaseTest::iniBesideTheDatabase()
{
    QFETCH(bool, named);
    QFETCH(bool, namedHasIni);
    QFETCH(QString, key);
    QFETCH(QString, number);
    QFETCH(QString, port);
    QFETCH(int, days);

    QTemporaryDir home;
    const UserDataFolder xdg(home.filePath(QStringLiteral("share")));
    const QString dataFolder = home.filePath(QStringLiteral("share/zuke"));
    const QString otherFolder = home.filePath(QStringLiteral("elsewhere"));
    writeIni(dataFolder, QStringLiteral("data-key"), QStringLiteral("13900000001"), QStringLiteral("ttyData"), 41);
    QVERIFY(QDir().mkpath(otherFolder));
    if (namedHasIni)
        writeIni(otherFolder, QStringLiteral("named-key"), QStringLiteral("13900000002"), QStringLiteral("ttyNamed"),
                 12);
    const QString path = named ? QDir(otherFolder).filePath(QStringLiteral("楼 2.mdb"))
                               : QDir(dataFolder).filePath(QStringLiteral("zuke1.mdb"));
    QString error;
    QVERIFY2(createDatabaseFile(path, key, &error), qPrintable(error));
    const QString ini = QFileInfo(path).absoluteDir().filePath(QStringLiteral("zuke.ini"));

    {
        Database conn;
        Session session(conn);
        QStringList args{QStringLiteral("zuke")};
        if (named)
            args << path;
        auto window = Main(session, args);
        QVERIFY2(window, qPrintable(Prompt::shown().join(QLatin1Char('\n'))));
        QCOMPARE(session.preferences().leaseEndDays, days);
        // The settings window's detection offers and probes what the session's file holds.
        QCOMPARE(session.preferencesPath(), ini);
        QCOMPARE(rememberedTestNumber(session.preferencesPath()), number);
        QCOMPARE(configuredSmsPorts(session.preferencesPath()), port.isEmpty() ? QStringList() : QStringList{port});
    }

    // zukectl opens the same database with the same file's password.
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("bin"))));
    const QString zukectl = home.filePath(QStringLiteral("bin/zukectl"));
    QVERIFY(QFile::copy(QStringLiteral(ZUKECTL), zukectl));
    QStringList args{QStringLiteral("export"), home.filePath(QStringLiteral("out.txt"))};
    if (named)
        args << QStringLiteral("--db") << path;
    const auto run =
        zuke::test::runZukectl(zukectl, args,
                               {QStringLiteral("ZUKE_DB_PASSWORD="),
                                QStringLiteral("XDG_DATA_HOME=") + home.filePath(QStringLiteral("share"))});
    QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
}

QTEST_MAIN(SettingsFollowDatabaseTest)
#include "tst_settings_follow_database.moc"
