// The fee collection window offscreen: its rows, figures, checks and posting.
#include "calendar/date_field.h"
#include "calendar/frm_in_date.h"
#include "core/clock.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "fees/fee_store.h"
#include "fees/fee_window.h"
#include "keys.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using namespace zuke;
using zuke::test::child;
using zuke::test::TestDb;

namespace {

// Every kind collected, with rates, and receipts printed.
PeiZhi collectingEverything()
{
    // The intHave flags set to 1 leave every kind's check box enabled. The rates feed the live
    // figures: water is 2.5 per unit plus 4 shared per cycle, so 13 units over 2 cycles give 32.5
    // + 8.0. Electricity is 0.55 per peak unit, and one cycle adds 10 shared.
    PeiZhi s;
    s.intHaveShui = 1;
    s.intHaveDian = 1;
    s.intHaveMei = 1;
    s.intHaveOther = 1;
    s.ShuiRate = 2.5f;
    s.ShuiOutRate = 4;
    s.DianFengRate = 0.55f;
    s.DianGuRate = 10;
    s.MeiRate = 3;
    // intPrint 1 leaves the print box enabled and checked on opening; switchedOffKindIsUnavailable
    // shows that 0 disables and clears it.
    s.intPrint = 1;
    return s;
}

// One room with one tenancy, plus the settings above. Each test builds its own, so rows and
// tenancy fields never carry over between tests.
struct Fixture
{
    TestDb t;
    // A plain member, so a test may change it before calling open and the window is built from the
    // changed values.
    PeiZhi settings = collectingEverything();
    // -1 until the constructor stores the ids of the new room and tenancy.
    qint64 room = -1;
    qint64 cz = -1;
    Fixture()
    {
        room = t.addRoom(QStringLiteral("101"));
        cz = t.addTenancy(room, true, QStringLiteral("张三"));
        // Sets the tenancy's last readings. A window opens with these as both start and end
        // readings (water 100, electricity peak 2000, gas 50), and czOther 30 shows as the
        // other-fee amount.
        Statement st = t.db().prepare(QStringLiteral("UPDATE ChuZu SET czShui = 100, czDianFeng = 2000, czMei = 50, "
                                                     "czOther = 30 WHERE czID = ?"));
        st.bind(1, cz);
        st.exec();
    }
    // Reads the tenancy's fee view from the database each time a window is opened, so rows written
    // earlier in the test are seen.
    TenancyFeeView view()
    {
        TenancyFeeView v;
        readTenancyFeeView(t.db(), cz, v);
        return v;
    }
    // mode 0 collects new fees. The tests open an existing record with 1 for rent, 2 for water and
    // 6 for a deposit, passing its list row texts and its feeID.
    std::unique_ptr<frmFeeEdit> open(int mode = 0, const QStringList& row = {}, qint64 feeId = -1)
    {
        return std::make_unique<frmFeeEdit>(t.db(), settings, view(), room, cz, mode, row, feeId);
    }
    // Reads one ChuZu column as text to check what posting wrote back; no row gives an empty
    // string. The column name is pasted into the SQL, so only literal names are passed.
    QString field(const char* column)
    {
        Statement st = t.db().prepare(QStringLiteral("SELECT %1 FROM ChuZu WHERE czID = ?").arg(QLatin1String(column)));
        st.bind(1, cz);
        return st.next() ? st.text(0) : QString();
    }
    // All Fee rows of this tenancy, in the order readFeeRecords returns them.
    QVector<FeeRecord> records()
    {
        QVector<FeeRecord> out;
        readFeeRecords(t.db(), cz, out);
        return out;
    }
};

void click(QWidget& w, const char* name)
{
    // A name that finds no button is skipped, so a misspelt step does nothing and the failure
    // shows up in a later comparison.
    if (auto* b = child<QAbstractButton>(w, name))
        b->click();
}

void setText(QWidget& w, const char* name, const QString& text)
{
    if (auto* e = child<QLineEdit>(w, name))
        e->setText(text);
}

// Line edits are tried before labels. An unknown name returns a marker text, so a failing QCOMPARE
// prints which name was missing instead of touching a null pointer.
QString text(QWidget& w, const char* name)
{
    if (auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(name)))
        return e->text();
    if (auto* l = w.findChild<QLabel*>(QString::fromLatin1(name)))
        return l->text();
    return QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// Runs "click:chkZj" / "set:txtZj=abc" steps against the window.
void run(QWidget& w, const QStringList& steps)
{
    // The verb is the text before the first colon; taking sections from field 1 onward keeps any
    // later colons in the rest.
    for (const QString& step : steps) {
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString rest = step.section(QLatin1Char(':'), 1);
        if (verb == QLatin1String("click")) {
            click(w, rest.toLatin1().constData());
        } else {
            const QByteArray name = rest.section(QLatin1Char('='), 0, 0).toLatin1();
            setText(w, name.constData(), rest.section(QLatin1Char('='), 1));
        }
    }
}

} // namespace

class FeeWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensForCollecting();
    void switchedOffKindIsUnavailable();
    void collectRentAndWater();
    void depositOnly();
    void refundWithRent();
    void failingSecondInsertKeepsWindowOpen();
    void validationMessages_data();
    void validationMessages();
    void typedAmountStoredAsShown_data();
    void typedAmountStoredAsShown();
    void nonNumericReadingIsRefused();
    void pickedEndGivesFraction();
    void endBoxClickOpensPicker_data();
    void endBoxClickOpensPicker();
    void uncheckResetsRow();
    void invoiceTextToggle();
    void modifyWater();
    void modifyDepositStaysOpen();
    void keys_data();
    void keys();
};

// Pinning today to 2014-09-03 fixes the default payment date and the date stored on deposit
// records; cleanup restores the clock.
void FeeWindowTest::init()
{
    zuke::test::resetTestState();
    Clock::setToday(QDate(2014, 9, 3));
}

void FeeWindowTest::cleanup()
{
    Clock::reset();
}

void FeeWindowTest::opensForCollecting()
{
    Fixture f;
    auto w = f.open();
    QCOMPARE(w->windowTitle(), QStringLiteral("收费"));
    QCOMPARE(text(*w, "txtJfrq"), QStringLiteral("2014-09-03"));
    QCOMPARE(text(*w, "lblAll"), QStringLiteral("0.0"));
    // Rent starts the day after the paid-to date 2014-08-31. The end box shows that paid-to date
    // until a cycle is added, which reads as zero cycles.
    QCOMPARE(text(*w, "txtZjStart"), QStringLiteral("2014-09-01"));
    QCOMPARE(text(*w, "txtZjEnd"), QStringLiteral("2014-08-31"));
    // lblZj is the rent per cycle, lblYj the tenancy's deposit and lblOther the other-fee amount
    // set by the fixture.
    QCOMPARE(text(*w, "lblZj"), QStringLiteral("1500"));
    QCOMPARE(text(*w, "lblShuiRate"), QStringLiteral("2.5"));
    QCOMPARE(text(*w, "lblDianFengRate"), QStringLiteral("0.55"));
    QCOMPARE(text(*w, "lblYj"), QStringLiteral("500"));
    QCOMPARE(text(*w, "txtShuiQcz"), QStringLiteral("100"));
    QCOMPARE(text(*w, "txtMeiQmz"), QStringLiteral("50"));
    QCOMPARE(text(*w, "lblOther"), QStringLiteral("30"));
    QVERIFY(child<QCheckBox>(*w, "chkPrint")->isChecked());
    QCOMPARE(child(*w, "cmdZj1")->toolTip(), QStringLiteral("增加1个房租租期"));
    QCOMPARE(child(*w, "cmdOther2")->toolTip(), QStringLiteral("减少1个其它费用租期"));
    QCOMPARE(child(*w, "txtShui")->toolTip(), QStringLiteral("按用量计算水费"));
    QCOMPARE(child(*w, "txtDianGu")->toolTip(), QStringLiteral("平摊电费"));
    QCOMPARE(child<QLineEdit>(*w, "txtFaPiao")->maxLength(), 25);
    QCOMPARE(child<QLineEdit>(*w, "txtZj")->maxLength(), 16);
    // Every kind's box starts enabled but unchecked, and its row controls stay disabled until the
    // box is checked.
    for (const char* name : {"chkZj", "chkShui", "chkDian", "chkMei", "chkOther", "chkYj"}) {
        QVERIFY(child(*w, name)->isEnabled());
        QVERIFY(!child<QCheckBox>(*w, name)->isChecked());
    }
    for (const char* name : {"txtZjEnd", "cmdZj1", "txtZj", "lblZjNum", "txtShuiQmz", "txtDianGu", "optYj2", "txtYj"})
        QVERIFY2(!child(*w, name)->isEnabled(), name);
    QVERIFY(!child(*w, "txtZjStart")->isEnabled());
    QCOMPARE(w->fpInfo().count(QStringLiteral("\r\n")), 1); // heading and total only
}

void FeeWindowTest::switchedOffKindIsUnavailable()
{
    Fixture f;
    // Changed before open, so the window is built without water and without printing.
    f.settings.intHaveShui = 0;
    f.settings.intPrint = 0;
    auto w = f.open();
    QVERIFY(!child(*w, "chkShui")->isEnabled());
    QVERIFY(child(*w, "chkZj")->isEnabled());
    auto* print = child<QCheckBox>(*w, "chkPrint");
    QVERIFY(!print->isEnabled());
    QVERIFY(!print->isChecked());
}

