/*
 * Qt tests for ImportFromFile, which reads an exchange text file into the database and reports an
 * ImportOutcome. Most files are built from validLines (a settings section, two rooms, one tenancy
 * and two fees, in that order), with one line or field changed. They are written GB18030-encoded
 * into a TestDb folder, or as raw bytes, then imported. Refusal tests snapshot every table with
 * tableDump first, then require the same dump afterwards and no open transaction, so a failed
 * import must change nothing. Accepting tests run one SQL query through single and compare its
 * text. Further tests inject write faults with a scoped SystemFault and watch the progress
 * callback.
 */
#include "../support/test_db.h"
#include "exchange/import_file.h"
#include "exchange_fixture.h"
#include "system_faults.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

#include <cerrno>
#include <limits>
#include <sys/stat.h>

using namespace zuke;
using namespace zuke::test;

class ExchangeImportTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void malformedFileChangesNothing_data();
    void malformedFileChangesNothing();
    void acceptedFiles_data();
    void acceptedFiles();
    void windowsOriginal_data();
    void windowsOriginal();
    void numbersThatDoNotFit_data();
    void numbersThatDoNotFit();
    void largestValuesAreKept();
    void progressWhileOldDataGoes();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void failedSavingNamesItsCause_data();
    void failedSavingNamesItsCause();
};

namespace {

// One settings data line of 31 tab-separated fields; the adjacent literals join inside "0.8",
// which is still field 18. The tests use field 2 as the backup path, 7 as DxTail, 8 as the daily
// limit, 14 as the water rate, and 27 and 28 as the two reminder day counts.
const QString kSettings = QStringLiteral("0\t\t0\t\t\t0\t签名\t100\t08:00\t0\t3\t月\t1\t2.5\t0\t月\t1\t0."
                                         "8\t0\t月\t0\t0\t月\t0\t月\t0\t-3\t3\t模板\t0\t公司");

// Builds a 35-field tenancy line: field 1 is its identity, 2 the room identity, 4 the name the
// queries look up, 12 the start date, 14 the deposit, 15 the rent, and 18, 21, 24 and 27 readings;
// d fills the other dates.
QString tenancyLine(const QString& id, const QString& room, const QString& start = QStringLiteral("2014-9-23"))
{
    const QString d = QStringLiteral("2014-10-22");
    return QStringList{id,   room, "1",   "张三",      "先生",     "13800138000", "",         "",        "",
                       "",   "",   start, "2015-9-22", "500",      "1500",        "月",       d,         "0",
                       "月", d,    "0",   "月",        d,          "0",           "月",       d,         "0",
                       "月", d,    "",    "2000-1-1",  "2000-1-1", "2000-1-1",    "2000-1-1", "2000-1-1"}
        .join(QLatin1Char('\t'));
}

// Builds a 10-field fee line: field 1 names its tenancy, 2 is the fee date, 4 the amount, 7 the
// cycles and 8 a reading.
QString feeLine(const QString& tenancy, const QString& date = QStringLiteral("2014-9-23"))
{
    return QStringList{tenancy, date, "房租", "1500", "2014-9-23", "2014-10-22", "1", "0", "0", "FP1"}.join(
        QLatin1Char('\t'));
}

// Lines 1..10 of a small valid file.
QStringList validLines()
{
    return {QStringLiteral("[PeiZhi]"),
            kSettings,
            QStringLiteral("[fangjian]"),
            QStringLiteral("1\t101\t25\t朝南"),
            QStringLiteral("2\t102\t\t"),
            QStringLiteral("[ChuZu]"),
            tenancyLine("7", "1"),
            QStringLiteral("[Fee]"),
            feeLine("7"),
            feeLine("7", "2014-10-23")};
}

// A line of `line` with field `field` (counted from 1) replaced.
QString withField(const QString& line, int field, const QString& value)
{
    // split keeps empty fields, so field numbers follow tab positions; field must lie between 1
    // and the field count.
    QStringList f = line.split(QLatin1Char('\t'));
    f[field - 1] = value;
    return f.join(QLatin1Char('\t'));
}

QString fileOf(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The expected refusal texts; each carries the 1-based file line, and saveError also names the
// section whose saving failed.
QString formatError(int line)
{
    return QStringLiteral("导入数据时遇到数据行[%1]格式错误,导入失败!").arg(line);
}

QString dataError(int line)
{
    return QStringLiteral("导入数据时遇到数据行[%1]数据错误,导入失败!").arg(line);
}

QString saveError(int line, const QString& what)
{
    return QStringLiteral("导入数据行[%1]时,%2保存失败!").arg(line).arg(what);
}

QString single(Database& db, const QString& sql)
{
    Statement st = db.prepare(sql);
    return st.next() ? (st.isNull(0) ? QStringLiteral("<null>") : st.text(0)) : QStringLiteral("<none>");
}

} // namespace

void ExchangeImportTest::malformedFileChangesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("line");

