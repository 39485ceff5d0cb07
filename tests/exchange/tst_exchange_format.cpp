/*
 * Table-driven Qt tests for the exchange text helpers: how a split line is classified, how file
 * dates convert to and from stored dates, how tabs and line breaks are blanked, how bytes are
 * decoded, how text is cut into lines, and how UTF-8 is validated. Each `_data` slot builds named
 * rows, and the slot of the same name fetches their columns and compares one helper's result
 * against them. The helpers are tested on their own; no database or file is involved.
 */
#include "core/helpers.h"
#include "exchange/exchange_bytes.h"
#include "exchange/exchange_format.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

using namespace zuke;

class ExchangeFormatTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void classifyLine_data();
    void classifyLine();
    void fileDates_data();
    void fileDates();
    void storedDatesWritten_data();
    void storedDatesWritten();
    void textsStayOnOneLine();
    void decoding_data();
    void decoding();
    void lineEnds_data();
    void lineEnds();
    void utf8Validity_data();
    void utf8Validity();
};

void ExchangeFormatTest::classifyLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("kind");
    // tabs(n) gives n tab characters, which split into n + 1 empty fields; for example tabs(9)
    // yields the 10 fields of a fee line.
    const auto tabs = [](int n) { return QString(n, QLatin1Char('\t')); };
    // Expected kinds are 1 to 4 for the four headers, 0 for a data line of a known field count,
    // and -1 for anything else; header matching is exact, so a trailing blank or another case
    // gives -1.
    QTest::newRow("settings header") << "[PeiZhi]" << 1 << 1;
    QTest::newRow("room header") << "[fangjian]" << 1 << 2;
    QTest::newRow("tenancy header") << "[ChuZu]" << 1 << 3;
    QTest::newRow("fee header") << "[Fee]" << 1 << 4;
    QTest::newRow("header with trailing blank") << "[Fee] " << 1 << -1;
    QTest::newRow("header in other case") << "[fee]" << 1 << -1;
    QTest::newRow("empty line") << "" << 1 << -1;
    // Data lines are recognised only by their field count: 4, 10, 31 or 35 give 0, while 5 or 34
    // give -1.
    QTest::newRow("room line") << "1\t101\t\t" << 4 << 0;
    QTest::newRow("room line, five fields") << "1\t101\t\t\t" << 5 << -1;
    QTest::newRow("fee line") << tabs(9) << 10 << 0;
    QTest::newRow("settings line") << tabs(30) << 31 << 0;
    QTest::newRow("tenancy line") << tabs(34) << 35 << 0;
    QTest::newRow("tenancy line, one short") << tabs(33) << 34 << -1;
}

void ExchangeFormatTest::classifyLine()
{
    QFETCH(QString, line);
    QFETCH(int, fields);
    QFETCH(int, kind);
    // Both splitters are checked, and each must give the same field count and the same kind
    // through its own ClassifyLine overload.
    const QStringList split = SplitTabs(line);
    QCOMPARE(split.size(), fields);
    QCOMPARE(ClassifyLine(split), kind);
    QCOMPARE(splitTabsView(line).size(), fields);
    QCOMPARE(ClassifyLine(splitTabsView(line)), kind);
}

void ExchangeFormatTest::fileDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stored");
    // Year-month-day parts of one or two digits with '-' or '/', optionally followed by a time
    // with or without seconds; the stored form is always zero-padded, and missing seconds become
    // ":00".
    QTest::newRow("chinese short form") << "2014-9-23" << true << "2014-09-23";
    QTest::newRow("windows slashes") << "2014/9/3" << true << "2014-09-03";
    QTest::newRow("iso") << "2014-09-23" << true << "2014-09-23";
    QTest::newRow("with time") << "2014/10/1 9:30:15" << true << "2014-10-01 09:30:15";
    QTest::newRow("with time, no seconds") << "2014-10-1 09:30" << true << "2014-10-01 09:30:00";
    // Empty text succeeds and stores an empty value.
    QTest::newRow("empty is absent") << "" << true << "";
    QTest::newRow("leap day") << "2012/2/29" << true << "2012-02-29";
    // The calendar is checked: 2014-2-30 is refused while 2012/2/29 is a real leap day and passes.
    QTest::newRow("no such day") << "2014-2-30" << false << "";
    QTest::newRow("month 13") << "2014-13-1" << false << "";
    QTest::newRow("mixed separators") << "2014-9/23" << false << "";
    QTest::newRow("two-digit year") << "14-9-23" << false << "";
    QTest::newRow("cut short") << "2014-9-" << false << "";
    QTest::newRow("day-month-year") << "23.9.2014" << false << "";
    QTest::newRow("bad time") << "2014-9-23 25:00:00" << false << "";
    QTest::newRow("trailing text") << "2014-9-23x" << false << "";
    QTest::newRow("words") << "明天" << false << "";
}

void ExchangeFormatTest::fileDates()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    // out starts non-empty but is compared only on success, so nothing is asserted about it after
    // a refusal.
    QString out = QStringLiteral("untouched");
    QCOMPARE(storedDateFromExchange(text, &out), ok);
    if (ok)
        QCOMPARE(out, stored);
}

