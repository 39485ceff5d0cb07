// The settings window offscreen: loading, the enable rules, the checks of confirming with their focus and
// selection, what reaches table PeiZhi, the template editor and the backup path.
#include "core/peizhi.h"
#include "core/startup.h"
#include "keys.h"
#include "settings/settings_window.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using namespace zuke;
using zuke::test::child;

// Tests of the settings window on a fresh database per test function and data row. store writes a
// record as a previous session would have, saveDxUser sets the device columns as detection does,
// and stored reads back what actually reached table PeiZhi.
class FrmPeiZhiTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void loadsTheRecord();
    void listsHoldTheirItems();
    void deviceButtons_data();
    void deviceButtons();
    void enableRules_data();
    void enableRules();
    void rentStaysChecked();
    void refusals_data();
    void refusals();
    void savesTheRecord();
    void failedSaveKeepsValuesInMemory();
    void cancelWritesNothing();
    void printOffRestoresStoredValues();
    void reminderOffRestoresStoredValues();
    void templateLosesLineBreaks();
    void templateKeepsItsLimit();
    void placeholderLabels();
    void placeholderInsideAnother();
    void keys_data();
    void keys();
    void backupPathShown_data();
    void backupPathShown();
    void backupOffStoresEmptyPath();
    void defaultBackupPathTooLong_data();
    void defaultBackupPathTooLong();
    void backupBrowse_data();
    void backupBrowse();
    void singleLineBoxesDropTabs();
    void openedFromTheMainWindow();

private:
    // Stores the record in the table and in memory, as a previous session would have.
    void store(const PeiZhi& rec);
    PeiZhi stored();
    // Registers or frees a device in the table and in the session, as device detection does.
    bool saveDxUser(const QString& flag, const QString& device, const QString& port, const QString& quirk);
    // Recreated by init and released by cleanup, so tests never share a database.
    std::unique_ptr<test::TestDb> db_;
};

void FrmPeiZhiTest::init()
{
    test::resetTestState();
    db_ = std::make_unique<test::TestDb>();
}

void FrmPeiZhiTest::cleanup()
{
    db_.reset();
}

// Writes the record to the table and hands it to the session. Then it writes the device columns
// through saveDxUser with trimmed values, the route detection takes, so a stored record also
// carries its device.
void FrmPeiZhiTest::store(const PeiZhi& rec)
{
    QVERIFY(SavePeiZhi(db_->db(), rec));
    db_->session().setSettings(rec);
    // A QVERIFY inside a void helper returns only from the helper; the calling test carries on,
    // but the failure is already recorded.
    QVERIFY(
        saveDxUser(rec.DxUserFlag.trimmed(), rec.DxUser.trimmed(), rec.DxUserCom.trimmed(), rec.DxUserSjErr.trimmed()));
}

// Starts from the session's current record so that only the four device values change. rec goes
// back to the session after SaveDxUser whatever that returned, and the result tells the caller
// whether the table write worked.
bool FrmPeiZhiTest::saveDxUser(const QString& flag, const QString& device, const QString& port, const QString& quirk)
{
    PeiZhi rec = db_->session().settings();
    const bool ok = SaveDxUser(db_->db(), rec, flag, device, port, quirk);
    db_->session().setSettings(rec);
    return ok;
}

// Reads the table rather than the session, so tests can tell what was saved from what is only in
// memory. A failed read only warns and returns a default record, which then fails the comparisons.
PeiZhi FrmPeiZhiTest::stored()
{
    PeiZhi rec;
    if (!LoadPeiZhi(db_->db(), rec))
        qWarning("settings row cannot be read");
    return rec;
}

void FrmPeiZhiTest::loadsTheRecord()
{
    PeiZhi rec = db_->session().settings();
    rec.DxTail = QStringLiteral("金橘子");
    rec.DxDayLim = 250;
    rec.DxSendTime = QStringLiteral("21:00");
    rec.DxHistKeep = 3;
    rec.DxStackKeep = 7;
    rec.strZjUnit = QStringLiteral("季");
    rec.intHaveShui = 1;
    // 0.1f is shown as "0.1", not as the float's longer decimal expansion.
    rec.ShuiRate = 0.1f;
    rec.ShuiOutRate = 123.5f;
    rec.strShuiUnit = QStringLiteral("2月");
    rec.intHaveDian = 0;
    rec.strOtherUnit = QStringLiteral("周"); // not an item: the first one is shown
    rec.intPrint = 1;
    rec.strCompany = QStringLiteral("金橘子公寓");
    rec.intDxCharge = 1;
    rec.intDxPassDays = -3;
    rec.intDxEndDays = 2;
    store(rec);

    frmPeiZhi w(db_->session());
    QCOMPARE(w.windowTitle(), QStringLiteral("系统设置"));
    QCOMPARE(child<QLineEdit>(w, "txtDxTail")->text(), QStringLiteral("金橘子"));
    QCOMPARE(child<QLineEdit>(w, "txtDxDayLim")->text(), QStringLiteral("250"));
    QCOMPARE(child<QComboBox>(w, "cboDxSendTime")->currentText(), QStringLiteral("21:00"));
    // DxHistKeep is an index into the list: 3 selects the fourth item, "保留3月", after 长期有效, 保留1年
    // and 保留半年.
    QCOMPARE(child<QComboBox>(w, "cboDxHistKeep")->currentText(), QStringLiteral("保留3月"));
    // DxStackKeep, unlike DxHistKeep, is matched by its text: 7 selects "7".
    QCOMPARE(child<QComboBox>(w, "cboDxStackKeep")->currentText(), QStringLiteral("7"));
    QCOMPARE(child<QComboBox>(w, "cboStrZjUnit")->currentText(), QStringLiteral("季"));
    QCOMPARE(child<QLineEdit>(w, "txtShuiRate")->text(), QStringLiteral("0.1"));
    QCOMPARE(child<QLineEdit>(w, "txtShuiOutRate")->text(), QStringLiteral("123.5"));
    QCOMPARE(child<QComboBox>(w, "cboStrShuiUnit")->currentText(), QStringLiteral("2月"));
    QCOMPARE(child<QComboBox>(w, "cboStrOtherUnit")->currentText(), QStringLiteral("月"));
    QVERIFY(child<QCheckBox>(w, "chkIntHaveShui")->isChecked());
    QVERIFY(!child<QCheckBox>(w, "chkIntHaveDian")->isChecked());
    QVERIFY(child<QCheckBox>(w, "chkIntPrint")->isChecked());
    // intPrint 1 selects OptPrint1; savesTheRecord shows 2 selecting OptPrint2.
    QVERIFY(child<QRadioButton>(w, "OptPrint1")->isChecked());
    QCOMPARE(child<QLineEdit>(w, "txtCompany")->text(), QStringLiteral("金橘子公寓"));
    QCOMPARE(child<QLineEdit>(w, "txtIntDxPassDays")->text(), QStringLiteral("-3"));
    QCOMPARE(child<QLineEdit>(w, "txtIntDxEndDays")->text(), QStringLiteral("2"));
    // The template is the session's default record trimmed, and the counter shows its length.
    QCOMPARE(child<QPlainTextEdit>(w, "txtContent")->toPlainText(), db_->session().settings().strDxContent.trimmed());
    QCOMPARE(child<QLabel>(w, "lblZfNums")->text(),
             QString::number(db_->session().settings().strDxContent.trimmed().size()));
    // Check1 is the rent box, which rentStaysChecked shows cannot be cleared.
    QVERIFY(child<QCheckBox>(w, "Check1")->isChecked());
}