void FeeWindowTest::collectRentAndWater()
{
    Fixture f;
    auto w = f.open();
    QSignalSpy collected(w.get(), &frmFeeEdit::feesCollected);
    // Three monthly cycles from 2014-09-01 end on 2014-11-30, and 3 × 1500 gives 4500.0 for both
    // rent and total.
    run(*w, {"click:chkZj", "click:cmdZj1", "click:cmdZj1", "click:cmdZj1"});
    QCOMPARE(text(*w, "txtZjEnd"), QStringLiteral("2014-11-30"));
    QCOMPARE(text(*w, "lblZjNum"), QStringLiteral("3"));
    QCOMPARE(text(*w, "txtZj"), QStringLiteral("4500.0"));
    QCOMPARE(text(*w, "lblAll"), QStringLiteral("4500.0"));
    // Two water cycles end on 2014-10-31. Readings 100 to 113 give 13 × 2.5 = 32.5 metered plus 2
    // × 4 = 8.0 shared, so the total grows by 40.5.
    run(*w, {"click:chkShui", "click:cmdShui1", "click:cmdShui1", "set:txtShuiQmz=113"});
    QCOMPARE(text(*w, "txtShui"), QStringLiteral("32.5"));
    QCOMPARE(text(*w, "txtShuiOut"), QStringLiteral("8.0"));
    QCOMPARE(text(*w, "lblAll"), QStringLiteral("4540.5"));
    QVERIFY(w->fpInfo().contains(QStringLiteral("费率:2.5/立方 100立方 113立方  32.5")));
    // The spaces around the invoice number are trimmed before storing.
    setText(*w, "txtFaPiao", QStringLiteral(" 88 "));
    click(*w, "cmdOK");
    QCOMPARE(collected.count(), 1);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    // Posting writes one record per kind and moves each posted kind's paid-to date and last
    // reading. Electricity was left unchecked, so it keeps 2014-08-31 and 2000.
    const QVector<FeeRecord> recs = f.records();
    QCOMPARE(recs.size(), 2);
    QCOMPARE(recs[0].feeType, QStringLiteral("房租"));
    QCOMPARE(recs[0].feeMoney, 4500.0f);
    QCOMPARE(recs[1].feeMoney, 40.5f);
    // feeUnits holds the cycle count.
    QCOMPARE(recs[1].feeUnits, 2.0f);
    QCOMPARE(recs[1].feeFapiao, QStringLiteral("88"));
    QCOMPARE(f.field("czZjTo"), QStringLiteral("2014-11-30"));
    QCOMPARE(f.field("czShuiTo"), QStringLiteral("2014-10-31"));
    QCOMPARE(f.field("czShui").toDouble(), 113.0);
    QCOMPARE(f.field("czDianTo"), QStringLiteral("2014-08-31"));
    QCOMPARE(f.field("czDianFeng").toDouble(), 2000.0);
}

void FeeWindowTest::depositOnly()
{
    Fixture f;
    auto w = f.open();
    // Checking the deposit box fills in the tenancy's deposit of 500.
    click(*w, "chkYj");
    QCOMPARE(text(*w, "txtYj"), QStringLiteral("500"));
    QCOMPARE(text(*w, "lblAll"), QStringLiteral("500.0"));
    click(*w, "cmdOK");
    const QVector<FeeRecord> recs = f.records();
    QCOMPARE(recs.size(), 1);
    QCOMPARE(recs[0].feeType, QStringLiteral("押金"));
    QCOMPARE(recs[0].feeMoney, 500.0f);
    // A deposit has no period: start and end are the payment date (today, 2014-09-03) and its
    // units are 0. Rent's paid-to date does not move.
    QCOMPARE(recs[0].feeStart, QDate(2014, 9, 3));
    QCOMPARE(recs[0].feeEnd, QDate(2014, 9, 3));
    QCOMPARE(recs[0].feeUnits, 0.0f);
    QCOMPARE(f.field("czZjTo"), QStringLiteral("2014-08-31"));
}

void FeeWindowTest::refundWithRent()
{
    Fixture f;
    auto w = f.open();
    // optYj2 marks the deposit as a refund, so the 2000 counts negative: -2000 + 1500 rent =
    // -500.0, and the invoice text gains 退.
    run(*w, {"click:chkYj", "set:txtYj=2000", "click:optYj2", "click:chkZj", "click:cmdZj1"});
    QCOMPARE(text(*w, "lblAll"), QStringLiteral("-500.0"));
    QVERIFY(w->fpInfo().contains(QStringLiteral("退")));
    click(*w, "cmdOK");
    const QVector<FeeRecord> recs = f.records();
    QCOMPARE(recs.size(), 2);
    QCOMPARE(recs[0].feeType, QStringLiteral("房租")); // grouped by kind name, which sorts rent before deposit
    // The refund is stored as a negative amount.
    QCOMPARE(recs[1].feeMoney, -2000.0f);
}

