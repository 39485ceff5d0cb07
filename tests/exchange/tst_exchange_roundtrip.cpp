/*
 * Checks that exporting a database to the exchange file and importing it back keeps the data, that
 * the file has the expected layout (CRLF lines, tab-separated fields, section headers, GB18030
 * text), and that status texts, failures, file replacement and permissions behave as expected.
 * Each test builds a TestDb, usually fills it with fillExchangeData, and exports with ExportToFile
 * to a path in the test folder. It then reads the bytes back, or imports them into a second TestDb
 * with ImportFromFile. statusesOf records what the status callback receives, and fileLines splits
 * a file at CRLF.
 */
#include "../support/test_db.h"
#include "exchange/export_file.h"
#include "exchange/import_file.h"
#include "exchange_fixture.h"

#include <QStringDecoder>
#include <QtTest>

#include <sys/stat.h>

using namespace zuke;
using namespace zuke::test;

class ExchangeRoundTripTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportImportExportIsIdentical();
    void importGivesNewIdentitiesAndKeepsLinks();
    void exportedLines();
    void emptyDatabaseIsFiveLines();
    void exportReplacesExistingFile();
    void progressTexts_data();
    void progressTexts();
    void progressTextsOnlyWhenShown_data();
    void progressTextsOnlyWhenShown();
    void unwritableFileFails();
    void failedExportKeepsTheOldFile();
    void exchangeFilesAreOwnerOnly();
    void companyThatLooksLikeADateIsText();
};

namespace {

// Collects every text the export hands to its callback, in the order given, and passes the
// export's own result out through ok when asked, so a test can check both.
QStringList statusesOf(Database& db, const PeiZhi& s, bool automatic, const QString& path, bool* ok = nullptr)
{
    QStringList statuses;
    const bool done = ExportToFile(db, s, automatic, path, [&](const QString& t) { statuses << t; });
    if (ok)
        *ok = done;
    return statuses;
}

QStringList fileLines(const QString& path)
{
    QString text = QString::fromUtf8(readBytes(path)); // the tests' exports hold nothing outside ASCII here
    // The final CRLF leaves an empty last element, so a five-line file yields six entries.
    return text.split(QStringLiteral("\r\n"));
}

} // namespace

void ExchangeRoundTripTest::exportImportExportIsIdentical()
{
    TestDb a;
    fillExchangeData(a.db());
    const PeiZhi settings = exchangeSettings(a.db());
    const QString first = a.folder() + QStringLiteral("/first.txt");
    QVERIFY(ExportToFile(a.db(), settings, false, first, {}));

    TestDb b;
    const ImportOutcome in = ImportFromFile(b.db(), first);
    QVERIFY2(in.ok, qPrintable(in.text));
    QCOMPARE(in.text, QStringLiteral("数据导入成功!"));
    QVERIFY(in.settingsRead);

    // The record built from the file and the row stored from it both export the same settings line.
    const QString second = b.folder() + QStringLiteral("/second.txt");
    // The settings record that the import returned must export the very same bytes as the source
    // database did.
    QVERIFY(ExportToFile(b.db(), in.settings, false, second, {}));
    QCOMPARE(readBytes(second), readBytes(first));
    // This reads back the settings row the import stored, so the check covers the database copy as
    // well as the in-memory record.
    PeiZhi stored;
    QVERIFY(LoadPeiZhi(b.db(), stored));
    const QString third = b.folder() + QStringLiteral("/third.txt");
    QVERIFY(ExportToFile(b.db(), stored, false, third, {}));
    QCOMPARE(readBytes(third), readBytes(first));
}