    QVERIFY(fileOf(validLines()).size() > 0);
    // with replaces file line `line`; inserted places text so that it becomes line `before` and
    // pushes later lines down by one.
    auto with = [](int line, const QString& text) {
        QStringList l = validLines();
        l[line - 1] = text;
        return fileOf(l);
    };
    auto inserted = [](int before, const QString& text) {
        QStringList l = validLines();
        l.insert(before - 1, text);
        return fileOf(l);
    };
    // An empty line has no kind (see the format tests), so it is a format error at its own line.
    QTest::newRow("empty line") << inserted(6, QString()) << formatError(6) << 6;
    QTest::newRow("blank line at the end") << fileOf(validLines()) + QStringLiteral("\r\n") << formatError(11) << 11;
    QTest::newRow("header with trailing blank") << with(8, QStringLiteral("[Fee] ")) << formatError(8) << 8;
    QTest::newRow("five-field room line") << with(5, QStringLiteral("2\t102\t\t\t")) << formatError(5) << 5;
    // Room identity 9 is not in the file, which has only rooms 1 and 2, so saving the tenancy
    // fails.
    QTest::newRow("unknown room identity") << with(7, tenancyLine("7", "9")) << saveError(7, "租赁信息") << 7;
    // Tenancy 8 does not exist; only 7 does.
    QTest::newRow("unknown tenancy identity") << with(10, feeLine("8")) << saveError(10, "缴费信息") << 10;
    QTest::newRow("bad tenancy date") << with(7, tenancyLine("7", "1", "2014-2-30")) << saveError(7, "租赁信息") << 7;
    QTest::newRow("bad fee date") << with(9, feeLine("7", "2014/9/x")) << saveError(9, "缴费信息") << 9;
    QTest::newRow("truncated inside a line")
        << fileOf(validLines()).left(fileOf(validLines()).size() - 20) << formatError(10) << 10;
    // The last line still has ten fields, so it has the shape of a fee line; only its date
    // "2014-1" is unreadable, which makes it a save error rather than a format error.
    QTest::newRow("truncated inside a date")
        << fileOf(validLines().mid(0, 9)) + QStringList{"7", "2014-1"}.join(QLatin1Char('\t')) +
               "\t房租\t1\t\t\t1\t0\t0\t"
        << saveError(10, "缴费信息") << 10;
    QTest::newRow("truncated before the fee section") << fileOf(validLines().mid(0, 7)) << dataError(8) << 8;
    QTest::newRow("empty file") << QString() << dataError(1) << 1;
    // A well-formed tenancy line in the room section is a data error, not a format error.
    QTest::newRow("tenancy line among rooms") << with(4, tenancyLine("7", "1")) << dataError(4) << 4;
    // The settings window's refusals hold for a file's settings as well.
    const auto refusedSettings = [](const char* why) {
        return QStringLiteral("导入数据行[2]的系统配置信息有误,导入失败:") + QString::fromUtf8(why);
    };
    QTest::newRow("daily limit 0") << with(2, withField(kSettings, 8, "0"))
                                   << refusedSettings("每天短信限量应为1到29999之间的整数！") << 2;
    QTest::newRow("daily limit 30000") << with(2, withField(kSettings, 8, "30000"))
                                       << refusedSettings("每天短信限量应为1到29999之间的整数！") << 2;
    QTest::newRow("reminder day 11") << with(2, withField(kSettings, 27, "11"))
                                     << refusedSettings("过期后第多少天开始短信欠费提醒值格式错误！") << 2;
    // With 27 = 3 and 28 = -3 the two day counts are reversed compared with kSettings.
    QTest::newRow("reminder days reversed")
        << with(2, withField(withField(kSettings, 27, "3"), 28, "-3"))
        << refusedSettings("过期后提醒租户最迟缴费天数值不应小于过期后第多少天开始短信欠费提醒值！") << 2;
    QTest::newRow("negative water rate") << with(2, withField(kSettings, 14, "-2.5"))
                                         << refusedSettings("水费费率应为不小于0的数值！") << 2;
    // "/" plus 96 characters plus ".txt" is 101 characters, one past the limit of 100.
    QTest::newRow("backup path of 101 characters")
        << with(2, withField(kSettings, 2, "/" + QString(96, QLatin1Char('x')) + ".txt"))
        << refusedSettings("备份文件路径太长(最多100个字符)!") << 2;
    QTest::newRow("room line among fees") << with(10, QStringLiteral("3\t103\t\t")) << dataError(10) << 10;
}