void FeeWindowTest::failingSecondInsertKeepsWindowOpen()
{
    Fixture f;
    // A temporary trigger aborts any insert of a water row. Rent is written first, so the water
    // insert fails afterwards.
    QVERIFY(f.t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON Fee WHEN NEW.feeType = '水费' "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    auto w = f.open();
    QSignalSpy collected(w.get(), &frmFeeEdit::feesCollected);
    run(*w, {"click:chkZj", "click:cmdZj1", "click:chkShui", "click:cmdShui1"});
    click(*w, "cmdOK");
    // Nothing is left behind: there are no Fee rows and the rent paid-to date is unchanged, so the
    // failed water insert also undid the rent one. The result stays Rejected and no feesCollected
    // is emitted.
    QCOMPARE(w->statusText(), QStringLiteral("添加水费费用时出错!"));
    QCOMPARE(collected.count(), 0);
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 0);
    QCOMPARE(f.field("czZjTo"), QStringLiteral("2014-08-31"));
    QCOMPARE(text(*w, "txtZj"), QStringLiteral("1500.0")); // the input stays for another try
}

void FeeWindowTest::validationMessages_data()
{
    // Each row runs its steps and then presses 确定. focus names the box that should get focus with
    // its text selected; an empty focus means no focus check.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString rent = QStringLiteral("click:chkZj");
    const QString rentCycle = QStringLiteral("click:cmdZj1");
    QTest::newRow("nothing") << QStringList{} << "没有选中任何费用，确定没意义！"
                             << "";
    QTest::newRow("rent period") << QStringList{rent} << "房租没有设定费用区间！"
                                 << "";
    // A rent amount with a unit character is refused as non-numeric.
    QTest::newRow("rent amount") << QStringList{rent, rentCycle, "set:txtZj=1500元"} << "房租非数字！"
                                 << "txtZj";
    QTest::newRow("water period") << QStringList{"click:chkShui"} << "水费没有设定费用区间！"
                                  << "";
    // 90 is below the start reading of 100.
    QTest::newRow("water readings") << QStringList{"click:chkShui", "click:cmdShui1", "set:txtShuiQmz=90"}
                                    << "用水量期末值不应少于期初值！"
                                    << "";
    QTest::newRow("water metered") << QStringList{"click:chkShui", "click:cmdShui1", "set:txtShui=x"}
                                   << "按用量计算水费非数字！"
                                   << "txtShui";
    // An empty box counts as non-numeric.
    QTest::newRow("water shared") << QStringList{"click:chkShui", "click:cmdShui1", "set:txtShuiOut="}
                                  << "平摊水费非数字！"
                                  << "txtShuiOut";
    QTest::newRow("elec period") << QStringList{"click:chkDian"} << "电费没有设定费用区间！"
                                 << "";
    // Raising the start reading to 2500 puts it above the end reading, which stays at 2000.
    QTest::newRow("elec readings") << QStringList{"click:chkDian", "click:cmdDian1", "set:txtDianFengQcz=2500"}
                                   << "电量(峰)期末值不应少于期初值！"
                                   << "";
    QTest::newRow("elec metered") << QStringList{"click:chkDian", "click:cmdDian1", "set:txtDianFeng=a"}
                                  << "按用量计算电费非数字！"
                                  << "txtDianFeng";
    // An inner space makes the text non-numeric.
    QTest::newRow("elec shared") << QStringList{"click:chkDian", "click:cmdDian1", "set:txtDianGu=1 0"}
                                 << "平摊电费非数字！"
                                 << "txtDianGu";
    QTest::newRow("gas period") << QStringList{"click:chkMei"} << "煤气费没有设定费用区间！"
                                << "";
    QTest::newRow("gas readings") << QStringList{"click:chkMei", "click:cmdMei1", "set:txtMeiQmz=40"}
                                  << "煤气量期末值不应少于期初值！"
                                  << "";
    QTest::newRow("gas amount") << QStringList{"click:chkMei", "click:cmdMei1", "set:txtMei=?"} << "煤气费非数字！"
                                << "txtMei";
    QTest::newRow("other period") << QStringList{"click:chkOther"} << "其它费没有设定费用区间！"
                                  << "";
    QTest::newRow("other amount") << QStringList{"click:chkOther", "click:cmdOther1", "set:txtOther=三十"}
                                  << "其他费非数字！"
                                  << "txtOther";
    QTest::newRow("deposit negative") << QStringList{"click:chkYj", "set:txtYj=-5"} << "押金不能为负数！"
                                      << "txtYj";
    QTest::newRow("deposit amount") << QStringList{"click:chkYj", "set:txtYj=5百"} << "押金非数字！"
                                    << "txtYj";
    // When both rent and water lack a period, rent's message is shown, so rent is checked first.
    QTest::newRow("rent checked before water") << QStringList{rent, "click:chkShui"} << "房租没有设定费用区间！"
                                               << "";
    // Plain decimals only, stored as typed.
    QTest::newRow("rent 1e39") << QStringList{rent, rentCycle, "set:txtZj=1e39"} << "房租非数字！"
                               << "txtZj";
    // Exponent forms are refused as non-numeric in the amount boxes.
    QTest::newRow("deposit 1e308") << QStringList{"click:chkYj", "set:txtYj=1e308"} << "押金非数字！"
                                   << "txtYj";
    // Eleven significant digits are more than a float keeps exactly, so the amount is refused
    // rather than stored altered.
    QTest::newRow("rent a float cannot keep")
        << QStringList{rent, rentCycle, "set:txtZj=99999999999"} << "房租的有效数字过多，无法按原样保存！"
        << "txtZj";
    // Amounts may have at most two decimal places.
    QTest::newRow("deposit to three places")
        << QStringList{"click:chkYj", "set:txtYj=100.125"} << "押金最多只能有2位小数！"
        << "txtYj";
    // An end reading with an exponent is refused too, but with the reading's own message.
    QTest::newRow("water end reading with an exponent")
        << QStringList{"click:chkShui", "click:cmdShui1", "set:txtShuiQmz=2e3"} << "用水量期末值不是数字，请改正！"
        << "txtShuiQmz";
}

