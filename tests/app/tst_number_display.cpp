// Every stored number is shown in plain decimal form, the same text the export writes: in the fee list, the
// tenancy panel, the fee window with its rate labels and invoice text, the receipt, and the settings window,
// which must save the rates it loaded itself.
#include "core/fee_records.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "core/startup.h"
#include "fees/fee_store.h"
#include "fees/fee_window.h"
#include "fees/receipt_from_fee.h"
#include "fees/receipt_layout.h"
#include "rooms/tenancy_panel.h"
#include "settings/settings_window.h"
#include "test_db.h"
#include "widgets/prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

namespace {

// Every text as wide as its characters, every line 4 mm high.
class FlatMetrics : public ReceiptMetrics
{
public:
    double textWidth(const QString& text, double) const override { return text.size() * 3.0; }
    double textHeight(const QString&, double) const override { return 4.0; }
    double printableWidth() const override { return 200.0; }
};

QString lineEditText(QWidget& w, const char* name)
{
    auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(name));
    return e ? e->text() : QStringLiteral("<missing>");
}

} // namespace

class NumberDisplayTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void shown_data();
    void shown();
};

void NumberDisplayTest::init()
{
    Prompt::setTesting(true);
}

void NumberDisplayTest::shown_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0f << "0";
    QTest::newRow("0.1") << 0.1f << "0.1";
    QTest::newRow("2.5") << 2.5f << "2.5";
    QTest::newRow("100000") << 100000.0f << "100000";
    QTest::newRow("123456.7") << 123456.7f << "123456.7";
    QTest::newRow("0.0001") << 0.0001f << "0.0001";
    QTest::newRow("1e7") << 1e7f << "10000000";
}

void NumberDisplayTest::shown()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(floatText(value), text);

    // Fee list: amount and both readings of a water record.
    FeeRecord water;
    water.feeType = QStringLiteral("水费");
    water.feeDate = water.feeStart = water.feeEnd = QDate(2014, 9, 1);
    water.feeMoney = water.feeQcz1 = water.feeQmz1 = value;
    const QStringList row = feeListTexts(water);
    QCOMPARE(row.mid(5, 3), (QStringList{text, text, text}));

    // Tenancy panel: the three meter readings and the other charge.
    TenancyPanel panel;
    ChuZuRow tenancy;
    tenancy.czShui = tenancy.czDianFeng = tenancy.czMei = tenancy.czOther = value;
    panel.showTenancy(tenancy);
    for (const char* box : {"txtShui", "txtDianFeng", "txtMei", "txtOther"})
        QCOMPARE(lineEditText(panel, box), text);

    // Fee window: rates from the settings, readings from the tenancy; the invoice text and the receipt.
    TestDb t;
    t.changeSettings([&](PeiZhi& s) {
        s.intHaveShui = s.intHaveDian = 1;
        s.ShuiRate = s.ShuiOutRate = s.DianFengRate = s.DianGuRate = value;
        s.MeiRate = value;
    });
    const qint64 room = t.addRoom(QStringLiteral("101"));
    const qint64 cz = t.addTenancy(room, true, QStringLiteral("张三"));
    Statement st = t.db().prepare(QStringLiteral("UPDATE ChuZu SET czShui = ? WHERE czID = ?"));
    st.bind(1, double(value));
    st.bind(2, cz);
    QVERIFY(st.exec());
    TenancyFeeView view;
    QCOMPARE(readTenancyFeeView(t.db(), cz, view), ReadStatus::Found);
    frmFeeEdit fees(t.db(), t.session().settings(), view, room, cz, 0, {}, -1);
    for (const char* label : {"lblShuiRate", "lblShuiOutRate", "lblDianFengRate", "lblDianGuRate", "lblMeiRate"})
        QCOMPARE(fees.findChild<QLabel*>(QString::fromLatin1(label))->text(), text);
    QCOMPARE(lineEditText(fees, "txtShuiQcz"), text);
    fees.findChild<QAbstractButton*>(QStringLiteral("chkShui"))->click();
    const QString waterLine = QStringLiteral("费率:") + text + QStringLiteral("/立方 ") + text +
                              QStringLiteral("立方 ") + text + QStringLiteral("立方");
    QVERIFY2(fees.fpInfo().contains(waterLine), qPrintable(fees.fpInfo()));
    const ReceiptData receipt = receiptDataFromFeeForm(fees.form(), fees.fpInfo());
    QStringList printed;
    for (const ReceiptItem& item : layoutReceiptForm(receipt, FlatMetrics()))
        printed << item.text;
    QVERIFY2(printed.contains(QStringLiteral("价格:费率:") + text + QStringLiteral("/立方 平摊:") + text +
                              QStringLiteral("/月")),
             qPrintable(printed.join(QLatin1Char('|'))));
    QVERIFY(printed.contains(QStringLiteral("期初值:") + text + QStringLiteral(",期末值:") + text));

    // Settings: the rates shown are saved back unchanged without being retyped.
    frmPeiZhi settings(t.session());
    QCOMPARE(lineEditText(settings, "txtShuiRate"), text);
    QCOMPARE(lineEditText(settings, "txtDianGuRate"), text);
    settings.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(settings.statusText(), QStringLiteral("系统设置参数保存成功!"));
    PeiZhi saved;
    QVERIFY(LoadPeiZhi(t.db(), saved));
    QCOMPARE(saved.ShuiRate, value);
    QCOMPARE(saved.DianGuRate, value);
    QCOMPARE(saved.MeiRate, value);
}

QTEST_MAIN(NumberDisplayTest)
#include "tst_number_display.moc"