void ExchangeImportTest::malformedFileChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, status);
    QFETCH(int, line);
    TestDb t;
    fillExchangeData(t.db());
    const QStringList before = tableDump(t.db());
    const QString path = t.folder() + QStringLiteral("/bad.txt");
    QStringEncoder gb("GB18030");
    // The CJK text makes GB18030 bytes invalid as UTF-8, so the import has to take its non-UTF-8
    // path.
    writeBytes(path, gb.encode(file));

    const ImportOutcome out = ImportFromFile(t.db(), path);
    QVERIFY(!out.ok);
    QCOMPARE(out.text, status);
    QCOMPARE(out.line, line);
    QVERIFY(!t.db().inTransaction());
    QCOMPARE(tableDump(t.db()), before);
}

void ExchangeImportTest::acceptedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    QStringList early = validLines();
    // A room line before the first header is expected to be ignored, leaving only rooms 101 and
    // 102.
    early.prepend(QStringLiteral("1\t999\t\t"));
    QTest::newRow("data line before the first header is skipped")
        << fileOf(early) << "SELECT group_concat(fjNo) FROM fangjian"
        << "101,102";
    // If either column were NULL, the || concatenation would yield NULL and single would return
    // "<null>"; "|" shows both are stored as empty strings.
    QTest::newRow("room line with empty description")
        << fileOf(validLines()) << "SELECT fjArea || '|' || fjAbout FROM fangjian WHERE fjNo = '102'"
        << "|";
    QStringList lineFeed = validLines();
    // In a CRLF file, a lone LF inside a field becomes a blank instead of ending the line; compare
    // the rows at 412 and 439, where a file using only LF or only CR still splits into lines.
    lineFeed[3] = QStringLiteral("1\t101\t25\t朝南\n带阳台");
    QTest::newRow("lone lf inside a field of a crlf file is a blank")
        << fileOf(lineFeed) << "SELECT group_concat(fjAbout, '|') FROM fangjian"
        << "朝南 带阳台|";
    QTest::newRow("lf line ends still end lines")
        << fileOf(validLines()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "SELECT count(*) FROM Fee"
        << "2";
    QStringList twice = validLines();
    // The second room reuses number 101 under identity 2; both rows are kept.
    twice[4] = QStringLiteral("2\t101\t\t");
    QTest::newRow("two rooms with one number") << fileOf(twice) << "SELECT count(*) FROM fangjian WHERE fjNo = '101'"
                                               << "2";
    QStringList noSettings = validLines();
    // With the settings header but no settings line, PeiZhi keeps the values set at 451, which
    // concatenate to "0".
    noSettings.removeAt(1);
    QTest::newRow("no settings line keeps the settings")
        << fileOf(noSettings) << "SELECT DxTail || intDxPassDays FROM PeiZhi"
        << "0";
    QTest::newRow("settings line stored") << fileOf(validLines()) << "SELECT DxTail || intDxPassDays FROM PeiZhi"
                                          << "签名-3";
    QTest::newRow("fee joins its tenancy")
        << fileOf(validLines()) << "SELECT count(*) FROM Fee JOIN ChuZu ON czID = czID1 WHERE czName = '张三'"
        << "2";
    // Headers only: old rooms and fees are removed, while the settings line is still stored.
    QTest::newRow("export of an empty database")
        << fileOf({"[PeiZhi]", kSettings, "[fangjian]", "[ChuZu]", "[Fee]"})
        << "SELECT (SELECT count(*) FROM fangjian) || (SELECT count(*) FROM Fee) || DxTail FROM PeiZhi"
        << "00签名";
    // An older file's amounts may carry more places than a window takes, printed to seven digits.
    QStringList places = validLines();
    places[8] = withField(withField(places[8], 4, "32.195"), 8, "1234567.8");
    QTest::newRow("many places and seven digits")
        << fileOf(places) << "SELECT feeMoney || '|' || feeQcz1 FROM Fee WHERE feeMoney > 32 AND feeMoney < 33"
        << "32.1949996948242|1234567.75";
    QTest::newRow("lone cr line ends") << fileOf(validLines()).replace(QStringLiteral("\r\n"), QStringLiteral("\r"))
                                       << "SELECT count(*) FROM Fee"
                                       << "2";
}