void ExchangeFormatTest::storedDatesWritten_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");
    // Leading zeros are dropped from month and day but not from the time; for example "2014-10-01
    // 09:30:15" is written as "2014-10-1 09:30:15".
    QTest::newRow("single digits") << "2014-09-03"
                                   << "2014-9-3";
    QTest::newRow("two digits") << "2014-12-23"
                                << "2014-12-23";
    QTest::newRow("with time") << "2014-10-01 09:30:15"
                               << "2014-10-1 09:30:15";
    // Text that is not a date passes through with its tab blanked, so it cannot add a field to the
    // written line.
    QTest::newRow("not a date") << "soon\tish"
                                << "soon ish";
}

void ExchangeFormatTest::storedDatesWritten()
{
    QFETCH(QString, stored);
    QFETCH(QString, written);
    QCOMPARE(exchangeDate(stored), written);
    // Every date the export writes reads back to what was stored.
    QString back;
    // Only values that start with a digit are read back; "soon\tish" is not a date and is skipped.
    if (stored.at(0).isDigit()) {
        QVERIFY(storedDateFromExchange(written, &back));
        QCOMPARE(back, stored);
    }
}

void ExchangeFormatTest::textsStayOnOneLine()
{
    // Each tab, CR and LF becomes exactly one blank, so "b\r\nc" turns into "b  c"; quotes,
    // percent signs, brackets and CJK text are left as they are.
    QCOMPARE(blankEachTabAndLineBreak(QStringLiteral("a\tb\r\nc\rd\ne")), QStringLiteral("a b  c d e"));
    QCOMPARE(blankEachTabAndLineBreak(QStringLiteral("房间 '101' 50% [A]")), QStringLiteral("房间 '101' 50% [A]"));
}

void ExchangeFormatTest::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The CJK characters and the euro sign need multi-byte sequences in both GB18030 and UTF-8, so
    // each encoding is really exercised.
    const QString chinese = QStringLiteral("[fangjian]\r\n1\t101\t\t朝南€");
    QStringEncoder gbk("GB18030");
    QTest::newRow("gb18030") << QByteArray(gbk.encode(chinese)) << chinese;
    QTest::newRow("utf-8") << chinese.toUtf8() << chinese;
    // A leading UTF-8 byte order mark must not appear in the decoded text.
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF" + chinese.toUtf8()) << chinese;
    QTest::newRow("ascii") << QByteArray("[Fee]\r\n") << QStringLiteral("[Fee]\r\n");
    QStringEncoder gbkShort("GBK");
    // Bytes produced by a GBK encoder must decode to the same text as well.
    QTest::newRow("gbk") << QByteArray(gbkShort.encode(QStringLiteral("张三先生"))) << QStringLiteral("张三先生");
}

void ExchangeFormatTest::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeExchangeBytes(bytes), text);
}

void ExchangeFormatTest::lineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // CRLF, a lone CR and a lone LF each end a line; a final line end adds no empty line, and
    // empty text yields no lines at all.
    QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("lone cr") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("lone lf") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("empty line kept") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    // In "a\r\r\nb" the lone CR ends "a" and the CRLF then ends an empty line, so CRLF counts as
    // one ending, not two.
    QTest::newRow("cr then crlf") << "a\r\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("nothing") << "" << QStringList{};
}

void ExchangeFormatTest::lineEnds()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QStringList got;
    // exchangeLines yields views into text; each one is copied before text goes out of scope.
    for (QStringView v : exchangeLines(text))
        got << v.toString();
    QCOMPARE(got, lines);
}

// Decides whether a file is read as UTF-8 or as GB18030, so a GB18030 file must never pass as UTF-8.
void ExchangeFormatTest::utf8Validity_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QStringEncoder gb("GB18030");
    const QString chinese = QStringLiteral("房租\t水费 押金\r\n");
    QTest::newRow("empty") << QByteArray() << true;
    // More than eight ASCII bytes come before the point of interest in this row and in the rows at
    // 184 and 191, so input longer than a machine word is covered, as the row name says.
    QTest::newRow("ascii, longer than a word") << QByteArray("[fangjian]\r\n1\t101\t20\t") << true;
    QTest::newRow("chinese") << chinese.toUtf8() << true;
    QTest::newRow("four-byte character after ascii") << QByteArray("12345678\xF0\x9F\x98\x80") << true;
    QTest::newRow("gb18030 chinese") << QByteArray(gb.encode(chinese)) << false;
    // chopped(1) removes the last byte of a three-byte character, leaving an unfinished sequence
    // at the end.
    QTest::newRow("cut off at the end") << QStringLiteral("押金").toUtf8().chopped(1) << false;
    // These four rows break standard UTF-8 rules: an overlong two-byte form, an overlong
    // three-byte form, a UTF-16 surrogate, and a code point above U+10FFFF.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("lone continuation byte") << QByteArray("abcdefgh\x80") << false;
    // E6 opens a three-byte sequence, but only one continuation byte follows before a tab.
    QTest::newRow("lead byte, then ascii") << QByteArray("\xE6\x88\t") << false;
}

void ExchangeFormatTest::utf8Validity()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(isValidUtf8(bytes), valid);
    // Agrees with Qt's own decoder on every input that does not end in the middle of a character.
    if (!QTest::currentDataTag() || QByteArray(QTest::currentDataTag()) != "cut off at the end") {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(bytes);
        QCOMPARE(!utf8.hasError(), valid);
    }
}

QTEST_GUILESS_MAIN(ExchangeFormatTest)
#include "tst_exchange_format.moc"
