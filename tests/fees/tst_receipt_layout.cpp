// What each receipt prints where, on a device with known text sizes.
#include "core/helpers.h"
#include "fees/receipt_layout.h"
#include "receipt_samples.h"
#include "widgets/qt_translation.h"

#include <QtTest>

using namespace zuke;
using namespace zuke::test;

namespace {

// "淮" is 3.5 mm wide, "淮1." 6 mm, a line 4 mm high; other texts 3 mm per character. Page 210 mm.
class FixedMetrics : public ReceiptMetrics
{
public:
    // Ignores the point size; only the two sample strings have special widths, so every layout
    // position can be checked to exact millimetres.
    double textWidth(const QString& text, double) const override
    {
        if (text == QStringLiteral("淮"))
            return 3.5;
        if (text == QStringLiteral("淮1."))
            return 6;
        return 3.0 * text.size();
    }
    double textHeight(const QString&, double) const override { return 4; }
    double printableWidth() const override { return 210; }
};

// One placed text; texts and rules are checked separately.
struct Placed
{
    double x;
    double y;
    QString text;
    double pointSize;
};
using PlacedList = QList<Placed>;

// One line per text, so a failed comparison prints both listings and shows where they part.
QString describe(const Placed& p)
{
    return QStringLiteral("(%1, %2, %3pt) \"%4\"").arg(p.x).arg(p.y).arg(p.pointSize).arg(p.text);
}

// Keeps only Text items, in the order they were emitted, so the comparisons also check order.
PlacedList textsOf(const QList<ReceiptItem>& items)
{
    PlacedList out;
    for (const ReceiptItem& item : items) {
        if (item.kind == ReceiptItem::Text)
            out.append({item.x, item.y, item.text, item.pointSize});
    }
    return out;
}

// Comparing the joined strings checks order, count and every field at once.
void compareTexts(const PlacedList& actual, const PlacedList& expected)
{
    QStringList a;
    QStringList e;
    for (const Placed& p : actual)
        a << describe(p);
    for (const Placed& p : expected)
        e << describe(p);
    QCOMPARE(a.join(u'\n'), e.join(u'\n'));
}

// Vertical rules as "x: top-bottom", horizontal ones as their y.
struct Grid
{
    // The y of each horizontal rule in emission order; duplicates are kept.
    QList<double> horizontals;
    // Keyed by x, so the keys come out sorted, and a second vertical rule at the same x replaces
    // the first.
    QMap<double, QPair<double, double>> verticals;
};

Grid gridOf(const QList<ReceiptItem>& items)
{
    Grid g;
    for (const ReceiptItem& item : items) {
        if (item.kind != ReceiptItem::Line)
            continue;
        // A Line with equal y at both ends counts as horizontal; any other Line counts as
        // vertical, keyed by its start x.
        if (item.y == item.y2) {
            // Horizontal rules are expected to span 10 to 200 mm; one that does not only draws a
            // warning and is still recorded.
            if (item.x != 10 || item.x2 != 200)
                qWarning("horizontal rule from %g to %g", item.x, item.x2);
            g.horizontals.append(item.y);
        } else {
            g.verticals.insert(item.x, {item.y, item.y2});
        }
    }
    return g;
}

} // namespace

// Lets the QTest columns hold these types.
Q_DECLARE_METATYPE(PlacedList)
Q_DECLARE_METATYPE(ReceiptData)

class ReceiptLayoutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void receiptForm_data();
    void receiptForm();
    void a4Grid_data();
    void a4Grid();
    void a4Texts_data();
    void a4Texts();
    void longDate_data();
    void longDate();
    void chineseOnEverySystemLocale_data();
    void chineseOnEverySystemLocale();
};