void ExchangeImportTest::acceptedFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    TestDb t;
    fillExchangeData(t.db());
    // Clears the two settings columns so the settings rows can tell whether the file's settings
    // line was stored ("签名-3") or not ("0").
    QVERIFY(t.db().execute(QStringLiteral("UPDATE PeiZhi SET DxTail = '', intDxPassDays = 0")));
    const QString path = t.folder() + QStringLiteral("/ok.txt");
    QStringEncoder gb("GB18030");
    writeBytes(path, gb.encode(file));
    const ImportOutcome out = ImportFromFile(t.db(), path);
    QVERIFY2(out.ok, qPrintable(out.text));
    QCOMPARE(single(t.db(), query), expected);
}

void ExchangeImportTest::windowsOriginal_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray gbk = readBytes(QStringLiteral(ZUKE_TEST_DATA "/windows_original.txt"));
    // The fixture must use CRLF, and its UTF-8 form must differ from it, so it contains non-ASCII
    // text and each row really tests another encoding.
    QVERIFY(gbk.contains("\r\n"));
    QStringDecoder fromGbk("GBK");
    const QByteArray utf8 = QString(fromGbk.decode(gbk)).toUtf8();
    QVERIFY(utf8 != gbk);
    QTest::newRow("gbk, crlf") << gbk;
    QTest::newRow("gbk, lone cr") << QByteArray(gbk).replace("\r\n", "\r");
    QTest::newRow("utf-8") << utf8;
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF" + utf8);
    QTest::newRow("utf-8, lf") << QByteArray(utf8).replace("\r\n", "\n");
}

