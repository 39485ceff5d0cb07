// The settings window's own group (fraMore): what it shows, the checks of confirming, what reaches zuke.ini beside
// the database, and that an import leaves those settings as they were.
#include "core/peizhi.h"
#include "core/preferences.h"
#include "exchange/export_file.h"
#include "exchange/import_flow.h"
#include "settings/settings_window.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace zuke;
using zuke::test::child;

// Tests of the window's fraMore group; init builds a fresh database and session for every test
// function and data row, so no row sees a preferences file or values left by the one before.
class SettingsMoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Shared test state is reset first, then the database is made, so every test starts from
    // default Preferences with no preferences file on disk; checks() relies on both when it
    // expects neither to change after a refusal.
    void init();
    // Drops the database after each test so the next init starts from a new one.
    void cleanup();

    void showsTheFile();
    void switchesEnableTheirBoxes_data();
    void switchesEnableTheirBoxes();
    void checks_data();
    void checks();
    void savedWithTheRecord();
    void unwritableFileIsTold();
    void survivesAnImport();

private:
    // The path is asked of the session, so the tests write and check the same file that the window
    // saves to and that loadPreferences reads.
    QString ini() const { return db_->session().preferencesPath(); }
    // Held by pointer so that init and cleanup can replace it for each test.
    std::unique_ptr<test::TestDb> db_;
};

void SettingsMoreTest::init()
{
    test::resetTestState();
    db_ = std::make_unique<test::TestDb>();
}

void SettingsMoreTest::cleanup()
{
    db_.reset();
}

// loadPreferences runs after the file is written and before the window is built, so the session
// holds the values the window is expected to show; without it the session would keep the defaults
// it already had.
void SettingsMoreTest::showsTheFile()
{
    Preferences p;
    p.deliveryReports = false;
    p.quietFrom = QTime(22, 30);
    p.skipPaidReminders = false;
    p.leaseEndDays = 45;
    p.leaseEndSms = true;
    p.leaseEndTemplate = QStringLiteral("{房间号}租约{截止日期}到期");
    p.backupBeforeImport = false;
    QVERIFY(writePreferences(ini(), p));
    db_->session().loadPreferences();

    frmPeiZhi w(db_->session());
    QVERIFY(!child<QCheckBox>(w, "chkDeliveryReports")->isChecked());
    // quietNights and leaseEndMarks are not set in p, so these boxes show the defaults, which the
    // test expects checked.
    QVERIFY(child<QCheckBox>(w, "chkQuietNights")->isChecked());
    // A quietFrom of 22:30 appears in the editable list as the zero-padded text "22:30".
    QCOMPARE(child<QComboBox>(w, "cboQuietFrom")->currentText(), QStringLiteral("22:30"));
    QVERIFY(!child<QCheckBox>(w, "chkSkipPaidReminders")->isChecked());
    QVERIFY(child<QCheckBox>(w, "chkLeaseEndMarks")->isChecked());
    QCOMPARE(child<QLineEdit>(w, "txtLeaseEndDays")->text(), QStringLiteral("45"));
    QVERIFY(child<QCheckBox>(w, "chkLeaseEndSms")->isChecked());
    QCOMPARE(child<QLineEdit>(w, "txtLeaseEndTemplate")->text(), p.leaseEndTemplate);
    // The counter is the template's length in QString units: "{房间号}租约{截止日期}到期" is 5 + 2 + 6 + 2 =
    // 15, so the label reads "15".
    QCOMPARE(child<QLabel>(w, "lblLeaseEndNums")->text(), QString::number(p.leaseEndTemplate.size()));
    QVERIFY(!child<QCheckBox>(w, "chkBackupBeforeImport")->isChecked());
}

// The first three columns are the switches; the last three say whether the quiet-hour list, the
// days box and the template box end up enabled.
void SettingsMoreTest::switchesEnableTheirBoxes_data()
{
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<bool>("sms");
    QTest::addColumn<bool>("hourOn");
    QTest::addColumn<bool>("daysOn");
    QTest::addColumn<bool>("templateOn");
    QTest::newRow("all on") << true << true << true << true << true << true;
    // With all three switches off, every box is disabled, the days box included, since neither the
    // marks nor the message needs it.
    QTest::newRow("all off") << false << false << false << false << false << false;
    // The message counts from the same number of days as the marks.
    QTest::newRow("message without marks") << false << false << true << false << true << true;
    // With the message off, the days box stays enabled for the marks while the template is
    // disabled.
    QTest::newRow("marks without message") << true << true << false << true << true << false;
}