void FeeWindowTest::validationMessages()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, focus);
    Fixture f;
    auto w = f.open();
    run(*w, steps);
    // Taken after the steps, so the checks below show that a refused 确定 changes neither the rent
    // end date nor the total.
    const FeeForm before = w->form();
    QSignalSpy collected(w.get(), &frmFeeEdit::feesCollected);
    click(*w, "cmdOK");
    QTEST(w->statusText(), "message");
    QCOMPARE(collected.count(), 0);
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 0);
    QCOMPARE(w->form().rows[KindRent].end, before.rows[KindRent].end);
    QCOMPARE(w->form().total, before.total);
    if (!focus.isEmpty()) {
        auto* box = child<QLineEdit>(*w, focus.toLatin1().constData());
        // The offending box takes focus with all its text selected, ready for retyping.
        QCOMPARE(w->focusWidget(), box);
        QCOMPARE(box->selectedText(), box->text());
    }
}

void FeeWindowTest::typedAmountStoredAsShown_data()
{
    QTest::addColumn<QString>("typed"); // into the deposit box
    QTest::addColumn<QString>("total"); // lblAll while it is typed
    QTest::addColumn<float>("stored");
    // The total label rounds to one decimal, while the stored amount keeps up to two: 1.35 shows
    // as 1.4 and 1000.25 as 1000.3, yet both are stored as typed.
    QTest::newRow("whole") << "2000"
                           << "2000.0" << 2000.0f;
    QTest::newRow("1.35 reads back as typed") << "1.35"
                                              << "1.4" << 1.35f;
    QTest::newRow("two places") << "1000.25"
                                << "1000.3" << 1000.25f;
    QTest::newRow("zeros after the point") << "300.00"
                                           << "300.0" << 300.0f;
    QTest::newRow("a million and a half") << "1500000.5"
                                          << "1500000.5" << 1500000.5f;
}

void FeeWindowTest::typedAmountStoredAsShown()
{
    QFETCH(QString, typed);
    QFETCH(float, stored);
    Fixture f;
    auto w = f.open();
    run(*w, {"click:chkYj", "set:txtYj=" + typed});
    QTEST(text(*w, "lblAll"), "total");
    click(*w, "cmdOK");
    const QVector<FeeRecord> recs = f.records();
    QCOMPARE(recs.size(), 1);
    // stored is a float, so this compares the single-precision value the record holds.
    QCOMPARE(recs[0].feeMoney, stored);
    // The stored single shows as the typed number.
    QCOMPARE(floatText(recs[0].feeMoney).toDouble(), typed.toDouble());
}

void FeeWindowTest::nonNumericReadingIsRefused()
{
    Fixture f;
    auto w = f.open();
    // The end reading 113吨 carries a unit after the number.
    run(*w, {"click:chkShui", "click:cmdShui1", "set:txtShuiQmz=113吨"});
    QCOMPARE(text(*w, "txtShui"), QStringLiteral("32.5")); // read leniently while typing
    // On 确定 the same text is refused, focus moves to the reading and nothing is posted.
    click(*w, "cmdOK");
    QCOMPARE(w->statusText(), QStringLiteral("用水量期末值不是数字，请改正！"));
    QCOMPARE(w->focusWidget(), child(*w, "txtShuiQmz"));
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 0);
    QCOMPARE(f.field("czShuiTo"), QStringLiteral("2014-08-31"));
    // After the reading is corrected, pressing again posts, so a refusal leaves the window usable.
    setText(*w, "txtShuiQmz", QStringLiteral("113"));
    click(*w, "cmdOK");
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 1);
}