void FrmPeiZhiTest::listsHoldTheirItems()
{
    frmPeiZhi w(db_->session());
    const auto items = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    };
    const QStringList times = items(child<QComboBox>(w, "cboDxSendTime"));
    // The times are hourly from 06:00 to 22:00: 22 - 6 + 1 = 17 items.
    QCOMPARE(times.size(), 17);
    QCOMPARE(times.first(), QStringLiteral("06:00"));
    QCOMPARE(times.last(), QStringLiteral("22:00"));
    const QStringList stack = items(child<QComboBox>(w, "cboDxStackKeep"));
    QCOMPARE(stack.size(), 15);
    QCOMPARE(stack.last(), QStringLiteral("15"));
    QCOMPARE(items(child<QComboBox>(w, "cboDxHistKeep")),
             QStringList({"长期有效", "保留1年", "保留半年", "保留3月", "保留1月"}));
    for (const char* name : {"cboStrZjUnit", "cboStrShuiUnit", "cboStrDianUnit", "cboStrMeiUnit", "cboStrOtherUnit"})
        QCOMPARE(items(child<QComboBox>(w, name)), QStringList({"月", "2月", "季", "半年", "年"}));
    QStringList names;
    // The five placeholder labels; in placeholderLabels, label 0 inserts {房间号} and label 4 inserts
    // {最迟缴费日期}, matching these names.
    for (int i = 0; i < 5; ++i)
        names << child<QLabel>(w, qPrintable(QStringLiteral("lblName1_%1").arg(i)))->text();
    QCOMPARE(names, QStringList({"房间号", "承租人", "称谓", "费用名称", "最迟缴费日期"}));
}

// Only the flag "1" counts as registered; "0" and an empty flag both leave detection enabled and
// deregistration disabled.
void FrmPeiZhiTest::deviceButtons_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("senseEnabled");
    QTest::newRow("registered") << "1" << false;
    QTest::newRow("none") << "0" << true;
    QTest::newRow("empty flag") << "" << true;
}

void FrmPeiZhiTest::deviceButtons()
{
    QFETCH(QString, flag);
    QFETCH(bool, senseEnabled);
    QVERIFY(saveDxUser(flag, QStringLiteral("Nokia 6230"), QStringLiteral("COM3"), QStringLiteral("0")));
    frmPeiZhi w(db_->session());
    // The device name and port are shown whatever the flag is, and the device name box cannot be
    // edited.
    QCOMPARE(child<QLineEdit>(w, "txtDxUser")->text(), QStringLiteral("Nokia 6230"));
    QCOMPARE(child<QLineEdit>(w, "txtDxUserCom")->text(), QStringLiteral("COM3"));
    QVERIFY(child<QLineEdit>(w, "txtDxUser")->isReadOnly());
    QCOMPARE(child<QPushButton>(w, "cmdSjAutoSense")->isEnabled(), senseEnabled);
    QCOMPARE(child<QPushButton>(w, "cmdSjZhuXiao")->isEnabled(), !senseEnabled);
}

// Each row names a check box and the widgets that must be enabled exactly when it is checked.
void FrmPeiZhiTest::enableRules_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("followers");
    QTest::newRow("water") << "chkIntHaveShui" << QStringList{"lblShui1",    "lblShui2",       "lblShui3",
                                                              "txtShuiRate", "txtShuiOutRate", "cboStrShuiUnit"};
    QTest::newRow("electricity") << "chkIntHaveDian"
                                 << QStringList{"lblDian1",        "lblDian2",      "lblDian3",
                                                "txtDianFengRate", "txtDianGuRate", "cboStrDianUnit"};
    QTest::newRow("gas") << "chkIntHaveMei" << QStringList{"lblMei1", "lblMei2", "txtMeiRate", "cboStrMeiUnit"};
    QTest::newRow("other") << "chkIntHaveOther" << QStringList{"lblOther", "cboStrOtherUnit"};
    QTest::newRow("print") << "chkIntPrint" << QStringList{"OptPrint1", "OptPrint2", "lblCompany", "txtCompany"};
    // Only the first and last placeholder labels are listed, standing for all five.
    QTest::newRow("reminders") << "chkIntDxCharge"
                               << QStringList{"lblCharge1", "txtIntDxPassDays", "lblCharge2", "txtIntDxEndDays",
                                              "txtContent", "lblZfNums",        "lblName1_0", "lblName1_4"};
    QTest::newRow("backup") << "chkIntAutoBkup" << QStringList{"lblAutoBkup", "txtStrAutoBkup", "cmdAutoBkup"};
}

