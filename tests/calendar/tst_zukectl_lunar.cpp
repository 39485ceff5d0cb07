// `zukectl lunar`: one tab-separated line per day, and a clear refusal outside the tables.
#include <QProcess>
#include <QtTest>

// Runs the built zukectl as a child process and checks its exit code, standard output and standard
// error.
class ZukectlLunarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
    void refused_data();
    void refused();
};

namespace {

struct Run
{
    // Stays -1 when the process does not finish in time, so the exit-code comparisons fail.
    int code = -1;
    QString out;
    QString err;
};

// Prepends the "lunar" subcommand to args and waits up to 60 seconds. On timeout it returns an
// empty Run with code -1; otherwise both streams are decoded from UTF-8.
Run zukectl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(ZUKECTL_PATH), QStringList{QStringLiteral("lunar")} + args);
    Run run;
    if (!p.waitForFinished(60000))
        return run;
    run.code = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

} // namespace

// Each day gives one line of tab-separated fields: the ISO date, lunar text, day name, term and
// month start. The last field holds the festivals, each followed by '|'. One argument means a
// single day, and two mean an inclusive range.
void ZukectlLunarTest::lines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    QTest::newRow("two festivals") << QStringList{"2010-02-14"}
                                   << QStringLiteral(
                                          "2010-02-14\t农历2010年(虎) 01月01日\t初一\t\t1月大\t春节|情人节|\n");
    QTest::newRow("range, inclusive") << QStringList{"2014-10-23", "2014-10-24"}
                                      << QStringLiteral("2014-10-23\t农历2014年(马) 09月30日\t三十\t霜降\t\t\n"
                                                        "2014-10-24\t农历2014年(马)闰09月01日\t初一\t\t闰9月小\t\n");
    QTest::newRow("first and last day") << QStringList{"1901-02-19", "1901-02-19"}
                                        << QStringLiteral(
                                               "1901-02-19\t农历1901年(牛) 01月01日\t初一\t雨水\t1月小\t春节|\n");
}

void ZukectlLunarTest::lines()
{
    QFETCH(QStringList, args);
    const Run run = zukectl(args);
    QCOMPARE(run.code, 0);
    QTEST(run.out, "out");
}

// A range that is only partly outside the tables is refused as a whole, as are an impossible day,
// a reversed range and no date. Each must give exit code 2, empty output and a message on standard
// error.
void ZukectlLunarTest::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("before the tables") << QStringList{"1901-02-18"};
    QTest::newRow("after the tables") << QStringList{"2100-12-31", "2101-01-01"};
    QTest::newRow("not a date") << QStringList{"2014-02-30"};
    QTest::newRow("backwards") << QStringList{"2014-09-02", "2014-09-01"};
    QTest::newRow("no date") << QStringList{};
}

void ZukectlLunarTest::refused()
{
    QFETCH(QStringList, args);
    const Run run = zukectl(args);
    QCOMPARE(run.code, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

QTEST_GUILESS_MAIN(ZukectlLunarTest)
#include "tst_zukectl_lunar.moc"