void ExchangeImportTest::windowsOriginal()
{
    QFETCH(QByteArray, bytes);
    TestDb t;
    const QString path = t.folder() + QStringLiteral("/windows.txt");
    writeBytes(path, bytes);
    const ImportOutcome out = ImportFromFile(t.db(), path);
    QVERIFY2(out.ok, qPrintable(out.text));
    Database& db = t.db();
    // Every encoding and line-end variant must yield the same rows and values.
    QCOMPARE(t.count(QStringLiteral("fangjian")), qint64(3));
    QCOMPARE(t.count(QStringLiteral("ChuZu")), qint64(2));
    QCOMPARE(t.count(QStringLiteral("Fee")), qint64(4));
    QCOMPARE(single(db, "SELECT group_concat(fjAbout, '|') FROM fangjian"), QStringLiteral("朝南带阳台||顶楼"));
    QCOMPARE(single(db, "SELECT fjNo || '|' || czFlag || '|' || czStart || '|' || czEnd || '|' || czYajin || '|' || "
                        "czDianFeng || '|' || czBeizhu || '|' || czCompany || '|' || czOtherUnit || '|' || czDxZujin "
                        "FROM ChuZu JOIN fangjian ON fjID = fjID1 WHERE czName = '张三'"),
             QStringLiteral("101|1|2014-09-23|2015-09-22|-200|3500.5|备注：押金已退一半|深圳某某公司|季|2014-10-20"));
    QCOMPARE(single(db, "SELECT fjNo || '|' || czFlag || '|' || czShui FROM ChuZu JOIN fangjian ON fjID = fjID1 "
                        "WHERE czName = '李四'"),
             QStringLiteral("101|0|120.5"));
    QCOMPARE(single(db, "SELECT feeDate || '|' || feeQcz1 || '|' || feeQmz1 FROM Fee WHERE feeType = '水费'"),
             QStringLiteral("2014-10-01 09:30:15|120.5|130.0"));
    QCOMPARE(single(db, "SELECT czName FROM Fee JOIN ChuZu ON czID = czID1 WHERE feeType = '电费'"),
             QStringLiteral("李四"));
    // The two amounts are compared as single-precision floats, since 0.1 and 3399.9 are not exact
    // in binary.
    Statement money = db.prepare(QStringLiteral("SELECT feeMoney, feeQcz1 FROM Fee WHERE feeType = '电费'"));
    QVERIFY(money.next());
    QCOMPARE(money.single(0), 0.1f);
    QCOMPARE(money.single(1), 3399.9f);

    QVERIFY(out.settingsRead);
    // out.settings carries the parsed settings line; trimmed() makes the comparisons ignore
    // surrounding blanks.
    QCOMPARE(out.settings.DxTail.trimmed(), QStringLiteral("金橘子公寓"));
    QCOMPARE(out.settings.intDxPassDays, qint16(-3));
    QCOMPARE(out.settings.DianFengRate, 0.8f);
    QCOMPARE(out.settings.strOtherUnit.trimmed(), QStringLiteral("季"));
    QCOMPARE(out.settings.strCompany.trimmed(), QStringLiteral("王记房屋出租"));
    PeiZhi stored;
    // The stored settings must match what the outcome reports.
    QVERIFY(LoadPeiZhi(db, stored));
    QCOMPARE(stored.strDxContent, out.settings.strDxContent);
    QCOMPARE(stored.DianFengRate, 0.8f);
}

// Numbers beyond their column, or no numbers at all, are refused with the section's text and the line; the
// data stays as it was. Line 2 is the settings line, 7 the tenancy, 9 a fee record.
void ExchangeImportTest::numbersThatDoNotFit_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("what");
    const QString settings = QStringLiteral("系统配置信息"), tenancy = QStringLiteral("租赁信息"),
                  fee = QStringLiteral("缴费信息");
    // Deposit and rent must fit 32-bit signed integers, and readings must fit a float (maximum
    // about 3.4e38); inf and nan are refused too.
    QTest::newRow("deposit 2^31") << 7 << 14 << "2147483648" << tenancy;
    QTest::newRow("rent 2^32") << 7 << 15 << "4294967296" << tenancy;
    QTest::newRow("rent 1e20") << 7 << 15 << "1e20" << tenancy;
    QTest::newRow("rent twenty nines") << 7 << 15 << "99999999999999999999" << tenancy;
    QTest::newRow("deposit not a number") << 7 << 14 << "abc" << tenancy;
    QTest::newRow("water reading 1e39") << 7 << 18 << "1e39" << tenancy;
    QTest::newRow("other charge 1e308") << 7 << 27 << "1e308" << tenancy;
    QTest::newRow("gas reading inf") << 7 << 24 << "inf" << tenancy;
    QTest::newRow("electricity reading nan") << 7 << 21 << "nan" << tenancy;
    QTest::newRow("fee amount 1e39") << 9 << 4 << "1e39" << fee;
    QTest::newRow("fee cycles 1e308") << 9 << 7 << "1e308" << fee;
    QTest::newRow("fee reading inf") << 9 << 8 << "inf" << fee;
    QTest::newRow("fee amount not a number") << 9 << 4 << "12元" << fee;
    // 257 and -1 fall outside a byte. 70000 and -40000 fall outside 16 bits, so they get the
    // saving error, not the settings window's refusals seen for 30000 and 11.
    QTest::newRow("settings byte 257") << 2 << 1 << "257" << settings;
    QTest::newRow("settings byte negative") << 2 << 13 << "-1" << settings;
    QTest::newRow("daily limit 70000") << 2 << 8 << "70000" << settings;
    QTest::newRow("days -40000") << 2 << 27 << "-40000" << settings;
    QTest::newRow("rate abc") << 2 << 14 << "abc" << settings;
    QTest::newRow("rate 1e39") << 2 << 18 << "1e39" << settings;
    QTest::newRow("byte abc") << 2 << 30 << "abc" << settings;
    // Plain decimals only, as in every window: an exponent is refused even where its value would fit.
    QTest::newRow("water reading 1e5") << 7 << 18 << "1e5" << tenancy;
    QTest::newRow("fee amount 1.5E2") << 9 << 4 << "1.5E2" << fee;
    QTest::newRow("room identity 1e0") << 7 << 2 << "1e0" << tenancy;
    QTest::newRow("settings rate 2e-1") << 2 << 14 << "2e-1" << settings;
    QTest::newRow("settings byte 1e0") << 2 << 13 << "1e0" << settings;
    // The deposit takes only whole numbers.
    QTest::newRow("half a yuan of deposit") << 7 << 14 << "1000.5" << tenancy;
}