// Lines step down 4 mm from y 4, and the line after the title stays empty, so the room line sits
// at 12. Item headings start at 3.5, one 淮 wide. Their follow-up lines start at 6, the width of
// 淮1., so they line up after the number. Metered kinds add a readings line that rent and other
// lack.
void ReceiptLayoutTest::receiptForm_data()
{
    QTest::addColumn<ReceiptData>("data");
    QTest::addColumn<PlacedList>("expected");
    // W = 3.5, V = 6, H = 4: title at 8 W on the first line, the room line on the third.
    QTest::newRow("rent only") << sampleReceipt(SampleRent)
                               << PlacedList{{28, 4, "收据", 10},
                                             {6, 12, "房号:101,合计:4500.0元。", 10},
                                             {3.5, 16, "1.房租 区间:2014-09-01到2014-11-30", 10},
                                             {6, 20, "周期:月,周期数:3", 10},
                                             {6, 24, "价格:1500/月", 10},
                                             {6, 28, "费用:4500.0元", 10},
                                             {0, 32, "", 10},
                                             {6, 36, "金橘子物业", 10},
                                             {6, 40, "2014年9月23日", 10}};
    // 36.5 for water plus the 2000 deposit received gives 2036.5; the deposit is numbered 2, after
    // the one periodic charge.
    QTest::newRow("water and deposit, numbered 1 and 2")
        << sampleReceipt(SampleWater | SampleDeposit)
        << PlacedList{{28, 4, "收据", 10},
                      {6, 12, "房号:101,合计:2036.5元。", 10},
                      {3.5, 16, "1.水费 区间:2014-09-01到2014-10-31", 10},
                      {6, 20, "周期:2月,周期数:1", 10},
                      {6, 24, "价格:费率:2.5/立方 平摊:4/2月", 10},
                      {6, 28, "期初值:100,期末值:113", 10},
                      {6, 32, "费用:36.5元", 10},
                      {3.5, 36, "2.押金 价格:2000", 10},
                      {6, 40, "费用:收2000元", 10},
                      {0, 44, "", 10},
                      {6, 48, "金橘子物业", 10},
                      {6, 52, "2014年9月23日", 10}};
    // A landlord of four blanks prints as an empty text at x 6, and the total −1757.5 is 92.5 +
    // 30.0 + 120.0 less the 2000 refunded.
    QTest::newRow("electricity, gas, other and a refund; no landlord name")
        << sampleReceipt(SampleElectricity | SampleGas | SampleOther | SampleDeposit, true, QStringLiteral("    "))
        << PlacedList{{28, 4, "收据", 10},
                      {6, 12, "房号:101,合计:-1757.5元。", 10},
                      {3.5, 16, "1.电费 区间:2014-09-01到2014-09-30", 10},
                      {6, 20, "周期:月,周期数:1", 10},
                      {6, 24, "价格:费率:0.55/度 平摊:10/月", 10},
                      {6, 28, "期初值:2000,期末值:2150", 10},
                      {6, 32, "费用:92.5元", 10},
                      {3.5, 36, "2.煤费 区间:2014-07-01到2014-09-30", 10},
                      {6, 40, "周期:季,周期数:1", 10},
                      {6, 44, "价格:费率:3/立方", 10},
                      {6, 48, "期初值:50,期末值:60", 10},
                      {6, 52, "费用:30.0元", 10},
                      {3.5, 56, "3.其它 区间:2014-09-01到2015-08-31", 10},
                      {6, 60, "周期:年,周期数:1", 10},
                      {6, 64, "价格:120/年", 10},
                      {6, 68, "费用:120.0元", 10},
                      {3.5, 72, "4.押金 价格:2000", 10},
                      {6, 76, "费用:退2000元", 10},
                      {0, 80, "", 10},
                      {6, 84, "", 10},
                      {6, 88, "2014年9月23日", 10}};
}

void ReceiptLayoutTest::receiptForm()
{
    QFETCH(ReceiptData, data);
    QFETCH(PlacedList, expected);
    const QList<ReceiptItem> items = layoutReceiptForm(data, FixedMetrics());
    compareTexts(textsOf(items), expected);
    // The counts match only if layoutReceiptForm emits no Line items.
    QCOMPARE(items.size(), expected.size()); // no rules on the receipt form
}

// Horizontal rules are 9 mm apart from y 30: the heading row, one row per charge, then the total
// row. Columns 10, 20, 180 and 200 run to the bottom. For rent and deposit, the rules at 30, 75
// and 165 stop at 48, above the deposit row, and those at 87 and 150 stop at 57. So the deposit
// row merges its period and reading cells, and the total row merges everything from 20 to 180.
void ReceiptLayoutTest::a4Grid_data()
{
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QList<double>>("horizontals");
    // Bottom of the rules at x = 10, 20, 30, 75, 87, 150, 165, 180, 200; all start at y = 30.
    QTest::addColumn<QList<double>>("bottoms");
    QTest::newRow("rent and deposit") << int(SampleRent | SampleDeposit) << QList<double>{30, 39, 48, 57, 66}
                                      << QList<double>{66, 66, 48, 48, 57, 57, 48, 66, 66};
    QTest::newRow("deposit only merges from the first row")
        << int(SampleDeposit) << QList<double>{30, 39, 48, 57} << QList<double>{57, 57, 39, 39, 48, 48, 39, 57, 57};
    // Without a deposit, the inner rules all reach 57, the bottom of the last charge row, and only
    // the total row merges.
    QTest::newRow("rent and water, no deposit") << int(SampleRent | SampleWater) << QList<double>{30, 39, 48, 57, 66}
                                                << QList<double>{66, 66, 57, 57, 57, 57, 57, 66, 66};
    // Five periodic rows end at 84, the deposit row at 93 and the total row at 102, so the inner
    // rules stop at 84.
    QTest::newRow("all six kinds") << int(63) << QList<double>{30, 39, 48, 57, 66, 75, 84, 93, 102}
                                   << QList<double>{102, 102, 84, 84, 93, 93, 84, 102, 102};
}

