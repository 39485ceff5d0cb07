#include "core/data_location.h"
#include "core/program_info.h"
#include "zukectl_run.h"

#include <QtTest>

#include <sys/stat.h>

using namespace zuke;

// The built programs themselves: where the build tree's zuke and zukectl keep their data, and what they
// answer before they need a display or a database.
class ProgramFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buildTreeProgramsShareTheirData();
    void versionWithoutDisplay_data();
    void versionWithoutDisplay();
    void installedZukectlInit();
};

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// zukectl is built into another folder than zuke; both keep their database beside zuke all the same.
void ProgramFilesTest::buildTreeProgramsShareTheirData()
{
    const QString zukeFolder = QFileInfo(QStringLiteral(ZUKE)).absolutePath();
    const QString zukectlFolder = QFileInfo(QStringLiteral(ZUKECTL)).absolutePath();
    const QString user = QDir::temp().filePath(QStringLiteral("nobody-s-data"));
    const DataLocation zuke = locateData(zukeFolder, user);
    const DataLocation zukectl = locateData(zukectlFolder, user);
    QVERIFY(!zuke.installed);
    QVERIFY(!zukectl.installed);
    QCOMPARE(zuke.folder, zukeFolder);
    QCOMPARE(zukectl.folder, zukeFolder);
}

void ProgramFilesTest::versionWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::newRow("zuke") << ZUKE << "zuke";
    QTest::newRow("zukectl") << ZUKECTL << "zukectl";
}

// A terminal without a display (ssh, a package check) still gets the version.
void ProgramFilesTest::versionWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, name);
    const auto run = test::runZukectl(
        program, {QStringLiteral("--version")},
        {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY=")});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, name + QLatin1Char(' ') + programVersion() + QLatin1Char('\n'));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+")).match(programVersion()).hasMatch());
}

// An installed zukectl (copied out of the build tree, so without the marker) makes the user's data folder and
// the database zuke opens without an argument, and refuses to make it twice.
void ProgramFilesTest::installedZukectlInit()
{
    QTemporaryDir home;
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("bin"))));
    const QString zukectl = home.filePath(QStringLiteral("bin/zukectl"));
    QVERIFY(QFile::copy(QStringLiteral(ZUKECTL), zukectl));
    const QStringList env{QStringLiteral("XDG_DATA_HOME=") + home.filePath(QStringLiteral("data")),
                          QStringLiteral("HOME=") + home.path()};
    const QString path = home.filePath(QStringLiteral("data/zuke/zuke1.mdb"));

    auto run = test::runZukectl(zukectl, {QStringLiteral("init")}, env);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("created ") + path + QLatin1Char('\n'));
    QCOMPARE(modeOf(home.filePath(QStringLiteral("data"))), mode_t(0700));
    QCOMPARE(modeOf(home.filePath(QStringLiteral("data/zuke"))), mode_t(0700));
    QCOMPARE(modeOf(path), mode_t(0600));
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("bin/zuke1.mdb"))));

    run = test::runZukectl(zukectl, {QStringLiteral("sms"), QStringLiteral("status")}, env);
    QCOMPARE(run.code, 0);
    QVERIFY(run.lines().contains(QStringLiteral("daily limit\t100")));

    const qint64 size = QFileInfo(path).size();
    run = test::runZukectl(zukectl, {QStringLiteral("init")}, env);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("already exists")), qPrintable(run.err));
    QCOMPARE(QFileInfo(path).size(), size);
    run = test::runZukectl(zukectl, {QStringLiteral("init-if-missing")}, env);
    QCOMPARE(run.code, 0);
}

QTEST_GUILESS_MAIN(ProgramFilesTest)
#include "tst_program_files.moc"