void FeeWindowTest::pickedEndGivesFraction()
{
    Fixture f;
    auto w = f.open();
    // endDatePicked is called directly after the date is typed, without opening the picker.
    run(*w, {"click:chkZj", "set:txtZjEnd=2014-09-15"});
    w->endDatePicked(KindRent);
    // 15 September in a cycle starting 2014-09-01 counts as half a cycle, 0.50, so rent is 0.5 ×
    // 1500 = 750.0.
    QCOMPARE(text(*w, "lblZjNum"), QStringLiteral("0.50"));
    QCOMPARE(text(*w, "txtZj"), QStringLiteral("750.0"));
    QCOMPARE(text(*w, "lblAll"), QStringLiteral("750.0"));
    // A date before the rent start is put back to the paid-to date 2014-08-31, giving 0 cycles and
    // 0.0.
    setText(*w, "txtZjEnd", QStringLiteral("2014-08-01"));
    w->endDatePicked(KindRent);
    QCOMPARE(text(*w, "txtZjEnd"), QStringLiteral("2014-08-31"));
    QCOMPARE(text(*w, "lblZjNum"), QStringLiteral("0"));
    QCOMPARE(text(*w, "txtZj"), QStringLiteral("0.0"));
}

void FeeWindowTest::endBoxClickOpensPicker_data()
{
    QTest::addColumn<int>("pickedDay"); // of September; 0 closes the picker
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("amount");
    QTest::newRow("half month") << 15 << "0.50"
                                << "750.0";
    QTest::newRow("cancelled") << 0 << "0"
                               << "0.0";
}

void FeeWindowTest::endBoxClickOpensPicker()
{
    QFETCH(int, pickedDay);
    Fixture f;
    auto w = f.open();
    w->show();
    click(*w, "chkZj");
    bool opened = false;
    // The timer is set before the click and must run while the click is handled and the picker is
    // open; opened shows it ran before mouseClick returned.
    QTimer::singleShot(0, w.get(), [&] {
        auto* picker = w->findChild<frmInDate*>();
        QVERIFY(picker);
        opened = true;
        // It opens on the end box's date.
        QCOMPARE(picker->shownMonth().year, 2014);
        // Month 8, because the end box still holds the paid-to date 2014-08-31.
        QCOMPARE(picker->shownMonth().month, 8);
        if (pickedDay == 0) {
            picker->reject();
            return;
        }
        // Moves to September, then chooses the first cell whose day number matches pickedDay.
        picker->findChild<QPushButton*>(QStringLiteral("cmdNextMonth"))->click();
        for (int cell = 0; cell < frmInDate::kCells; ++cell) {
            if (picker->dayOfCell(cell) == pickedDay) {
                picker->chooseCell(cell);
                break;
            }
        }
    });
    QTest::mouseClick(child(*w, "txtZjEnd"), Qt::LeftButton);
    QVERIFY(opened);
    // Cancelling leaves zero cycles, as before the click.
    QTEST(text(*w, "lblZjNum"), "count");
    QTEST(text(*w, "txtZj"), "amount");
}

void FeeWindowTest::uncheckResetsRow()
{
    Fixture f;
    auto w = f.open();
    // One electricity cycle with readings 2000 to 2100 gives 100 × 0.55 = 55.0 metered plus 10
    // shared, 65.0 in all.
    run(*w, {"click:chkDian", "click:cmdDian1", "set:txtDianFengQmz=2100"});
    QCOMPARE(text(*w, "txtDianFeng"), QStringLiteral("55.0"));
    QCOMPARE(text(*w, "lblAll"), QStringLiteral("65.0"));
    // Unchecking puts the row back as it opened. The end date, count, end reading and amounts
    // reset, the end box is disabled and the kind is dropped from the invoice text.
    click(*w, "chkDian");
    QCOMPARE(text(*w, "txtDianEnd"), QStringLiteral("2014-08-31"));
    QCOMPARE(text(*w, "lblDianNum"), QStringLiteral("0"));
    QCOMPARE(text(*w, "txtDianFengQmz"), QStringLiteral("2000"));
    QCOMPARE(text(*w, "txtDianFeng"), QStringLiteral("0.0"));
    QCOMPARE(text(*w, "txtDianGu"), QStringLiteral("0.0"));
    QCOMPARE(text(*w, "lblAll"), QStringLiteral("0.0"));
    QVERIFY(!child(*w, "txtDianEnd")->isEnabled());
    QVERIFY(!w->fpInfo().contains(QStringLiteral("电费")));
}

void FeeWindowTest::invoiceTextToggle()
{
    Fixture f;
    auto w = f.open();
    // Shown because isVisible is only true inside a shown window.
    w->show();
    auto* button = child<QPushButton>(*w, "cmdFaPiao");
    auto* info = child(*w, "txtFpInfo");
    QCOMPARE(button->text(), QStringLiteral("发票打印信息(▼)"));
    QVERIFY(!info->isVisible());
    const int before = w->height();
    button->click();
    QCOMPARE(button->text(), QStringLiteral("发票打印信息(▲)"));
    QVERIFY(info->isVisible());
    QVERIFY(child(*w, "lblFp")->isVisible());
    // Opening the invoice text makes the window taller.
    QVERIFY(w->height() > before);
    button->click();
    QCOMPARE(button->text(), QStringLiteral("发票打印信息(▼)"));
    QVERIFY(!info->isVisible());
}