void ExchangeRoundTripTest::importGivesNewIdentitiesAndKeepsLinks()
{
    TestDb a;
    fillExchangeData(a.db());
    const QString path = a.folder() + QStringLiteral("/data.txt");
    QVERIFY(ExportToFile(a.db(), exchangeSettings(a.db()), false, path, {}));

    TestDb b;
    fillExchangeData(b.db()); // identities 1..3 are taken and will not come back
    const ImportOutcome in = ImportFromFile(b.db(), path);
    QVERIFY2(in.ok, qPrintable(in.text));
    Statement ids = b.db().prepare(QStringLiteral("SELECT min(fjID), (SELECT min(czID) FROM ChuZu) FROM fangjian"));
    QVERIFY(ids.next());
    // Both minimums are 4, so B's old rows with identities 1..3 are gone, and the new rows
    // continue past them rather than reusing them.
    QCOMPARE(ids.integer(0), qint64(4));
    QCOMPARE(ids.integer(1), qint64(4));
    // This is the file's 8 fees, not 16, so the import replaced B's own fees instead of adding to
    // them.
    QCOMPARE(b.count(QStringLiteral("Fee")), qint64(8));

    // Texts with tabs or line breaks come back with blanks in their place; everything else as it was.
    QStringList expected = linkedListing(a.db());
    // Each of these characters becomes one blank, so the expected rows keep their lengths.
    for (QString& row : expected) {
        row.replace(QLatin1Char('\t'), QLatin1Char(' '));
        row.replace(QLatin1Char('\r'), QLatin1Char(' '));
        row.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    QCOMPARE(linkedListing(b.db()), expected);
}

void ExchangeRoundTripTest::exportedLines()
{
    TestDb a;
    fillExchangeData(a.db());
    const QString path = a.folder() + QStringLiteral("/data.txt");
    QVERIFY(ExportToFile(a.db(), exchangeSettings(a.db()), false, path, {}));
    const QByteArray bytes = readBytes(path);
    QVERIFY(bytes.endsWith("\r\n"));
    // Every LF belongs to a CRLF pair; no bare LF is allowed.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QStringDecoder gb("GB18030");
    const QStringList lines = QString(gb.decode(bytes)).split(QStringLiteral("\r\n"));
    // The entries are the [PeiZhi] header, one settings line, [fangjian] and 3 rooms, [ChuZu] and
    // 3 tenancies, [Fee] and 8 fees, and the empty entry after the last CRLF: 20 in all.
    QCOMPARE(lines.size(), 1 + 1 + 1 + 3 + 1 + 3 + 1 + 8 + 1);

    // Entry 1 is the single settings line, which has 31 fields.
    const QStringList settings = lines.at(1).split(QLatin1Char('\t'));
    QCOMPARE(settings.size(), 31);
    QCOMPARE(settings.at(1), QStringLiteral("D:\\备份\\data.txt"));
    QCOMPARE(settings.at(2), QStringLiteral("0"));
    QCOMPARE(settings.at(13), QStringLiteral("0.1"));
    QCOMPARE(settings.at(26), QStringLiteral("-3"));
    QCOMPARE(settings.at(30), QStringLiteral("王记'房屋' 100%"));

    QCOMPARE(lines.at(3), QStringLiteral("1\t101\t25\t朝南 '阳台' 50% [A]"));
    QCOMPARE(lines.at(4), QStringLiteral("2\t102\t\t"));                // absent description: empty field
    QCOMPARE(lines.at(5), QStringLiteral("3\t201\t30.5\t顶楼 带阁楼")); // the tab became a blank

    // Entry 6 is [ChuZu], so entries 7 to 9 are the tenancies, each with 35 fields.
    const QStringList past = lines.at(7).split(QLatin1Char('\t'));
    QCOMPARE(past.size(), 35);
    QCOMPARE(past.mid(0, 4), (QStringList{"1", "1", "0", "李四"}));
    QCOMPARE(past.at(11), QStringLiteral("2013-9-1"));
    QCOMPARE(past.at(13), QStringLiteral("-200"));
    QCOMPARE(past.at(17), QStringLiteral("0.1"));
    QCOMPARE(past.at(20), QStringLiteral("123.5"));
    QCOMPARE(past.at(23), QStringLiteral("12.35"));
    // A very small value is written out in plain decimal, not in exponent form.
    QCOMPARE(past.at(26), QStringLiteral("0.0000001"));
    QCOMPARE(past.at(29), QString()); // absent remark
    const QStringList current = lines.at(8).split(QLatin1Char('\t'));
    QCOMPARE(current.size(), 35);
    QCOMPARE(current.at(29), QStringLiteral("押金已退一半  下月续租"));
    QCOMPARE(current.at(34), QString()); // absent reminder date

    // Fee lines name their tenancy, not their own identity.
    QCOMPARE(lines.at(11), QStringLiteral("2\t2014-9-23\t房租\t1500\t2014-9-23\t2014-10-22\t1\t0\t0\tFP-001"));
    QCOMPARE(lines.at(12), QStringLiteral("2\t2014-10-1 09:30:15\t水费\t23.5\t2014-9-23\t2014-10-22\t1\t0.1\t123.5\t"));
    // Entries 11 to 18 are the fee lines, and field 6 of each holds a decimal written as stored.
    QCOMPARE(lines.at(15).split(QLatin1Char('\t')).at(6), QStringLiteral("0.5"));
    QCOMPARE(lines.at(17), QStringLiteral("1\t2014-9-23\t房租\t1200\t2014-9-23\t2014-10-22\t1\t0\t0\t"));
}

void ExchangeRoundTripTest::emptyDatabaseIsFiveLines()
{
    TestDb a;
    const QString path = a.folder() + QStringLiteral("/empty.txt");
    PeiZhi unset; // device flags never set: one blank each
    QVERIFY(ExportToFile(a.db(), unset, false, path, {}));
    const QStringList lines = fileLines(path);
    QCOMPARE(lines.size(), 6); // five lines and the end of the last one
    QCOMPARE(lines.last(), QString());
    QCOMPARE(lines.at(0), QStringLiteral("[PeiZhi]"));
    QCOMPARE(lines.mid(2, 3), (QStringList{"[fangjian]", "[ChuZu]", "[Fee]"}));
    // In an empty database only the settings line carries values; the four section headers stand
    // alone.
    const QStringList settings = lines.at(1).split(QLatin1Char('\t'));
    QCOMPARE(settings.size(), 31);
    // Unset flags give a single blank, while the unset path in field 1 is an empty field and the
    // number in field 13 is 0.
    QCOMPARE(settings.at(2), QStringLiteral(" "));
    QCOMPARE(settings.at(5), QStringLiteral(" "));
    QCOMPARE(settings.at(1), QString());
    QCOMPARE(settings.at(13), QStringLiteral("0"));
}

void ExchangeRoundTripTest::exportReplacesExistingFile()
{
    TestDb a;
    const QString path = a.folder() + QStringLiteral("/old.txt");
    // The old file is far longer than a fresh export. Finding no 'x' afterwards shows the file was
    // replaced whole, not overwritten from the start with old bytes left at the end.
    writeBytes(path, QByteArray(100000, 'x'));
    QVERIFY(ExportToFile(a.db(), PeiZhi(), false, path, {}));
    QVERIFY(!readBytes(path).contains('x'));
    QCOMPARE(fileLines(path).size(), 6);
}

void ExchangeRoundTripTest::progressTexts_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("doing");
    QTest::addColumn<QString>("done");
    QTest::newRow("export") << false << "数据导出中..."
                            << "数据导出完毕";
    QTest::newRow("backup") << true << "数据自动导出备份中..."
                            << "数据自动导出备份完毕";
}

