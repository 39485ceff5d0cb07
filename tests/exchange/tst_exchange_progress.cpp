// How far an export or import has come, as the progress dialogs and zukectl tell it.
#include "exchange/exchange_format.h"
#include "exchange/exchange_progress.h"
#include "test_db.h"

#include <QtTest>

using namespace zuke;
using namespace zuke::test;

using Counts = std::array<qint64, 3>;
Q_DECLARE_METATYPE(Counts)

class ExchangeProgressTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowCounts();
    void exportRowsDone_data();
    void exportRowsDone();
    void importText();
};

void ExchangeProgressTest::rowCounts()
{
    TestDb t;
    const qint64 room = t.addRoom(QStringLiteral("101"));
    t.addRoom(QStringLiteral("102"));
    const qint64 cz = t.addTenancy(room, true, QStringLiteral("张三"));
    for (int i = 0; i < 3; ++i)
        t.addFee(cz, QStringLiteral("房租"), 100);
    QCOMPARE(exportRowCounts(t.db()), (Counts{2, 1, 3}));
}

void ExchangeProgressTest::exportRowsDone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("done");
    // Of 5 rooms, 3 tenancies and 10 fee records.
    QTest::newRow("settings") << "数据导出中...[配置信息]:1" << qint64(0);
    QTest::newRow("rooms") << "数据导出中...[房间信息]:4" << qint64(4);
    QTest::newRow("tenancies after all rooms") << "数据导出中...[租赁信息]:2" << qint64(7);
    QTest::newRow("fees after rooms and tenancies") << "数据导出中...[交费信息]:10" << qint64(18);
    QTest::newRow("the backup's wording") << "数据自动导出备份中...[交费信息]:1" << qint64(9);
    QTest::newRow("done") << "数据导出完毕" << qint64(-1);
    QTest::newRow("failed") << "数据自动导出备份出错!" << qint64(-1);
}

void ExchangeProgressTest::exportRowsDone()
{
    QFETCH(QString, text);
    QFETCH(qint64, done);
    QCOMPARE(zuke::exportRowsDone(text, Counts{5, 3, 10}), done);
}

void ExchangeProgressTest::importText()
{
    // The hook is told before each line: lines 1-2 settings, 3-5 rooms (header and two rooms), 6... tenancies.
    ImportProgressText words;
    words.line(0, SectionNone);
    QCOMPARE(words.text(), QStringLiteral("数据导入中..."));
    words.line(1, SectionNone); // about to read "[PeiZhi]"
    QCOMPARE(words.text(), QStringLiteral("数据导入中..."));
    words.line(2, SectionPeiZhi);
    QCOMPARE(words.text(), QStringLiteral("数据导入中...[配置信息]:0"));
    words.line(3, SectionPeiZhi); // the settings line read, about to read "[fangjian]"
    QCOMPARE(words.text(), QStringLiteral("数据导入中...[配置信息]:1"));
    words.line(4, SectionFangJian);
    words.line(5, SectionFangJian);
    words.line(6, SectionFangJian);
    QCOMPARE(words.text(), QStringLiteral("数据导入中...[房间信息]:2"));
    words.line(7, SectionChuZu);
    QCOMPARE(words.text(), QStringLiteral("数据导入中...[租赁信息]:0"));
}

QTEST_MAIN(ExchangeProgressTest)
#include "tst_exchange_progress.moc"