void FeeWindowTest::modifyWater()
{
    Fixture f;
    FeeRecord older;
    older.czID1 = f.cz;
    older.feeDate = older.feeStart = QDate(2014, 9, 1);
    older.feeEnd = QDate(2014, 9, 30);
    older.feeType = QStringLiteral("水费");
    // This record gives 14 units × 2.5 = 35.0 metered and 1 cycle × 4 = 10.0 shared, 45 in all,
    // which the window shows on opening.
    older.feeMoney = 45;
    older.feeUnits = 1;
    older.feeQcz1 = 100;
    older.feeQmz1 = 114;
    older.feeFapiao = QStringLiteral("A1");
    older.feeID = AddFeeToMdb(f.t.db(), older);
    const QStringList row = feeListTexts(older);
    // Mode 2 with the record's list row and feeID opens that water record for change.
    auto w = f.open(2, row, older.feeID);
    QCOMPARE(w->windowTitle(), QStringLiteral("改费"));
    // Modify mode hides the print box and shows the record's invoice number and payment date;
    // other kinds' boxes are disabled.
    QVERIFY(child(*w, "chkPrint")->isHidden());
    QCOMPARE(text(*w, "txtFaPiao"), QStringLiteral("A1"));
    QCOMPARE(text(*w, "txtJfrq"), QStringLiteral("2014-09-01"));
    QCOMPARE(text(*w, "txtShui"), QStringLiteral("35.0"));
    QCOMPARE(text(*w, "txtShuiOut"), QStringLiteral("10.0"));
    QCOMPARE(text(*w, "lblAll"), QStringLiteral("45.0"));
    QVERIFY(child(*w, "txtShuiQmz")->isEnabled());
    QVERIFY(!child(*w, "chkZj")->isEnabled());
    QVERIFY(!child(*w, "chkYj")->isEnabled());
    click(*w, "chkShui"); // stays checked in modify mode
    QVERIFY(child<QCheckBox>(*w, "chkShui")->isChecked());
    QSignalSpy modified(w.get(), &frmFeeEdit::feeModified);
    // The added cycle ends at 2014-10-31. Readings 100 to 120 give 20 × 2.5 + 2 × 4 = 58.
    run(*w, {"click:cmdShui1", "set:txtShuiQmz=120"});
    QCOMPARE(text(*w, "txtShuiEnd"), QStringLiteral("2014-10-31"));
    click(*w, "cmdOK");
    QCOMPARE(w->statusText(), QStringLiteral("费用修改成功!"));
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(modified.count(), 1);
    // feeModified carries the changed list row: date, kind, start, end, units, money, start
    // reading, end reading, invoice.
    const QStringList shown = modified.first().at(0).toStringList();
    QCOMPARE(shown, (QStringList{"2014-09-01", "水费", "2014-09-01", "2014-10-31", "2", "58", "100", "120", "A1"}));
    // The tenancy's water paid-to date and last reading follow the change, and the record's amount
    // becomes 58.
    QCOMPARE(f.field("czShuiTo"), QStringLiteral("2014-10-31"));
    QCOMPARE(f.field("czShui").toDouble(), 120.0);
    QCOMPARE(f.records().first().feeMoney, 58.0f);
}

void FeeWindowTest::modifyDepositStaysOpen()
{
    Fixture f;
    FeeRecord dep;
    dep.czID1 = f.cz;
    dep.feeDate = dep.feeStart = dep.feeEnd = QDate(2014, 9, 1);
    dep.feeType = QStringLiteral("押金");
    // A negative amount makes this record a refund.
    dep.feeMoney = -2000;
    dep.feeID = AddFeeToMdb(f.t.db(), dep);
    // Mode 6 opens the deposit record. The refund option comes up selected, and the box shows the
    // amount without its sign.
    auto w = f.open(6, feeListTexts(dep), dep.feeID);
    QVERIFY(child<QRadioButton>(*w, "optYj2")->isChecked());
    QCOMPARE(text(*w, "txtYj"), QStringLiteral("2000"));
    QCOMPARE(text(*w, "lblAll"), QStringLiteral("-2000.0"));
    run(*w, {"set:txtYj=1800"});
    QSignalSpy modified(w.get(), &frmFeeEdit::feeModified);
    click(*w, "cmdOK");
    // Saving a deposit change reports success but keeps the window open, unlike the water change
    // above, which accepts.
    QCOMPARE(w->statusText(), QStringLiteral("押金修改成功!"));
    QCOMPARE(w->result(), int(QDialog::Rejected)); // still open
    QCOMPARE(modified.count(), 1);
    // Column 5 of the row is the money, negative again for the refund.
    QCOMPARE(modified.first().at(0).toStringList().at(5), QStringLiteral("-1800"));
    QCOMPARE(f.records().first().feeMoney, -1800.0f);
    QCOMPARE(f.field("czZjTo"), QStringLiteral("2014-08-31"));
}