void ExchangeRoundTripTest::progressTexts()
{
    QFETCH(bool, automatic);
    QFETCH(QString, doing);
    QFETCH(QString, done);
    TestDb a;
    fillExchangeData(a.db());
    const QStringList statuses =
        statusesOf(a.db(), exchangeSettings(a.db()), automatic, a.folder() + QStringLiteral("/p.txt"));
    QCOMPARE(statuses.first(), doing + QStringLiteral("[配置信息]:1"));
    QVERIFY(statuses.contains(doing + QStringLiteral("[房间信息]:3")));
    QVERIFY(statuses.contains(doing + QStringLiteral("[租赁信息]:3")));
    QCOMPARE(statuses.at(statuses.size() - 2), doing + QStringLiteral("[交费信息]:8"));
    QCOMPARE(statuses.last(), done);
    // One text for the settings, one per row (3 rooms, 3 tenancies, 8 fees), and the closing text:
    // 16.
    QCOMPARE(statuses.size(), 1 + 3 + 3 + 8 + 1);
}

// A sink that shows progress only now and then gets texts only at those moments, each with the count of
// that moment; the file is the same.
void ExchangeRoundTripTest::progressTextsOnlyWhenShown_data()
{
    QTest::addColumn<int>("every");
    QTest::addColumn<QStringList>("expected");
    const QString doing = QStringLiteral("数据导出中...");
    QTest::newRow("never due") << 0 << QStringList{doing + "[配置信息]:1", "数据导出完毕"};
    // Rows in turn: rooms 1-3, tenancies 1-3, fees 1-8; due at every third row.
    QTest::newRow("every third row") << 3 << QStringList{doing + "[配置信息]:1", doing + "[房间信息]:3",
                                                         doing + "[租赁信息]:3", doing + "[交费信息]:3",
                                                         doing + "[交费信息]:6", "数据导出完毕"};
}

void ExchangeRoundTripTest::progressTextsOnlyWhenShown()
{
    QFETCH(int, every);
    QFETCH(QStringList, expected);
    TestDb a;
    fillExchangeData(a.db());
    QStringList statuses;
    int asked = 0;
    // The second callable counts its calls. With every = 3 it says yes on calls 3, 6, 9 and 12,
    // which are room 3, tenancy 3, fee 3 and fee 6. With 0 it never says yes, so only the settings
    // text and the closing text reach the sink.
    const StatusSink sink([&](const QString& t) { statuses << t; },
                          [&]() { return every > 0 && ++asked % every == 0; });
    const QString path = a.folder() + QStringLiteral("/p.txt");
    QVERIFY(ExportToFile(a.db(), exchangeSettings(a.db()), false, path, sink));
    QCOMPARE(statuses, expected);
    const QByteArray bytes = readBytes(path);
    // A second export with a sink that takes every text writes the same path again. Equal bytes
    // show that the sparse sink left the file unchanged.
    QVERIFY(statusesOf(a.db(), exchangeSettings(a.db()), false, path).size() == 1 + 3 + 3 + 8 + 1);
    QCOMPARE(readBytes(path), bytes);
}