// Each check box enables its group when the window opens and whenever it changes.
void FrmPeiZhiTest::enableRules()
{
    QFETCH(QString, box);
    QFETCH(QStringList, followers);
    // Runs once with every switch off and once with every switch on, so each group is seen
    // starting both ways.
    for (const bool initially : {false, true}) {
        PeiZhi rec = db_->session().settings();
        rec.intHaveShui = rec.intHaveDian = rec.intHaveMei = rec.intHaveOther = initially;
        // Printing is stored as 0 for off, 1 for OptPrint1 or 2 for OptPrint2, so on is written as
        // 2 here.
        rec.intPrint = initially ? 2 : 0;
        rec.intDxCharge = rec.intAutoBkup = initially;
        // The record that turns printing on also carries the company name, which the window
        // requires before it saves printing.
        rec.strCompany = QStringLiteral("金橘子");
        store(rec);
        frmPeiZhi w(db_->session());
        auto* chk = child<QCheckBox>(w, qPrintable(box));
        QCOMPARE(chk->isChecked(), initially);
        // The first setChecked repeats the loaded state and emits no signal, so it checks the
        // state set on opening; the next two go through the toggle handler both ways.
        for (const bool on : {initially, !initially, initially}) {
            chk->setChecked(on);
            for (const QString& name : followers) {
                auto* f = w.findChild<QWidget*>(name);
                QVERIFY2(f, qPrintable(name));
                QVERIFY2(f->isEnabled() == on, qPrintable(name));
            }
        }
    }
}

// show is needed for the real mouse click; both the mouse click and click() leave the rent box
// checked.
void FrmPeiZhiTest::rentStaysChecked()
{
    frmPeiZhi w(db_->session());
    w.show();
    auto* rent = child<QCheckBox>(w, "Check1");
    QTest::mouseClick(rent, Qt::LeftButton);
    QVERIFY(rent->isChecked());
    rent->click();
    QVERIFY(rent->isChecked());
}

// refusals() sets the start day to 0 and the latest day to 3 and turns water, electricity,
// reminders and printing on before typing, so every row reaches its check.
void FrmPeiZhiTest::refusals_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("message");
    // "07" is a format error because of its leading zero, even though it reads as 7.
    QTest::newRow("start day") << "txtIntDxPassDays"
                               << "07"
                               << "txtIntDxPassDays" << true << "过期后第多少天开始短信欠费提醒值格式错误！";
    QTest::newRow("latest day") << "txtIntDxEndDays"
                                << "1.5"
                                << "txtIntDxEndDays" << true << "过期后提醒租户最迟缴费天数值格式错误！";
    // The latest day stays at 3, so a start day of 4 comes after it.
    QTest::newRow("start after latest") << "txtIntDxPassDays"
                                        << "4"
                                        << "txtIntDxPassDays" << true
                                        << "过期后提醒租户最迟缴费天数值不应小于过期后第多少天开始短信欠费提醒值！";
    // The template and the company are only focused on refusal; their text is not selected.
    QTest::newRow("empty template") << "txtContent"
                                    << " \n "
                                    << "txtContent" << false << "如果启动了短信欠费提醒,短信内容模板不能为空!";
    QTest::newRow("no company") << "txtCompany"
                                << "  "
                                << "txtCompany" << false << "打印收据时,要输入单位名称!";
    // The limit runs from 1 to 29999, so 30000 is one past the top; savesTheRecord stores 29999.
    QTest::newRow("daily limit") << "txtDxDayLim"
                                 << "30000"
                                 << "txtDxDayLim" << true << "每天短信限量应为1到29999之间的整数！";
    QTest::newRow("water rate") << "txtShuiRate"
                                << "两元"
                                << "txtShuiRate" << true << "水费费率应为不小于0的数值！";
    QTest::newRow("electricity shared") << "txtDianGuRate"
                                        << "-1"
                                        << "txtDianGuRate" << true << "电费平摊应为不小于0的数值！";
    // A rate is stored in single precision: refused unless it is kept as typed.
    QTest::newRow("water rate a float cannot keep")
        << "txtShuiRate"
        << "99999999999"
        << "txtShuiRate" << true << "水费费率的有效数字过多，无法按原样保存！";
    // A shared rate may have at most four decimals; 0.12345 has five.
    QTest::newRow("water shared to five places") << "txtShuiOutRate"
                                                 << "0.12345"
                                                 << "txtShuiOutRate" << true << "水费平摊最多只能有4位小数！";
    // Exponent notation is refused with the plain format message instead of being taken as 100000.
    QTest::newRow("electricity rate with an exponent") << "txtDianFengRate"
                                                       << "1e5"
                                                       << "txtDianFengRate" << true << "电费费率应为不小于0的数值！";
}