void SettingsMoreTest::switchesEnableTheirBoxes()
{
    QFETCH(bool, quiet);
    QFETCH(bool, marks);
    QFETCH(bool, sms);
    QFETCH(bool, hourOn);
    QFETCH(bool, daysOn);
    QFETCH(bool, templateOn);
    frmPeiZhi w(db_->session());
    // Each switch is turned both ways, so the state comes from the toggling, not from the loading.
    for (const char* name : {"chkQuietNights", "chkLeaseEndMarks", "chkLeaseEndSms"})
        child<QCheckBox>(w, name)->setChecked(!child<QCheckBox>(w, name)->isChecked());
    child<QCheckBox>(w, "chkQuietNights")->setChecked(quiet);
    child<QCheckBox>(w, "chkLeaseEndMarks")->setChecked(marks);
    child<QCheckBox>(w, "chkLeaseEndSms")->setChecked(sms);
    // The four rows give the rules: the hour follows quiet alone, the days box is on when marks or
    // sms is on, and the template follows sms alone.
    QCOMPARE(child<QComboBox>(w, "cboQuietFrom")->isEnabled(), hourOn);
    QCOMPARE(child<QLineEdit>(w, "txtLeaseEndDays")->isEnabled(), daysOn);
    QCOMPARE(child<QLineEdit>(w, "txtLeaseEndTemplate")->isEnabled(), templateOn);
}

// Each row puts one value into one box; an empty message means the window should accept the value
// and save.
void SettingsMoreTest::checks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: accepted
    const QString days = QStringLiteral("租约到期标记天数应为0到365的整数!");
    const QString templ = QStringLiteral("到期提醒短信内容");
    // Days are accepted from 0 to 365 inclusive, with blanks around them ignored, as " 365 "
    // shows; 366, -1, text and an empty box all get the same message.
    QTest::newRow("no days") << "txtLeaseEndDays"
                             << "0"
                             << "";
    QTest::newRow("a year") << "txtLeaseEndDays"
                            << " 365 "
                            << "";
    QTest::newRow("more than a year") << "txtLeaseEndDays"
                                      << "366" << days;
    QTest::newRow("negative days") << "txtLeaseEndDays"
                                   << "-1" << days;
    QTest::newRow("days not a number") << "txtLeaseEndDays"
                                       << "三十" << days;
    QTest::newRow("days empty") << "txtLeaseEndDays"
                                << "" << days;
    QTest::newRow("quiet from half past") << "cboQuietFrom"
                                          << "21:30"
                                          << "";
    // A one-digit hour is accepted as a time.
    QTest::newRow("quiet from one digit hour") << "cboQuietFrom"
                                               << "9:15"
                                               << "";
    QTest::newRow("quiet from not a time") << "cboQuietFrom"
                                           << "25:00"
                                           << "夜间停发时间应为时:分,如21:00!";
    // checks() sets the earliest send time to 08:00 first, so a quiet hour of 08:00 collides with
    // it.
    QTest::newRow("quiet from the earliest hour") << "cboQuietFrom"
                                                  << "08:00"
                                                  << "夜间停发时间不能与最早发送时间相同!";
    QTest::newRow("template with every placeholder") << "txtLeaseEndTemplate"
                                                     << "{房间号}{承租人}{称谓}{费用名称}{最迟缴费日期}{截止日期}"
                                                     << "";
    // 167 characters is the template's limit and is accepted.
    QTest::newRow("template at the limit") << "txtLeaseEndTemplate" << QString(167, QLatin1Char('x')) << "";
    // The box takes no more than the limit.
    QTest::newRow("template typed past the limit") << "txtLeaseEndTemplate" << QString(168, QLatin1Char('x')) << "";
    QTest::newRow("template blank") << "txtLeaseEndTemplate"
                                    << "   " << templ + QStringLiteral("不能为空!");
    // The message names the placeholder that cannot be replaced and then lists the six that can.
    QTest::newRow("unknown placeholder")
        << "txtLeaseEndTemplate"
        << "{承租人}请交{租金}"
        << templ + QStringLiteral("中的{租金}无法替换,可用{房间号}{承租人}{称谓}{费用名称}{最迟缴费日期}{截止日期}!");
}

// A refused value keeps the window open, points at its box and writes neither the record nor the file; an
// accepted one is saved. Values behind a switch that is off are checked all the same: they are kept.
void SettingsMoreTest::checks()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, message);
    frmPeiZhi w(db_->session());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Fixes the earliest send time at 08:00, so the "quiet from the earliest hour" row has a known
    // value to clash with.
    child<QComboBox>(w, "cboDxSendTime")->setCurrentText(QStringLiteral("08:00"));
    child<QCheckBox>(w, "chkLeaseEndSms")->setChecked(false);
    // Every box name except cboQuietFrom is a line edit; the name test keeps the quiet hour on the
    // combo path even if a line edit with that name were found.
    if (auto* line = w.findChild<QLineEdit*>(box); line && box != QLatin1String("cboQuietFrom"))
        line->setText(value);
    else
        child<QComboBox>(w, "cboQuietFrom")->setCurrentText(value);
    child<QPushButton>(w, "cmdOK")->click();

    // An accepted value closes the dialog as Accepted and writes the preferences file.
    if (message.isEmpty()) {
        QCOMPARE(w.statusText(), QStringLiteral("系统设置参数保存成功!"));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(ini()));
        return;
    }
    QCOMPARE(w.statusText(), message);
    QVERIFY(w.isVisible());
    QVERIFY(w.focusWidget());
    // The editable list's line is the list's own child.
    QWidget* focus = w.focusWidget();
    // Climbs at most one level, and only when the focused widget is not the box itself, so a
    // focused line edit matches directly.
    if (focus->objectName() != box && focus->parentWidget())
        focus = focus->parentWidget();
    QCOMPARE(focus->objectName(), box);
    // A fresh database has no file and default preferences, so any write by the refused save would
    // show up here.
    QVERIFY(!QFile::exists(ini()));
    QCOMPARE(db_->session().preferences(), Preferences{});
}