void ExchangeRoundTripTest::unwritableFileFails()
{
    TestDb a;
    bool ok = true;
    const QStringList statuses =
        statusesOf(a.db(), PeiZhi(), true, a.folder() + QStringLiteral("/no such folder/x.txt"), &ok);
    QVERIFY(!ok);
    // The folder does not exist, so no progress text comes, only the error in the backup wording,
    // because automatic is true.
    QCOMPARE(statuses, QStringList{QStringLiteral("数据自动导出备份出错!")});
}

// A table that cannot be read half-way (a full disk acts the same): the file that was there stays whole and
// no temporary file is left beside it.
void ExchangeRoundTripTest::failedExportKeepsTheOldFile()
{
    TestDb a;
    fillExchangeData(a.db());
    const QString path = a.folder() + QStringLiteral("/backup.txt");
    writeBytes(path, "the previous backup\r\n");
    // Foreign keys are switched off so that Fee can be dropped. The export then fails at the fee
    // section, after it has written the earlier sections.
    QVERIFY(a.db().execute(QStringLiteral("PRAGMA foreign_keys = OFF; DROP TABLE Fee;")));
    bool ok = true;
    const QStringList statuses = statusesOf(a.db(), PeiZhi(), true, path, &ok);
    QVERIFY(!ok);
    QCOMPARE(statuses.last(), QStringLiteral("数据自动导出备份出错!"));
    QCOMPARE(readBytes(path), QByteArray("the previous backup\r\n"));
    // QDir::Hidden is included so that a dot-named leftover would also be listed; only the old
    // file and the database file may be there.
    QCOMPARE(QDir(a.folder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("backup.txt"), QStringLiteral("zuke1.mdb")}));
}

void ExchangeRoundTripTest::exchangeFilesAreOwnerOnly()
{
    TestDb a;
    fillExchangeData(a.db());
    const QString fresh = a.folder() + QStringLiteral("/fresh.txt");
    const QString old = a.folder() + QStringLiteral("/old.txt");
    writeBytes(old, "x");
    // The existing file starts readable by group and others, so the check below shows that
    // replacing it narrows its mode.
    QVERIFY(QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // With umask 022 a newly created file would normally be 0644. A result of 0600 shows that the
    // export sets the mode itself.
    const mode_t mask = ::umask(022);
    const bool ok = ExportToFile(a.db(), PeiZhi(), false, fresh, {}) && ExportToFile(a.db(), PeiZhi(), false, old, {});
    ::umask(mask);
    QVERIFY(ok);
    for (const QString& path : {fresh, old}) {
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Masking with 0777 drops the file-type bits and leaves only the permission bits.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }
}

// The company is free text: one that looks like a date is written as it is stored.
void ExchangeRoundTripTest::companyThatLooksLikeADateIsText()
{
    TestDb a;
    fillExchangeData(a.db());
    // Every tenancy gets a company string shaped like a date.
    QVERIFY(a.db().execute(QStringLiteral("UPDATE ChuZu SET czCompany = '2014-09-23'")));
    const QString path = a.folder() + QStringLiteral("/c.txt");
    // Settings a fresh database holds: a default record would hold a daily limit the import refuses.
    QVERIFY(ExportToFile(a.db(), a.session().settings(), false, path, {}));
    const QStringList lines = QString::fromUtf8(readBytes(path)).split(QStringLiteral("\r\n"));
    // The line after the [ChuZu] header is the first tenancy, and field 10 holds the company.
    const qsizetype first = lines.indexOf(QStringLiteral("[ChuZu]")) + 1;
    QCOMPARE(lines.at(first).split(QLatin1Char('\t')).at(10), QStringLiteral("2014-09-23"));
    TestDb b;
    QVERIFY(ImportFromFile(b.db(), path).ok);
    Statement st = b.db().prepare(QStringLiteral("SELECT count(*) FROM ChuZu WHERE czCompany = '2014-09-23'"));
    QVERIFY(st.next());
    // The number of matching rows equals A's tenancy count, so every imported tenancy kept the
    // string exactly as text.
    QCOMPARE(st.integer(0), a.count(QStringLiteral("ChuZu")));
}

// The round trip needs no widgets, so QTEST_GUILESS_MAIN is used.
QTEST_GUILESS_MAIN(ExchangeRoundTripTest)
#include "tst_exchange_roundtrip.moc"