// A refused value keeps the window open with its text, focus and selection, and writes nothing.
void FrmPeiZhiTest::refusals()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, focus);
    QFETCH(bool, selected);
    QFETCH(QString, message);
    PeiZhi rec = db_->session().settings();
    rec.intHaveShui = rec.intHaveDian = 1;
    rec.intDxCharge = 1;
    rec.intDxPassDays = 0;
    rec.intDxEndDays = 3;
    rec.intPrint = 1;
    rec.strCompany = QStringLiteral("金橘子公寓");
    store(rec);
    const PeiZhi before = stored();

    frmPeiZhi w(db_->session());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // txtContent is the only box in the rows that is not a line edit.
    if (auto* line = w.findChild<QLineEdit*>(box))
        line->setText(value);
    else
        child<QPlainTextEdit>(w, "txtContent")->setPlainText(value);
    child<QLineEdit>(w, "txtDxTail")->setText(QStringLiteral("改了")); // must not reach the table
    child<QPushButton>(w, "cmdOK")->click();

    QCOMPARE(w.statusText(), message);
    QVERIFY(w.isVisible());
    // The dialog never closed, so its result is still the initial Rejected.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(w.focusWidget());
    QCOMPARE(w.focusWidget()->objectName(), focus);
    if (selected) {
        auto* line = child<QLineEdit>(w, qPrintable(focus));
        // The whole text is selected, so typing replaces the refused value.
        QCOMPARE(line->selectedText(), line->text());
    }
    // DxTail was changed in the window, so an unchanged value in both the table and the session
    // shows that the refused confirm wrote nothing.
    QCOMPARE(stored().DxTail, before.DxTail);
    QCOMPARE(db_->session().settings().DxTail, before.DxTail);
}

void FrmPeiZhiTest::savesTheRecord()
{
    // A device with quirk "2" is registered first, so the end of the test can show that the
    // window's save leaves it alone.
    QVERIFY(saveDxUser(QStringLiteral("1"), QStringLiteral("WAVECOM"), QStringLiteral("COM4"), QStringLiteral("2")));
    frmPeiZhi w(db_->session());
    // Blanks around values are dropped on save: the padded tail is stored trimmed and " +7 "
    // becomes 7.
    child<QLineEdit>(w, "txtDxTail")->setText(QStringLiteral(" 金橘子 "));
    child<QLineEdit>(w, "txtDxDayLim")->setText(QStringLiteral("29999"));
    child<QComboBox>(w, "cboDxSendTime")->setCurrentText(QStringLiteral("22:00"));
    // Index 4 is "保留1月" and is stored as the number 4.
    child<QComboBox>(w, "cboDxHistKeep")->setCurrentIndex(4);
    child<QComboBox>(w, "cboDxStackKeep")->setCurrentText(QStringLiteral("15"));
    child<QComboBox>(w, "cboStrZjUnit")->setCurrentText(QStringLiteral("半年"));
    child<QCheckBox>(w, "chkIntHaveShui")->setChecked(true);
    child<QLineEdit>(w, "txtShuiRate")->setText(QStringLiteral("2.5"));
    child<QLineEdit>(w, "txtShuiOutRate")->setText(QStringLiteral("0.1"));
    child<QComboBox>(w, "cboStrShuiUnit")->setCurrentText(QStringLiteral("季"));
    child<QCheckBox>(w, "chkIntHaveDian")->setChecked(false);
    child<QCheckBox>(w, "chkIntHaveMei")->setChecked(true);
    // A rate without a leading zero is accepted: ".5" is stored as 0.5.
    child<QLineEdit>(w, "txtMeiRate")->setText(QStringLiteral(".5"));
    child<QCheckBox>(w, "chkIntHaveOther")->setChecked(true);
    child<QComboBox>(w, "cboStrOtherUnit")->setCurrentText(QStringLiteral("年"));
    child<QCheckBox>(w, "chkIntPrint")->setChecked(true);
    child<QRadioButton>(w, "OptPrint2")->setChecked(true);
    child<QLineEdit>(w, "txtCompany")->setText(QStringLiteral("金橘子公寓"));
    child<QCheckBox>(w, "chkIntDxCharge")->setChecked(true);
    // Negative start days are allowed.
    child<QLineEdit>(w, "txtIntDxPassDays")->setText(QStringLiteral("-10"));
    child<QLineEdit>(w, "txtIntDxEndDays")->setText(QStringLiteral(" +7 "));
    child<QPlainTextEdit>(w, "txtContent")->setPlainText(QStringLiteral("  {承租人}您好  "));
    child<QPushButton>(w, "cmdOK")->click();

    QCOMPARE(w.statusText(), QStringLiteral("系统设置参数保存成功!"));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    const PeiZhi rec = stored();
    QCOMPARE(rec.DxTail.trimmed(), QStringLiteral("金橘子"));
    QCOMPARE(rec.DxDayLim, qint16(29999));
    QCOMPARE(rec.DxSendTime.trimmed(), QStringLiteral("22:00"));
    QCOMPARE(rec.DxHistKeep, quint8(4));
    QCOMPARE(rec.DxStackKeep, quint8(15));
    QCOMPARE(rec.strZjUnit.trimmed(), QStringLiteral("半年"));
    QCOMPARE(rec.intHaveShui, quint8(1));
    // Rates are compared as floats because the record holds them in single precision.
    QCOMPARE(rec.ShuiRate, 2.5f);
    QCOMPARE(rec.ShuiOutRate, 0.1f);
    QCOMPARE(rec.strShuiUnit.trimmed(), QStringLiteral("季"));
    QCOMPARE(rec.intHaveDian, quint8(0));
    QCOMPARE(rec.intHaveMei, quint8(1));
    QCOMPARE(rec.MeiRate, 0.5f);
    QCOMPARE(rec.intHaveOther, quint8(1));
    QCOMPARE(rec.strOtherUnit.trimmed(), QStringLiteral("年"));
    QCOMPARE(rec.intPrint, quint8(2));
    QCOMPARE(rec.strCompany.trimmed(), QStringLiteral("金橘子公寓"));
    QCOMPARE(rec.intDxCharge, quint8(1));
    QCOMPARE(rec.intDxPassDays, qint16(-10));
    QCOMPARE(rec.intDxEndDays, qint16(7));
    QCOMPARE(rec.strDxContent.trimmed(), QStringLiteral("{承租人}您好"));
    // The device belongs to detection and deregistration, not to this window.
    QCOMPARE(rec.DxUserFlag.text(), QStringLiteral("1"));
    QCOMPARE(rec.DxUser.trimmed(), QStringLiteral("WAVECOM"));
    QCOMPARE(rec.DxUserCom.trimmed(), QStringLiteral("COM4"));
    // The record in memory carries the same values.
    QCOMPARE(db_->session().settings().intDxPassDays, qint16(-10));
    QCOMPARE(db_->session().settings().ShuiOutRate, 0.1f);
    QCOMPARE(db_->session().settings().DxUser.trimmed(), QStringLiteral("WAVECOM"));
}