// One confirm writes three places: the preferences file, the session's preferences and the
// settings record. Blanks around the days and the template are dropped, so " 60 " is stored as 60.
void SettingsMoreTest::savedWithTheRecord()
{
    frmPeiZhi w(db_->session());
    child<QCheckBox>(w, "chkDeliveryReports")->setChecked(false);
    child<QCheckBox>(w, "chkQuietNights")->setChecked(false);
    child<QComboBox>(w, "cboQuietFrom")->setCurrentText(QStringLiteral("22:00"));
    child<QCheckBox>(w, "chkSkipPaidReminders")->setChecked(false);
    child<QCheckBox>(w, "chkLeaseEndMarks")->setChecked(false);
    child<QLineEdit>(w, "txtLeaseEndDays")->setText(QStringLiteral(" 60 "));
    child<QCheckBox>(w, "chkLeaseEndSms")->setChecked(true);
    child<QLineEdit>(w, "txtLeaseEndTemplate")->setText(QStringLiteral(" {承租人}:租约{截止日期}到期 "));
    child<QCheckBox>(w, "chkBackupBeforeImport")->setChecked(false);
    child<QLineEdit>(w, "txtDxTail")->setText(QStringLiteral("金橘子"));
    child<QPushButton>(w, "cmdOK")->click();

    QCOMPARE(w.statusText(), QStringLiteral("系统设置参数保存成功!"));
    Preferences expected;
    expected.deliveryReports = false;
    expected.quietNights = false;
    expected.quietFrom = QTime(22, 0);
    expected.skipPaidReminders = false;
    expected.leaseEndMarks = false;
    expected.leaseEndDays = 60;
    expected.leaseEndSms = true;
    expected.leaseEndTemplate = QStringLiteral("{承租人}:租约{截止日期}到期");
    expected.backupBeforeImport = false;
    QCOMPARE(readPreferences(ini()), expected);
    QCOMPARE(db_->session().preferences(), expected);
    QCOMPARE(db_->session().settings().DxTail.trimmed(), QStringLiteral("金橘子"));
}

// A folder the file cannot be written in: the record is still saved, the values hold for this run, and the
// window says the file failed instead of a plain success.
void SettingsMoreTest::unwritableFileIsTold()
{
    // A folder at the file's path makes writing the file fail while the database stays writable.
    QVERIFY(QDir().mkdir(ini())); // a folder where the file belongs
    frmPeiZhi w(db_->session());
    child<QLineEdit>(w, "txtLeaseEndDays")->setText(QStringLiteral("7"));
    child<QLineEdit>(w, "txtDxTail")->setText(QStringLiteral("金橘子"));
    child<QPushButton>(w, "cmdOK")->click();
    // Only the prefix is checked; the full status is printed if it does not match.
    QVERIFY2(w.statusText().startsWith(QStringLiteral("其他选项保存失败!")), qPrintable(w.statusText()));
    // The days still reach the session and DxTail still reaches the record, so the failure is
    // confined to the file.
    QCOMPARE(db_->session().preferences().leaseEndDays, 7);
    QCOMPARE(db_->session().settings().DxTail.trimmed(), QStringLiteral("金橘子"));
}

// An import replaces every table and the settings record, never zuke.ini: our own settings stay.
void SettingsMoreTest::survivesAnImport()
{
    Preferences p;
    p.skipPaidReminders = false;
    p.leaseEndDays = 9;
    p.leaseEndSms = true;
    p.backupBeforeImport = false; // this test is about the settings, not the copy
    QVERIFY(writePreferences(ini(), p));
    db_->session().loadPreferences();
    // The export carries a record whose DxTail differs, so after the import DxTail shows whether
    // the record was replaced.
    const QString file = QDir(db_->folder()).filePath(QStringLiteral("other.txt"));
    PeiZhi other = db_->session().settings();
    other.DxTail = QStringLiteral("别处");
    QVERIFY(ExportToFile(db_->db(), other, false, file, {}));

    // Answers Yes to the import's confirmation question.
    Prompt::setNextAnswer(QMessageBox::Yes);
    const ImportRun run = ImportFromFile(nullptr, db_->session(), file);
    QVERIFY2(run.imported, qPrintable(run.text));
    QCOMPARE(db_->session().settings().DxTail.trimmed(), QStringLiteral("别处"));
    // The session and the file both still hold p, the preferences written before the export.
    QCOMPARE(db_->session().preferences(), p);
    QCOMPARE(readPreferences(ini()), p);
}

QTEST_MAIN(SettingsMoreTest)
#include "tst_settings_more.moc"