void FeeWindowTest::keys_data()
{
    QTest::addColumn<int>("mode"); // 0 collect, 1 modify a rent record
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stored"); // the rent records' amounts afterwards
    QTest::addColumn<QString>("count");  // the rent cycles shown
    QTest::addColumn<bool>("open");
    // stored is the rent amounts of all records joined by commas, empty when nothing was posted;
    // open is whether the window is still visible after the key.
    const int enter = Qt::Key_Return, escape = Qt::Key_Escape;
    // In collect mode, Enter in a box, on a check box or on the invoice toggle neither posts nor
    // closes.
    QTest::newRow("collect, Enter in invoice number") << 0 << "txtFaPiao" << enter << ""
                                                      << "1" << true;
    QTest::newRow("collect, keypad Enter in amount") << 0 << "txtZj" << int(Qt::Key_Enter) << ""
                                                     << "1" << true;
    QTest::newRow("collect, Enter in payment date") << 0 << "txtJfrq" << enter << ""
                                                    << "1" << true;
    QTest::newRow("collect, Enter on rent check box") << 0 << "chkZj" << enter << ""
                                                      << "1" << true;
    QTest::newRow("collect, Enter on print check box") << 0 << "chkPrint" << enter << ""
                                                       << "1" << true;
    // Enter on a cycle button presses it, taking the single cycle to 2 or to 0.
    QTest::newRow("collect, Enter on add cycle") << 0 << "cmdZj1" << enter << ""
                                                 << "2" << true;
    QTest::newRow("collect, Enter on remove cycle") << 0 << "cmdZj2" << enter << ""
                                                    << "0" << true;
    QTest::newRow("collect, Enter on invoice text") << 0 << "cmdFaPiao" << enter << ""
                                                    << "1" << true;
    // Only Enter on 确定 posts. Enter on 取消 and Escape anywhere close without posting.
    QTest::newRow("collect, Enter on 确定") << 0 << "cmdOK" << enter << "1500"
                                            << "1" << false;
    QTest::newRow("collect, Enter on 取消") << 0 << "cmdNo" << enter << ""
                                            << "1" << false;
    QTest::newRow("collect, Escape in invoice number") << 0 << "txtFaPiao" << escape << ""
                                                       << "1" << false;
    QTest::newRow("collect, Escape on 确定") << 0 << "cmdOK" << escape << ""
                                             << "1" << false;
    // Modify mode starts from a stored 1500 record whose count shows as 1.00; only Enter on 确定
    // saves the typed 1200.
    QTest::newRow("modify, Enter in amount") << 1 << "txtZj" << enter << "1500"
                                             << "1.00" << true;
    QTest::newRow("modify, Enter in invoice number") << 1 << "txtFaPiao" << enter << "1500"
                                                     << "1.00" << true;
    QTest::newRow("modify, Enter on add cycle") << 1 << "cmdZj1" << enter << "1500"
                                                << "2" << true;
    QTest::newRow("modify, Enter on 确定") << 1 << "cmdOK" << enter << "1200"
                                           << "1.00" << false;
    // Escape closes and discards the typed 1200.
    QTest::newRow("modify, Escape in amount") << 1 << "txtZj" << escape << "1500"
                                              << "1.00" << false;
}

void FeeWindowTest::keys()
{
    QFETCH(int, mode);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, stored);
    QFETCH(QString, count);
    QFETCH(bool, open);
    Fixture f;
    std::unique_ptr<frmFeeEdit> w;
    // Collect mode starts with rent checked for one cycle.
    if (mode == 0) {
        w = f.open();
        run(*w, {"click:chkZj", "click:cmdZj1"});
    } else {
        FeeRecord rent;
        rent.czID1 = f.cz;
        rent.feeDate = rent.feeStart = QDate(2014, 9, 1);
        rent.feeEnd = QDate(2014, 9, 30);
        rent.feeType = QStringLiteral("房租");
        rent.feeMoney = 1500;
        rent.feeUnits = 1;
        rent.feeID = AddFeeToMdb(f.t.db(), rent);
        w = f.open(1, feeListTexts(rent), rent.feeID);
        // Modify mode types a new amount that only 确定 should save.
        run(*w, {"set:txtZj=1200"});
    }
    zuke::test::pressOn(child(*w, qPrintable(focus)), key);
    QStringList amounts;
    // floatText writes each amount as it is stored, so a 1500 record reads "1500".
    for (const FeeRecord& r : f.records())
        amounts << floatText(r.feeMoney);
    QCOMPARE(amounts.join(QLatin1Char(',')), stored);
    QCOMPARE(text(*w, "lblZjNum"), count);
    QCOMPARE(w->isVisible(), open);
}

QTEST_MAIN(FeeWindowTest)
#include "tst_fee_window.moc"