void FrmPeiZhiTest::failedSaveKeepsValuesInMemory()
{
    // The table is dropped after the window has loaded, so only the save fails.
    frmPeiZhi w(db_->session());
    QVERIFY(db_->db().execute(QStringLiteral("DROP TABLE PeiZhi")));
    child<QLineEdit>(w, "txtDxDayLim")->setText(QStringLiteral("321"));
    child<QPushButton>(w, "cmdOK")->click();
    QCOMPARE(w.statusText(), QStringLiteral("系统设置参数保存失败!"));
    QCOMPARE(w.result(), int(QDialog::Accepted)); // closes whatever the outcome
    // The value reaches the session even though the table write failed.
    QCOMPARE(db_->session().settings().DxDayLim, qint16(321));
}

// Changes two values and cancels; neither the session nor the table may change.
void FrmPeiZhiTest::cancelWritesNothing()
{
    const PeiZhi before = db_->session().settings();
    frmPeiZhi w(db_->session());
    child<QLineEdit>(w, "txtDxDayLim")->setText(QStringLiteral("321"));
    child<QCheckBox>(w, "chkIntAutoBkup")->setChecked(true);
    child<QPushButton>(w, "cmdNo")->click();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(db_->session().settings().DxDayLim, before.DxDayLim);
    QCOMPARE(stored().DxDayLim, before.DxDayLim);
    QCOMPARE(stored().intAutoBkup, before.intAutoBkup);
}

// Turning printing off throws away the edits to its group: the company name and the choice go back
// to the stored name and OptPrint1.
void FrmPeiZhiTest::printOffRestoresStoredValues()
{
    PeiZhi rec = db_->session().settings();
    rec.intPrint = 1;
    rec.strCompany = QStringLiteral("金橘子公寓");
    store(rec);
    frmPeiZhi w(db_->session());
    child<QLineEdit>(w, "txtCompany")->setText(QStringLiteral("别的名字"));
    child<QRadioButton>(w, "OptPrint2")->setChecked(true);
    child<QCheckBox>(w, "chkIntPrint")->setChecked(false);
    QCOMPARE(child<QLineEdit>(w, "txtCompany")->text(), QStringLiteral("金橘子公寓"));
    QVERIFY(child<QRadioButton>(w, "OptPrint1")->isChecked());
    child<QPushButton>(w, "cmdOK")->click();
    // With printing off the flag is saved as 0, but the stored company name is kept.
    QCOMPARE(stored().intPrint, quint8(0));
    QCOMPARE(stored().strCompany.trimmed(), QStringLiteral("金橘子公寓"));
}

// Values that would be refused are typed and then the switch is turned off; restoring the stored
// 1, 5 and template is what lets the confirm succeed.
void FrmPeiZhiTest::reminderOffRestoresStoredValues()
{
    PeiZhi rec = db_->session().settings();
    rec.intDxCharge = 1;
    rec.intDxPassDays = 1;
    rec.intDxEndDays = 5;
    rec.strDxContent = QStringLiteral("{房间号}到期");
    store(rec);
    frmPeiZhi w(db_->session());
    child<QLineEdit>(w, "txtIntDxPassDays")->setText(QStringLiteral("abc"));
    child<QLineEdit>(w, "txtIntDxEndDays")->setText(QStringLiteral("-9"));
    child<QPlainTextEdit>(w, "txtContent")->setPlainText(QString());
    child<QCheckBox>(w, "chkIntDxCharge")->setChecked(false);
    QCOMPARE(child<QLineEdit>(w, "txtIntDxPassDays")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>(w, "txtIntDxEndDays")->text(), QStringLiteral("5"));
    QCOMPARE(child<QPlainTextEdit>(w, "txtContent")->toPlainText(), QStringLiteral("{房间号}到期"));
    child<QPushButton>(w, "cmdOK")->click();
    QCOMPARE(w.statusText(), QStringLiteral("系统设置参数保存成功!"));
    // Only the flag changes; the stored days and template stay.
    QCOMPARE(stored().intDxCharge, quint8(0));
    QCOMPARE(stored().intDxPassDays, qint16(1));
    QCOMPARE(stored().strDxContent.trimmed(), QStringLiteral("{房间号}到期"));
}