void ReceiptLayoutTest::a4Grid()
{
    QFETCH(int, kinds);
    QFETCH(QList<double>, horizontals);
    QFETCH(QList<double>, bottoms);
    const Grid grid = gridOf(layoutA4Receipt(sampleReceipt(kinds), FixedMetrics()));
    QCOMPARE(grid.horizontals, horizontals);
    const QList<double> xs{10, 20, 30, 75, 87, 150, 165, 180, 200};
    QCOMPARE(grid.verticals.keys(), xs);
    // Every vertical rule starts at the top rule, y 30.
    for (int i = 0; i < xs.size(); ++i) {
        QCOMPARE(grid.verticals.value(xs[i]).first, 30.0);
        QVERIFY2(
            grid.verticals.value(xs[i]).second == bottoms[i],
            qPrintable(QStringLiteral("rule at x = %1 ends at %2").arg(xs[i]).arg(grid.verticals.value(xs[i]).second)));
    }
}

void ReceiptLayoutTest::a4Texts_data()
{
    QTest::addColumn<ReceiptData>("data");
    QTest::addColumn<PlacedList>("expected");
    // Each heading text sits 2 mm right of its column rule and 2.7365 below the top rule; the rows
    // below repeat that offset, 9 mm further down each time.
    const PlacedList heading{{12, 32.7365, "类别", 10},    {22, 32.7365, "周期", 10},     {32, 32.7365, "费用区间", 10},
                             {76, 32.7365, "周期数", 10},  {89, 32.7365, "价格(元)", 10}, {152, 32.7365, "期初值", 10},
                             {167, 32.7365, "期末值", 10}, {182, 32.7365, "费用(元)", 10}};
    // Title 2 characters of 3 mm centred on 210 mm; landlord (5 characters) and date (10) end 10 mm from the edge.
    PlacedList rentDeposit{{102, 10, "收据", 14},
                           {20, 20, "今收到101的承租人张三先生所付费用合计6500.0元,清单如下:", 12},
                           {185, 74, "金橘子物业", 12},
                           {170, 84, "2014年9月23日", 12}};
    rentDeposit += heading;
    // 4500.0 rent plus the 2000 deposit gives 6500.0; the deposit's 收 sits at 42 in its merged
    // period cell, and its count column stays empty.
    rentDeposit += PlacedList{
        {12, 41.7365, "房租", 10},  {22, 41.7365, "月", 10},      {32, 41.7365, "从2014-09-01到2014-11-30", 10},
        {77, 41.7365, "3", 10},     {89, 41.7365, "1500/月", 10}, {182, 41.7365, "4500.0", 10},
        {12, 50.7365, "押金", 10},  {42, 50.7365, "收", 10},      {89, 50.7365, "2000", 10},
        {182, 50.7365, "2000", 10}, {12, 59.7365, "合计", 10},    {182, 59.7365, "6500.0", 10}};
    QTest::newRow("rent and deposit") << sampleReceipt(SampleRent | SampleDeposit) << rentDeposit;

    // With no landlord the sheet has no landlord text, but the date keeps its place 18 mm below
    // the table: 93 under a table ending at 75, as 84 under one ending at 66.
    PlacedList metered{{102, 10, "收据", 14},
                       {20, 20, "今收到101的承租人张三先生所付费用合计159.0元,清单如下:", 12},
                       {170, 93, "2014年9月23日", 12}};
    metered += heading;
    // 36.5 + 92.5 + 30.0 make the 159.0 total.
    metered += PlacedList{{12, 41.7365, "水费", 10},
                          {22, 41.7365, "2月", 10},
                          {32, 41.7365, "从2014-09-01到2014-10-31", 10},
                          {77, 41.7365, "1", 10},
                          {89, 41.7365, "费率:2.5/立方 平摊:4/2月", 10},
                          {152, 41.7365, "100", 10},
                          {167, 41.7365, "113", 10},
                          {182, 41.7365, "36.5", 10},
                          {12, 50.7365, "电费", 10},
                          {22, 50.7365, "月", 10},
                          {32, 50.7365, "从2014-09-01到2014-09-30", 10},
                          {77, 50.7365, "1", 10},
                          {89, 50.7365, "费率:0.55/度 平摊:10/月", 10},
                          {152, 50.7365, "2000", 10},
                          {167, 50.7365, "2150", 10},
                          {182, 50.7365, "92.5", 10},
                          {12, 59.7365, "煤费", 10},
                          {22, 59.7365, "季", 10},
                          {32, 59.7365, "从2014-07-01到2014-09-30", 10},
                          {77, 59.7365, "1", 10},
                          {89, 59.7365, "费率:3/立方", 10},
                          {152, 59.7365, "50", 10},
                          {167, 59.7365, "60", 10},
                          {182, 59.7365, "30.0", 10},
                          {12, 68.7365, "合计", 10},
                          {182, 68.7365, "159.0", 10}};
    // An empty landlord name prints nothing at all on the sheet.
    QTest::newRow("metered kinds, no deposit, no landlord")
        << sampleReceipt(SampleWater | SampleElectricity | SampleGas, false, QString()) << metered;

    // 120.0 for other less the 2000 deposit refunded gives −1880.0, and the deposit cell shows 退
    // instead of 收.
    PlacedList refund{{102, 10, "收据", 14},
                      {20, 20, "今收到101的承租人张三先生所付费用合计-1880.0元,清单如下:", 12},
                      {185, 74, "金橘子物业", 12},
                      {170, 84, "2014年9月23日", 12}};
    refund += heading;
    refund += PlacedList{
        {12, 41.7365, "其它", 10},  {22, 41.7365, "年", 10},     {32, 41.7365, "从2014-09-01到2015-08-31", 10},
        {77, 41.7365, "1", 10},     {89, 41.7365, "120/年", 10}, {182, 41.7365, "120.0", 10},
        {12, 50.7365, "押金", 10},  {42, 50.7365, "退", 10},     {89, 50.7365, "2000", 10},
        {182, 50.7365, "2000", 10}, {12, 59.7365, "合计", 10},   {182, 59.7365, "-1880.0", 10}};
    QTest::newRow("other and a deposit refund") << sampleReceipt(SampleOther | SampleDeposit, true) << refund;
}