void ExchangeImportTest::numbersThatDoNotFit()
{
    QFETCH(int, line);
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, what);
    TestDb t;
    fillExchangeData(t.db());
    const QStringList before = tableDump(t.db());
    // Two settings columns are also read directly before and after the import.
    const QString settingsBefore = single(t.db(), QStringLiteral("SELECT intAutoBkup || DxDayLim FROM PeiZhi"));
    QStringList lines = validLines();
    lines[line - 1] = withField(lines[line - 1], field, value);
    const QString path = t.folder() + QStringLiteral("/bad.txt");
    QStringEncoder gb("GB18030");
    writeBytes(path, gb.encode(fileOf(lines)));

    const ImportOutcome out = ImportFromFile(t.db(), path);
    QVERIFY(!out.ok);
    QCOMPARE(out.text, saveError(line, what));
    QCOMPARE(tableDump(t.db()), before);
    QCOMPARE(single(t.db(), QStringLiteral("SELECT intAutoBkup || DxDayLim FROM PeiZhi")), settingsBefore);
}

// The edges of each column are kept exactly, and what is written reads back.
void ExchangeImportTest::largestValuesAreKept()
{
    TestDb t;
    QStringList lines = validLines();
    lines[6] = withField(withField(withField(lines[6], 14, "-2147483648"), 15, "2147483647"), 18,
                         "340282350000000000000000000000000000000"); // the largest float, as the export writes it
    // Settings hold what the settings window would take: their edges are the window's, not the columns'.
    lines[1] = withField(withField(lines[1], 8, "29999"), 27, "-10");
    const QString path = t.folder() + QStringLiteral("/edges.txt");
    QStringEncoder gb("GB18030");
    writeBytes(path, gb.encode(fileOf(lines)));
    const ImportOutcome out = ImportFromFile(t.db(), path);
    QVERIFY2(out.ok, qPrintable(out.text));
    QCOMPARE(single(t.db(), QStringLiteral("SELECT czYajin || '|' || czZujin FROM ChuZu")),
             QStringLiteral("-2147483648|2147483647"));
    QCOMPARE(single(t.db(), QStringLiteral("SELECT DxDayLim || '|' || intDxPassDays FROM PeiZhi")),
             QStringLiteral("29999|-10"));
    Statement st = t.db().prepare(QStringLiteral("SELECT czShui FROM ChuZu"));
    QVERIFY(st.next());
    // The largest float must come back exactly.
    QCOMPARE(st.single(0), std::numeric_limits<float>::max());
}

// A large database takes seconds to empty: the window hears from the import from its first moment, between
// pieces of the delete, not only once the file's lines are read.
void ExchangeImportTest::progressWhileOldDataGoes()
{
    TestDb t;
    fillExchangeData(t.db());
    // The recursive CTE adds 45000 fee rows to the lowest tenancy, so the delete is long enough to
    // report progress between its pieces.
    QVERIFY(t.db().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45000) "
        "INSERT INTO Fee (czID1, feeType, feeMoney) SELECT (SELECT min(czID) FROM ChuZu), '房租', 1 FROM n")));
    const qint64 before = single(t.db(), QStringLiteral("SELECT count(*) FROM Fee")).toLongLong();
    const QString path = t.folder() + QStringLiteral("/ok.txt");
    writeBytes(path, fileOf(validLines()).toUtf8());

    QList<qint64> feesSeen; // the fee rows left at each word before the first line
    bool linesStarted = false;
    // A lineNo of 0 marks reports made before any line is read; fee counts are recorded only until
    // the first report with a positive line number.
    const ImportOutcome out = ImportFromFile(t.db(), path, [&](int lineNo, int, int) {
        if (lineNo > 0)
            linesStarted = true;
        else if (!linesStarted)
            feesSeen << single(t.db(), QStringLiteral("SELECT count(*) FROM Fee")).toLongLong();
    });
    QVERIFY2(out.ok, qPrintable(out.text));
    QVERIFY(!feesSeen.isEmpty());
    // The first report comes before anything is deleted, some report falls mid-delete, and the
    // last one before line reading shows no fees left.
    QCOMPARE(feesSeen.first(), before);
    QVERIFY2(std::any_of(feesSeen.begin(), feesSeen.end(), [&](qint64 n) { return n > 0 && n < before; }),
             "told while the fee records were being deleted");
    QCOMPARE(feesSeen.last(), 0);
}