// Line breaks are removed, not turned into blanks. The box holds the 14 characters "  您好{承租人}请缴费
// ", but the counter reads 10 because blanks at either end are not counted: 2 + 5 + 3.
void FrmPeiZhiTest::templateLosesLineBreaks()
{
    frmPeiZhi w(db_->session());
    auto* box = child<QPlainTextEdit>(w, "txtContent");
    box->setPlainText(QString());
    box->insertPlainText(QStringLiteral("  您好\r\n{承租人}\n请缴费  "));
    QCOMPARE(box->toPlainText(), QStringLiteral("  您好{承租人}请缴费  "));
    QCOMPARE(child<QLabel>(w, "lblZfNums")->text(), QStringLiteral("10"));
    // The cursor ends after the inserted text.
    QCOMPARE(box->textCursor().position(), int(box->toPlainText().size()));
}

// A box already at its 167-character limit refuses a two-character insert whole instead of keeping
// part of it, and the counter stays at 167.
void FrmPeiZhiTest::templateKeepsItsLimit()
{
    frmPeiZhi w(db_->session());
    auto* box = child<QPlainTextEdit>(w, "txtContent");
    const QString full(167, QLatin1Char('x'));
    box->setPlainText(full);
    QTextCursor c = box->textCursor();
    c.setPosition(10);
    box->setTextCursor(c);
    box->insertPlainText(QStringLiteral("yy"));
    QCOMPARE(box->toPlainText(), full);
    QCOMPARE(child<QLabel>(w, "lblZfNums")->text(), QStringLiteral("167"));
}

void FrmPeiZhiTest::placeholderLabels()
{
    frmPeiZhi w(db_->session());
    w.show();
    auto* box = child<QPlainTextEdit>(w, "txtContent");
    child<QCheckBox>(w, "chkIntDxCharge")->setChecked(true);
    box->setPlainText(QStringLiteral("您好,请缴费"));
    QTextCursor c = box->textCursor();
    c.setPosition(2);
    box->setTextCursor(c);
    auto* room = child<QLabel>(w, "lblName1_0");
    // After the two clicks the template holds one {房间号}, and the cursor sits at 7, just after it:
    // 2 + 5.
    QTest::mouseClick(room, Qt::LeftButton);
    QTest::mouseClick(room, Qt::LeftButton);
    QCOMPARE(box->toPlainText(), QStringLiteral("您好{房间号},请缴费"));
    QCOMPARE(box->textCursor().position(), 7);
    // The next label inserts at that cursor.
    QTest::mouseClick(child<QLabel>(w, "lblName1_4"), Qt::LeftButton);
    QCOMPARE(box->toPlainText(), QStringLiteral("您好{房间号}{最迟缴费日期},请缴费"));
    QCOMPARE(child<QLabel>(w, "lblZfNums")->text(), QString::number(box->toPlainText().size()));

    // With reminders off the labels do nothing.
    child<QCheckBox>(w, "chkIntDxCharge")->setChecked(false);
    const QString off = box->toPlainText();
    QTest::mouseClick(child<QLabel>(w, "lblName1_1"), Qt::LeftButton);
    QCOMPARE(box->toPlainText(), off);
}

void FrmPeiZhiTest::placeholderInsideAnother()
{
    frmPeiZhi w(db_->session());
    w.show();
    child<QCheckBox>(w, "chkIntDxCharge")->setChecked(true);
    auto* box = child<QPlainTextEdit>(w, "txtContent");
    box->setPlainText(QStringLiteral("abc{承租人}"));
    QTextCursor c = box->textCursor();
    // Position 5 is inside {承租人}: a, b, c, the brace and 承 come before it.
    c.setPosition(5);
    box->setTextCursor(c);
    // Calls the handler directly for each of the five indices; none of them inserts inside an
    // existing placeholder.
    for (int i = 0; i < 5; ++i)
        w.lblName1_Click(i);
    QCOMPARE(box->toPlainText(), QStringLiteral("abc{承租人}"));
}

// saved means the day limit reached the table; open means the window is still visible afterwards.
void FrmPeiZhiTest::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("open");
    const int enter = Qt::Key_Return, escape = Qt::Key_Escape;
    QTest::newRow("Enter in a text box saves") << "txtDxDayLim" << enter << true << false;
    // Enter in the template neither saves nor adds a line break.
    QTest::newRow("Enter in the template stays there") << "txtContent" << enter << false << true;
    QTest::newRow("keypad Enter in the template") << "txtContent" << int(Qt::Key_Enter) << false << true;
    QTest::newRow("Enter in a list saves") << "cboStrZjUnit" << enter << true << false;
    QTest::newRow("Enter on a check box saves") << "chkIntDxCharge" << enter << true << false;
    QTest::newRow("Enter on 确定") << "cmdOK" << enter << true << false;
    // Enter on cmdNo closes without saving.
    QTest::newRow("Enter on 取消") << "cmdNo" << enter << false << false;
    QTest::newRow("Enter on 浏览 chooses a file") << "cmdAutoBkup" << enter << false << true;
    QTest::newRow("Enter on a check box of 其他选项 saves") << "chkSkipPaidReminders" << enter << true << false;
    QTest::newRow("Enter in the quiet hour's list saves") << "cboQuietFrom" << enter << true << false;
    // Escape closes without saving from any box, the template included.
    QTest::newRow("Escape in the quiet hour's list") << "cboQuietFrom" << escape << false << false;
    QTest::newRow("Escape in a text box") << "txtDxDayLim" << escape << false << false;
    QTest::newRow("Escape in the template") << "txtContent" << escape << false << false;
}

