// The receipt after a payment: what it takes from the fee window, the tenancy panel and the settings, and a
// printer failure that leaves the payment stored.
#include "core/clock.h"
#include "core/peizhi.h"
#include "fake_printer.h"
#include "fees/fee_window.h"
#include "fees/receipt_from_fee.h"
#include "rooms/room_controller.h"
#include "rooms/tenancy_panel.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

// One test converts a filled FeeForm directly; the other drives a whole payment through the main
// window, with a test database and a fake printer.
class ReceiptFromFeeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void formFigures();
    void paymentReceipt_data();
    void paymentReceipt();
};

void ReceiptFromFeeTest::init()
{
    zuke::test::resetTestState();
    // Today is fixed so the receipt's long date is known, and the Chinese default locale gives the
    // 年月日 form checked below.
    Clock::setToday(QDate(2014, 9, 3));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

void ReceiptFromFeeTest::cleanup()
{
    // Restores the real clock and the C locale so later tests do not inherit them.
    Clock::reset();
    QLocale::setDefault(QLocale::c());
}

void ReceiptFromFeeTest::formFigures()
{
    FeeForm form;
    FeeRowForm& water = form.rows[KindWater];
    // The braced values fill the row in the same order the comparison below reads them back.
    water = {true, "2月", "2014-09-01", "2014-10-31", "1", "2.5", "4", "100", "113", "32.5", "4.0"};
    FeeRowForm& deposit = form.rows[KindDeposit];
    deposit.checked = true;
    deposit.price = QStringLiteral("2000");
    deposit.amount = QStringLiteral("500");
    form.refund = true;
    form.payDate = QStringLiteral("2014-09-03");
    // -463.5 agrees with the water amount 32.5 plus the shared 4.0, less the 500 refunded.
    form.total = QStringLiteral("-463.5");

    // The second argument is carried into invoiceText as given.
    const ReceiptData d = receiptDataFromFeeForm(form, QStringLiteral("类别 ..."));
    // The rent row was never set, so it stays unchecked on the receipt.
    QVERIFY(!d.rows[ReceiptRent].checked);
    const ReceiptPeriodicRow& w = d.rows[ReceiptWater];
    QVERIFY(w.checked);
    const QStringList got{w.unit,       w.start,        w.end,        w.count,  w.price,
                          w.sharedRate, w.startReading, w.endReading, w.amount, w.sharedAmount};
    QCOMPARE(got, (QStringList{"2月", "2014-09-01", "2014-10-31", "1", "2.5", "4", "100", "113", "32.5", "4.0"}));
    QVERIFY(d.deposit.checked);
    QVERIFY(d.deposit.refund);
    QCOMPARE(d.deposit.price, QStringLiteral("2000"));
    QCOMPARE(d.deposit.amount, QStringLiteral("500"));
    QCOMPARE(d.total, QStringLiteral("-463.5"));
    QCOMPARE(d.payDate, QStringLiteral("2014-09-03"));
    QCOMPARE(d.invoiceText, QStringLiteral("类别 ..."));
}

void ReceiptFromFeeTest::paymentReceipt_data()
{
    // intPrint 1 selects the receipt form and 2 the A4 sheet; installed and prints configure the
    // fake printer; failure is the status text expected.
    QTest::addColumn<int>("intPrint");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("prints");
    QTest::addColumn<QString>("failure"); // empty: the receipt is printed
    QTest::newRow("receipt form printed") << 1 << true << true << "";
    QTest::newRow("A4 sheet printed") << 2 << true << true << "";
    QTest::newRow("receipt form, no printer") << 1 << false << true << "票据打印收据出错!";
    QTest::newRow("A4 sheet, no printer") << 2 << false << true << "A4纸打印收据出错!";
    QTest::newRow("A4 sheet, printer fails") << 2 << true << false << "A4纸打印收据出错!";
}

void ReceiptFromFeeTest::paymentReceipt()
{
    QFETCH(int, intPrint);
    QFETCH(bool, installed);
    QFETCH(bool, prints);
    QFETCH(QString, failure);
    test::FakePrinter printer;
    printer.installed = installed;
    printer.prints = prints;
    TestDb t;
    const qint64 room = t.addRoom(QStringLiteral("101"));
    const qint64 cz = t.addTenancy(room, true, QStringLiteral("张三"));
    PeiZhi settings;
    settings.intPrint = quint8(intPrint);
    settings.strCompany = QStringLiteral("金橘子物业");
    t.session().setSettings(settings);
    frmMain main(t.session());
    main.show();
    // The new tenancy must be the panel's current one before the payment window is opened.
    QCOMPARE(main.rooms().currentTenancyId(), cz);

    ReceiptData seen;
    bool driven = false;
    // The lambda is posted before cmdAdd is clicked, and driven is checked right after the click,
    // so the lambda must run inside the event loop the click starts while the payment window is
    // open.
    QTimer::singleShot(0, &main, [&] {
        auto* w = main.findChild<frmFeeEdit*>();
        QVERIFY(w);
        driven = true;
        QVERIFY(w->findChild<QCheckBox*>(QStringLiteral("chkPrint"))->isChecked());
        // Ticks rent, presses cmdZj1 and ticks the deposit, giving one rent cycle and a deposit of
        // 500.
        w->findChild<QCheckBox*>(QStringLiteral("chkZj"))->click();
        w->findChild<QPushButton*>(QStringLiteral("cmdZj1"))->click();
        w->findChild<QCheckBox*>(QStringLiteral("chkYj"))->click();
        // Reads the receipt data before OK, while the window still holds the form.
        seen = receiptDataForPayment(*zuke::test::child<TenancyPanel>(&main, "TenancyPanel"), settings, *w);
        w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        // If OK leaves the window open, reject closes it so the click on cmdAdd can return and the
        // checks below can fail rather than hang.
        if (w->isVisible())
            w->reject();
    });
    main.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
    QVERIFY(driven);

    // The receipt takes the panel's names without their blanks and the landlord as the settings hold it.
    QCOMPARE(seen.roomNo.trimmed(), QStringLiteral("101"));
    QCOMPARE(seen.tenantName.trimmed(), QStringLiteral("张三"));
    QCOMPARE(seen.formOfAddress.trimmed(), QStringLiteral("先生"));
    QCOMPARE(seen.company.trimmed(), QStringLiteral("金橘子物业"));
    QCOMPARE(seen.longDate, QStringLiteral("2014年9月3日"));
    QVERIFY(seen.rows[ReceiptRent].checked);
    QCOMPARE(seen.rows[ReceiptRent].count, QStringLiteral("1"));
    // One rent cycle of 1500.0 plus the 500 deposit makes the 2000.0 total.
    QCOMPARE(seen.rows[ReceiptRent].amount, QStringLiteral("1500.0"));
    QVERIFY(seen.deposit.checked);
    QCOMPARE(seen.deposit.amount, QStringLiteral("500"));
    QCOMPARE(seen.total, QStringLiteral("2000.0"));

    // Both records are stored whatever the printer does.
    QCOMPARE(t.count(QStringLiteral("Fee")), 2);
    QCOMPARE(printer.printed.size(), installed ? 1 : 0);
    if (installed) {
        // An installed printer receives the receipt in the layout intPrint selects, with the same
        // data the test read.
        QCOMPARE(printer.layouts.first(), intPrint == 1 ? ReceiptLayout::Form : ReceiptLayout::A4);
        QCOMPARE(printer.printed.first().tenantName, seen.tenantName);
        QCOMPARE(printer.printed.first().total, seen.total);
    }
    // Success means only that the failure text is absent, so other status messages are allowed.
    if (failure.isEmpty())
        QVERIFY(!main.statusText(0).contains(QStringLiteral("打印收据出错")));
    else
        QCOMPARE(main.statusText(0), failure);
}

QTEST_MAIN(ReceiptFromFeeTest)
#include "tst_receipt_from_fee.moc"
