// `zukectl receipt`: a fee record's receipt written as a PDF for scripts, and clear refusals.
#include "core/peizhi.h"
#include "fees/fee_store.h"
#include "test_db.h"
#include "zukectl_run.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

using namespace zuke;
using zuke::test::TestDb;

namespace {

// Runs the command at the path the ZUKECTL macro gives, with the arguments and extra environment
// entries; the result holds the exit code, standard output and standard error.
zuke::test::ZukectlRun zukectl(const QStringList& args, const QStringList& env = {})
{
    return zuke::test::runZukectl(QStringLiteral(ZUKECTL), args, env);
}

// Returns only the permission bits, such as 0600, or -1 when stat fails, for example because no
// file was written.
int fileMode(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Gets the PDF's text from pdftotext, keeping the layout and writing to standard output; it waits
// up to 60 seconds and returns an empty string if the process does not finish, so every later
// contains check then fails.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    return p.waitForFinished(60000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// Room 东-101 let to 王五, who paid three months' rent.
struct Fixture
{
    TestDb t;
    qint64 fee = -1;
    Fixture()
    {
        const qint64 cz = t.addTenancy(t.addRoom(QStringLiteral("东-101")), true, QStringLiteral("王五"));
        t.changeSettings([](PeiZhi& s) { s.strCompany = QStringLiteral("金橘子物业"); });
        // The command runs as a separate process that is given only the database path, so the
        // company name has to be saved in that database file.
        QVERIFY(SavePeiZhi(t.db(), t.session().settings()));
        FeeRecord r;
        r.czID1 = cz;
        r.feeType = QStringLiteral("房租");
        r.feeDate = QDate(2014, 9, 23);
        r.feeStart = QDate(2014, 9, 1);
        r.feeEnd = QDate(2014, 11, 30);
        r.feeMoney = 4500;
        r.feeUnits = 3;
        fee = AddFeeToMdb(t.db(), r);
    }
};

} // namespace

class ZukectlReceiptTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void written_data();
    void written();
    void refused_data();
    void refused();
};

void ZukectlReceiptTest::written_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QStringList>("texts"); // found in the PDF's text
    // Without options the receipt form is drawn; --a4 gives the full sheet, with the sentence
    // naming the tenant and total and the monthly price 1500/月.
    QTest::newRow("receipt form") << QStringList{} << QStringList{}
                                  << QStringList{"房号:东-101,合计:4500.0元。", "1.房租 区间:2014-09-01到2014-11-30",
                                                 "周期:月,周期数:3.00", "费用:4500元", "金橘子物业"};
    QTest::newRow("A4 sheet") << QStringList{"--a4"} << QStringList{}
                              << QStringList{"今收到东-101的承租人王五先生所付费用合计4500.0元,清单如下:", "1500/月",
                                             "金橘子物业"};
    // The day of printing reads Chinese whatever the system's language.
    const QDate today = QDate::currentDate();
    // Month and day carry no leading zero, since QString::arg takes the plain numbers.
    const QString chineseToday = QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day());
    QTest::newRow("LANG=C.UTF-8") << QStringList{} << QStringList{"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}
                                  << QStringList{chineseToday, "2014-09-01到2014-11-30"};
    QTest::newRow("English system") << QStringList{"--a4"} << QStringList{"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8"}
                                    << QStringList{chineseToday};
    // From cron or over ssh: no platform named and no display; the command draws offscreen by itself.
    QTest::newRow("no platform, no display")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=", "DISPLAY="} << QStringList{"房号:东-101,合计:4500.0元。"};
}

void ZukectlReceiptTest::written()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, env);
    QFETCH(QStringList, texts);
    Fixture f;
    // The file name is not ASCII, so the path has to reach the command and come back in its
    // message unchanged.
    const QString pdf = f.t.folder() + QStringLiteral("/收据.pdf");
    const auto run =
        zukectl(QStringList{"receipt", QString::number(f.fee), "--pdf", pdf, "--db", f.t.path()} + options, env);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // Standard output is exactly one line: "written " followed by the path as given.
    QCOMPARE(run.lines(), QStringList{QStringLiteral("written ") + pdf});
    QCOMPARE(run.err, QString()); // nothing for cron to mail
    // The PDF may be read and written by its owner only.
    QCOMPARE(fileMode(pdf), 0600);
    // The skip comes after the exit code, the output and the file mode have been checked, so those
    // checks still count without pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString text = pdfText(pdf);
    for (const QString& t : texts)
        QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" not in:\n") + text));
}

void ZukectlReceiptTest::refused_data()
{
    QTest::addColumn<QStringList>("args"); // {ID} stands for the fee's id, {PDF} for a file in the test's folder
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Failures while running exit with 1 and mistakes in the command line exit with 2, as the rows
    // below expect.
    QTest::newRow("unknown fee id") << QStringList{"receipt", "999", "--pdf", "{PDF}"} << 1
                                    << "zukectl: there is no fee record 999 in ";
    QTest::newRow("unwritable file") << QStringList{"receipt", "{ID}", "--pdf", "/nonexistent-folder/r.pdf"} << 1
                                     << "zukectl: cannot write /nonexistent-folder/r.pdf: ";
    QTest::newRow("no --pdf") << QStringList{"receipt", "{ID}"} << 2 << "zukectl: receipt needs --pdf FILE";
    QTest::newRow("--pdf without a file")
        << QStringList{"receipt", "{ID}", "--pdf"} << 2 << "zukectl: receipt needs a file name after --pdf or --db";
    QTest::newRow("id not a number") << QStringList{"receipt", "abc", "--pdf", "{PDF}"} << 2
                                     << "zukectl: receipt needs one fee record id (a whole number, feeID)";
    QTest::newRow("two ids") << QStringList{"receipt", "{ID}", "{ID}", "--pdf", "{PDF}"} << 2
                             << "zukectl: receipt needs one fee record id (a whole number, feeID)";
}

void ZukectlReceiptTest::refused()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    Fixture f;
    const QString pdf = f.t.folder() + QStringLiteral("/r.pdf");
    // The placeholders are filled in on each run, because the fee id and the test folder are known
    // only once the Fixture exists.
    args.replaceInStrings(QStringLiteral("{ID}"), QString::number(f.fee));
    args.replaceInStrings(QStringLiteral("{PDF}"), pdf);
    const auto run = zukectl(args + QStringList{"--db", f.t.path()});
    QCOMPARE(run.code, code);
    // Only the start of the message is compared, since it goes on with the database path or the
    // system's reason.
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // No refusal leaves a PDF behind, not even an empty one.
    QVERIFY(!QFileInfo::exists(pdf));
}

QTEST_GUILESS_MAIN(ZukectlReceiptTest)
#include "tst_zukectl_receipt.moc"