void FrmPeiZhiTest::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, saved);
    QFETCH(bool, open);
    PeiZhi rec = db_->session().settings();
    // Backup is stored on so that the browse button is enabled and can take the focus.
    rec.intAutoBkup = 1;
    store(rec);
    const qint16 before = stored().DxDayLim;
    frmPeiZhi w(db_->session());
    // Turning reminders on enables the template box.
    child<QCheckBox>(w, "chkIntDxCharge")->setChecked(true);
    // 77 marks a save: the table holds it only if the key confirmed the window.
    child<QLineEdit>(w, "txtDxDayLim")->setText(QStringLiteral("77"));
    auto* box = child<QPlainTextEdit>(w, "txtContent");
    box->setPlainText(QStringLiteral("{房间号}请缴"));
    // The cursor at the end is where a line break would go if Enter reached the template.
    box->moveCursor(QTextCursor::End);
    const bool browses = focus == QLatin1String("cmdAutoBkup");
    if (browses) // answered in advance only where a file dialog opens
        FileDialogs::setNextFileName(QStringLiteral("/mnt/usb/新.txt"));
    zuke::test::pressOn(child<QWidget>(w, qPrintable(focus)), key);
    QCOMPARE(stored().DxDayLim, saved ? qint16(77) : before);
    QCOMPARE(w.isVisible(), open);
    // The template keeps no line break and what was typed stays where it was.
    QCOMPARE(box->toPlainText(), QStringLiteral("{房间号}请缴"));
    if (browses)
        QCOMPARE(QDir::fromNativeSeparators(child<QLineEdit>(w, "txtStrAutoBkup")->text()),
                 QStringLiteral("/mnt/usb/新.txt"));
}

// defaultShown is true only when backup is on and no path is stored; when backup is off the box
// shows the stored path or nothing.
void FrmPeiZhiTest::backupPathShown_data()
{
    QTest::addColumn<int>("on");
    QTest::addColumn<QString>("storedPath");
    QTest::addColumn<bool>("defaultShown");
    QTest::newRow("on, none stored") << 1 << "" << true;
    QTest::newRow("on, stored") << 1 << "/mnt/usb/备份.txt" << false;
    QTest::newRow("off, stored") << 0 << "/mnt/usb/备份.txt" << false;
    QTest::newRow("off, none stored") << 0 << "" << false;
}

// Stores each case, opens the window, then switches backup on, off and on again.
void FrmPeiZhiTest::backupPathShown()
{
    QFETCH(int, on);
    QFETCH(QString, storedPath);
    QFETCH(bool, defaultShown);
    PeiZhi rec = db_->session().settings();
    rec.intAutoBkup = quint8(on);
    rec.strAutoBkup = storedPath;
    store(rec);
    frmPeiZhi w(db_->session());
    // The default is 自动备份.txt in the database's folder, written with native separators.
    const QString defaultPath = QDir::toNativeSeparators(db_->folder() + QStringLiteral("/自动备份.txt"));
    QCOMPARE(child<QLineEdit>(w, "txtStrAutoBkup")->text(), defaultShown ? defaultPath : storedPath);
    // Switching it on shows the stored path or the default; off empties the box.
    auto* chk = child<QCheckBox>(w, "chkIntAutoBkup");
    const QString whenOn = storedPath.isEmpty() ? defaultPath : storedPath;
    chk->setChecked(true);
    QCOMPARE(child<QLineEdit>(w, "txtStrAutoBkup")->text(), whenOn);
    chk->setChecked(false);
    QCOMPARE(child<QLineEdit>(w, "txtStrAutoBkup")->text(), QString());
    chk->setChecked(true);
    QCOMPARE(child<QLineEdit>(w, "txtStrAutoBkup")->text(), whenOn);
}

// Switching backup off saves an empty path, even though a path was stored.
void FrmPeiZhiTest::backupOffStoresEmptyPath()
{
    PeiZhi rec = db_->session().settings();
    rec.intAutoBkup = 1;
    rec.strAutoBkup = QStringLiteral("/mnt/usb/备份.txt");
    store(rec);
    frmPeiZhi w(db_->session());
    child<QCheckBox>(w, "chkIntAutoBkup")->setChecked(false);
    child<QPushButton>(w, "cmdOK")->click();
    QCOMPARE(stored().intAutoBkup, quint8(0));
    QCOMPARE(stored().strAutoBkup.trimmed(), QString());
    // And on with no path of its own chosen: the default beside the database is stored.
    frmPeiZhi again(db_->session());
    child<QCheckBox>(again, "chkIntAutoBkup")->setChecked(true);
    child<QPushButton>(again, "cmdOK")->click();
    QCOMPARE(stored().intAutoBkup, quint8(1));
    QCOMPARE(stored().strAutoBkup.trimmed(), QDir::toNativeSeparators(db_->folder() + QStringLiteral("/自动备份.txt")));
}

void FrmPeiZhiTest::defaultBackupPathTooLong_data()
{
    QTest::addColumn<int>("on");         // backup to a chosen file when the window opens
    QTest::addColumn<QString>("typed");  // into the path box before saving; "-" leaves it
    QTest::addColumn<QString>("status"); // after saving
    QTest::addColumn<QString>("kept");   // the stored path; "-" when the record is refused
    const QString saved = QStringLiteral("系统设置参数保存成功!");
    const QString tooLong = QStringLiteral("备份文件路径太长(最多100个字符),请另选位置!");
    // The default does not fit, so the box stays empty and saving stores an empty path with the
    // flag on.
    QTest::newRow("open with it on: said, nothing cut stored") << 1 << "-" << saved << "";
    QTest::newRow("switched on: said, nothing cut stored") << 0 << "-" << saved << "";
    // "/mnt/" 5 + 100 + ".txt" 4 = 109 characters, over the 100 allowed, so the record is refused.
    QTest::newRow("a long path typed is refused")
        << 1 << "/mnt/" + QString(100, QLatin1Char('x')) + ".txt" << tooLong << "-";
    QTest::newRow("a short path typed is kept") << 1 << "/mnt/usb/备份.txt" << saved << "/mnt/usb/备份.txt";
}