void ExchangeImportTest::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("line");
    QTest::newRow("endless device") << "/dev/zero" << 0;
    QTest::newRow("folder") << "folder" << 0;
    QTest::newRow("named pipe") << "fifo" << 0;
    QTest::newRow("missing file") << "missing" << 0;
    QTest::newRow("a line of two megabytes") << "long" << 4;
}

// Nothing is read that never ends or would fill the memory: such input stops with the data error text.
void ExchangeImportTest::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(int, line);
    TestDb t;
    fillExchangeData(t.db());
    const QStringList before = tableDump(t.db());
    QString path = t.folder() + QStringLiteral("/in.txt");
    if (kind == QLatin1String("/dev/zero")) {
        path = kind;
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(t.folder()).mkdir(QStringLiteral("in.txt")));
    } else if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading blocks until a writer appears, so it must be refused before
        // it is read.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("long")) {
        QStringList lines = validLines();
        lines[3] = QStringLiteral("1\t101\t25\t") + QString(2 << 20, QLatin1Char('x'));
        writeBytes(path, fileOf(lines).toUtf8());
    }
    const ImportOutcome out = ImportFromFile(t.db(), path);
    QVERIFY(!out.ok);
    QCOMPARE(out.text, dataError(line));
    QCOMPARE(out.line, line);
    QCOMPARE(tableDump(t.db()), before);
}

// A good file whose saving fails says why and blames no line; the data stays as it was.
void ExchangeImportTest::failedSavingNamesItsCause_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("status");
    // The expected texts depend on when writes fail: DatabaseWriteFails gives the saving text,
    // WriteFails gives the text about deleting old data; ENOSPC adds the disk-full suffix, while
    // EIO adds no cause.
    QTest::newRow("disk full when saving at the end") << int(SystemFault::Kind::DatabaseWriteFails) << ENOSPC
                                                      << QStringLiteral("导入数据时,保存数据失败,导入失败!(磁盘已满)");
    QTest::newRow("disk full from the start")
        << int(SystemFault::Kind::WriteFails) << ENOSPC << QStringLiteral("导入数据时,删除旧数据失败!(磁盘已满)");
    QTest::newRow("no cause given when saving")
        << int(SystemFault::Kind::DatabaseWriteFails) << EIO << QStringLiteral("导入数据时,保存数据失败,导入失败!");
}

void ExchangeImportTest::failedSavingNamesItsCause()
{
    QFETCH(int, kind);
    QFETCH(int, error);
    QFETCH(QString, status);
    TestDb t;
    fillExchangeData(t.db());
    const QStringList before = tableDump(t.db());
    const QString path = t.folder() + QStringLiteral("/good.txt");
    QStringEncoder gb("GB18030");
    writeBytes(path, gb.encode(fileOf(validLines())));
    ImportOutcome out;
    {
        // The fault lives only inside this block, so the checks that follow run without injected
        // failures.
        const SystemFault fault(SystemFault::Kind(kind), error);
        out = ImportFromFile(t.db(), path);
    }
    QVERIFY(!out.ok);
    QCOMPARE(out.text, status);
    QVERIFY(!t.db().inTransaction());
    QCOMPARE(tableDump(t.db()), before);
}

QTEST_GUILESS_MAIN(ExchangeImportTest)
#include "tst_exchange_import.moc"