void ReceiptLayoutTest::a4Texts()
{
    QFETCH(ReceiptData, data);
    QFETCH(PlacedList, expected);
    compareTexts(textsOf(layoutA4Receipt(data, FixedMetrics())), expected);
}

// Chinese locales give year, month and day without padding (9, not 09); other locales get
// QLocale's own long format.
void ReceiptLayoutTest::longDate_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese, no weekday, no padding") << QLocale(QLocale::Chinese, QLocale::China) << "2014年9月23日";
    QTest::newRow("Taiwan") << QLocale(QLocale::Chinese, QLocale::Taiwan) << "2014年9月23日";
    QTest::newRow("other locales keep their own long form")
        << QLocale(QLocale::English, QLocale::UnitedStates)
        << QLocale(QLocale::English, QLocale::UnitedStates).toString(QDate(2014, 9, 23), QLocale::LongFormat);
}

void ReceiptLayoutTest::longDate()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(receiptLongDate(QDate(2014, 9, 23), locale), text);
}

void ReceiptLayoutTest::chineseOnEverySystemLocale_data()
{
    QTest::addColumn<QLocale>("system");
    QTest::newRow("LANG=C.UTF-8") << QLocale::c();
    QTest::newRow("English, United States") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("English, United Kingdom") << QLocale(QLocale::English, QLocale::UnitedKingdom);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
}

void ReceiptLayoutTest::chineseOnEverySystemLocale()
{
    QFETCH(QLocale, system);
    // Sets the system default first, as the environment would.
    QLocale::setDefault(system);
    useChineseLocale(); // as the program and zukectl do at start
    const QDate day(2026, 12, 13);
    const QString longDate = receiptLongDate(day);
    const QString stored = strDateText(day);
    // Restores the C locale before comparing, so a failing compare, which returns at once, does
    // not leave the Chinese locale set for later tests.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(longDate, QStringLiteral("2026年12月13日"));
    // strDateText stays in ISO form under the Chinese locale.
    QCOMPARE(stored, QStringLiteral("2026-12-13"));
}

QTEST_GUILESS_MAIN(ReceiptLayoutTest)
#include "tst_receipt_layout.moc"