// A database in a deep folder: the default path does not fit the record, so it is never stored cut.
void FrmPeiZhiTest::defaultBackupPathTooLong()
{
    QFETCH(int, on);
    QFETCH(QString, typed);
    QFETCH(QString, status);
    QFETCH(QString, kept);
    PeiZhi rec = db_->session().settings();
    rec.intAutoBkup = quint8(on);
    rec.strAutoBkup = QString();
    store(rec);
    // The database moves under a 90-character folder, so the default path beside it runs past 100
    // characters.
    db_->session().setDatabasePath(db_->folder() + QLatin1Char('/') + QString(90, QLatin1Char('d')) +
                                   QStringLiteral("/zuke1.mdb"));
    frmPeiZhi w(db_->session());
    auto* chk = child<QCheckBox>(w, "chkIntAutoBkup");
    // A window opened with backup off says nothing until backup is switched on.
    if (!on) {
        QCOMPARE(w.statusText(), QString());
        chk->setChecked(true);
    }
    // The box stays empty instead of holding a cut path, and the status shows the notice.
    QCOMPARE(child<QLineEdit>(w, "txtStrAutoBkup")->text(), QString());
    QCOMPARE(w.statusText(), defaultBackupTooLongText());
    if (typed != QLatin1String("-"))
        child<QLineEdit>(w, "txtStrAutoBkup")->setText(typed);
    child<QPushButton>(w, "cmdOK")->click();
    QTEST(w.statusText(), "status");
    // A refused record leaves the stored flag as it was; otherwise backup is saved as on.
    QCOMPARE(stored().intAutoBkup, quint8(kept == QLatin1String("-") ? on : 1));
    QCOMPARE(QDir::fromNativeSeparators(stored().strAutoBkup.trimmed()), kept == QLatin1String("-") ? QString() : kept);
}

// shown is what the path box and then the table hold; status is the window's message after
// browsing.
void FrmPeiZhiTest::backupBrowse_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("status");
    const QString before = QStringLiteral("/mnt/usb/旧.txt");
    QTest::newRow("chosen") << "/mnt/usb/新.txt"
                            << "/mnt/usb/新.txt"
                            << "";
    // A name without an extension gets ".txt".
    QTest::newRow("bare name gets .txt") << "/mnt/usb/新"
                                         << "/mnt/usb/新.txt"
                                         << "";
    // An empty answer is a cancelled dialog and keeps the old path.
    QTest::newRow("cancelled") << "" << before << "";
    QTest::newRow("too long for the record")
        << "/mnt/" + QString(100, QLatin1Char('a')) + ".txt" << before << "备份文件路径太长(最多100个字符),请另选位置!";
    // LINK is replaced in the test by a link to the database file, which the window refuses with
    // the warning.
    QTest::newRow("a link to the database") << "LINK" << before << "严重警告:自动备份路径不可存取，数据自动备份失败!";
}

// The stored path starts as /mnt/usb/旧.txt, which every refused or cancelled choice must leave in
// place.
void FrmPeiZhiTest::backupBrowse()
{
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    QFETCH(QString, status);
    PeiZhi rec = db_->session().settings();
    rec.intAutoBkup = 1;
    rec.strAutoBkup = QStringLiteral("/mnt/usb/旧.txt");
    store(rec);
    frmPeiZhi w(db_->session());
    // The link is made here because the database folder is known only once the test runs.
    if (chosen == QLatin1String("LINK")) {
        chosen = db_->folder() + QStringLiteral("/db.txt");
        QVERIFY(QFile::link(db_->path(), chosen));
    }
    // Queues the answer that the next file dialog returns.
    FileDialogs::setNextFileName(chosen);
    child<QPushButton>(w, "cmdAutoBkup")->click();
    QCOMPARE(QDir::fromNativeSeparators(child<QLineEdit>(w, "txtStrAutoBkup")->text()), shown);
    QCOMPARE(w.statusText(), status);
    child<QPushButton>(w, "cmdOK")->click();
    // The path is saved as shown, so refused choices never reach the table.
    QCOMPARE(QDir::fromNativeSeparators(stored().strAutoBkup.trimmed()), shown);
}

// In a line edit, a tab and a line break each become one blank: "\t" and "\r\n" each turn into a
// single space.
void FrmPeiZhiTest::singleLineBoxesDropTabs()
{
    frmPeiZhi w(db_->session());
    auto* company = child<QLineEdit>(w, "txtCompany");
    company->setText(QString());
    company->insert(QStringLiteral("金橘子\t公寓\r\n"));
    QCOMPARE(company->text(), QStringLiteral("金橘子 公寓 "));
}

// "系统设置(&S)" opens the window modally, owned by the main window, on the main window's connection.
void FrmPeiZhiTest::openedFromTheMainWindow()
{
    frmMain main(db_->session());
    frmPeiZhi* seen = nullptr;
    bool modal = false;
    // The click below blocks in the modal window's loop, so this zero-delay timer runs inside that
    // loop; it finds the window, records whether it is modal and confirms it with 55.
    QTimer::singleShot(0, this, [&] {
        seen = main.findChild<frmPeiZhi*>();
        if (!seen)
            return;
        modal = seen->isModal();
        seen->findChild<QLineEdit*>(QStringLiteral("txtDxDayLim"))->setText(QStringLiteral("55"));
        seen->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    main.findChild<QPushButton*>(QStringLiteral("cmdPeiZhi"))->click();
    QVERIFY(seen);
    QVERIFY(modal);
    QCOMPARE(stored().DxDayLim, qint16(55));
    // The window is destroyed after it closes, not just hidden.
    QVERIFY(!main.findChild<frmPeiZhi*>()); // gone once closed
}

QTEST_MAIN(FrmPeiZhiTest)
#include "tst_settings_window.moc"
