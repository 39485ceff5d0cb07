/*
 * Runs the zukectl program as a separate process against throwaway databases, and checks its exit
 * code and the lines it prints. One test exports a filled database to a file and imports that file
 * into an empty database. A table-driven test covers five failing runs, and after each one checks
 * that the single room added beforehand is still the only row in fangjian. The local Run type
 * keeps only the exit code and output lines of a ZukectlRun, so each check compares plain values.
 */
#include "../support/test_db.h"
#include "core/peizhi.h"
#include "exchange_fixture.h"
#include "zukectl_run.h"

#include <QtTest>

using namespace zuke;
using namespace zuke::test;

class ZukectlExchangeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportAndImport();
    void failures_data();
    void failures();
};

namespace {

struct Run
{
    int code = -1;
    QStringList lines;
};

// Starts the binary whose path the build supplies as ZUKECTL with the given arguments, waits for
// its result, and copies out the exit code and the run's lines.
Run zukectl(const QStringList& args)
{
    const ZukectlRun r = runZukectl(QStringLiteral(ZUKECTL), args);
    return {r.code, r.lines()};
}

} // namespace

void ZukectlExchangeTest::exportAndImport()
{
    TestDb source;
    fillExchangeData(source.db());
    const QString file = source.folder() + QStringLiteral("/backup.txt");
    // Export takes the file before --db; the import below puts --db first, so both argument orders
    // are exercised.
    const Run out = zukectl({QStringLiteral("export"), file, QStringLiteral("--db"), source.path()});
    QCOMPARE(out.code, 0);
    // One progress line per section with its record count (1 settings record, 3 rooms, 3
    // tenancies, 8 fees), then the closing line; these counts must stay in step with what
    // fillExchangeData writes.
    QCOMPARE(out.lines, (QStringList{"数据导出中...[配置信息]:1", "数据导出中...[房间信息]:3",
                                     "数据导出中...[租赁信息]:3", "数据导出中...[交费信息]:8", "数据导出完毕"}));

    TestDb target;
    const Run in = zukectl({QStringLiteral("import"), QStringLiteral("--db"), target.path(), file});
    QCOMPARE(in.code, 0);
    QCOMPARE(in.lines, QStringList{QStringLiteral("数据导入成功!")});
    // Only the listing sizes are compared; the exact fee count is checked on the next line.
    QCOMPARE(linkedListing(target.db()).size(), linkedListing(source.db()).size());
    QCOMPARE(target.count(QStringLiteral("Fee")), qint64(8));
}

void ZukectlExchangeTest::failures_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("last");
    // The last column is the final printed line; an empty text expects no lines at all or an empty
    // last line, since QString compares null and empty as equal.
    QTest::newRow("export to a missing folder") << "export"
                                                << "folder" << 1 << "数据导出出错!";
    QTest::newRow("import of a malformed file") << "import"
                                                << "malformed" << 1 << "导入数据时遇到数据行[2]格式错误,导入失败!";
    QTest::newRow("import with a registered device") << "import"
                                                     << "device" << 1 << "里先注销掉此短信帐号后,再行导入!";
    QTest::newRow("no database") << "export"
                                 << "nodb" << 1 << "";
    QTest::newRow("no file named") << "import"
                                   << "usage" << 2 << "";
}

void ZukectlExchangeTest::failures()
{
    QFETCH(QString, command);
    QFETCH(QString, problem);
    QFETCH(int, code);
    QFETCH(QString, last);
    TestDb t;
    t.addRoom(QStringLiteral("101"));
    QString file = t.folder() + QStringLiteral("/x.txt");
    QString db = t.path();
    writeBytes(file, "[PeiZhi]\r\n\r\n");
    if (problem == QLatin1String("folder"))
        file = t.folder() + QStringLiteral("/gone/x.txt");
    // Stores a device account in the settings record, which import must refuse until that account
    // is removed.
    if (problem == QLatin1String("device")) {
        PeiZhi rec;
        QVERIFY(LoadPeiZhi(t.db(), rec));
        QVERIFY(SaveDxUser(t.db(), rec, "1", "Nokia", "COM3", "0"));
    }
    if (problem == QLatin1String("nodb"))
        db = t.folder() + QStringLiteral("/none.mdb");
    QStringList args{command, file, QStringLiteral("--db"), db};
    // Removes the file argument and leaves "import --db path", which is expected to end with exit
    // code 2 rather than 1.
    if (problem == QLatin1String("usage"))
        args.removeAt(1);
    const Run r = zukectl(args);
    QCOMPARE(r.code, code);
    QCOMPARE(r.lines.isEmpty() ? QString() : r.lines.last(), last);
    QCOMPARE(t.count(QStringLiteral("fangjian")), qint64(1));
}

QTEST_GUILESS_MAIN(ZukectlExchangeTest)
#include "tst_zukectl_exchange.moc"
