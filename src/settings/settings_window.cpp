/*
 * The settings dialog loads the session's settings record and preferences into its controls, keeps
 * dependent controls enabled or disabled as their switches change, and on OK writes both back.
 * cmdOK_Click reads the record's form and the preferences form, checks them in that order, puts
 * both into the session, writes the preferences file and the settings table, and closes the dialog
 * even when a write fails. The device controls belong to SmsDeviceSection, which saves its own
 * changes at once and keeps the dialog from closing while busy. The five name labels act as links
 * through the event filter, inserting placeholders into the reminder template.
 */
#include "settings/settings_window.h"

#include "core/cycles.h"
#include "core/failure_cause.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "core/session.h"
#include "core/startup.h"
#include "exchange/backup_rotation.h"
#include "settings/device_section.h"
#include "widgets/file_dlg.h"
#include "widgets/one_line_box.h"
#include "widgets/prompt.h"
#include "widgets/single_line.h"
#include "widgets/status_panel.h"

#include "widgets/dialog_keys.h"

#include "ui_settings_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>

namespace zuke {

namespace {

// Switches a group of labels and boxes together with the checkbox that governs them.
void setAllEnabled(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

} // namespace

// Without SMS machinery, the device section has no engine of this program to work through.
frmPeiZhi::frmPeiZhi(Session& session, QWidget* parent) : frmPeiZhi(session, nullptr, parent) {}

// The hints give a title bar with only a close button; with the fixed-size constraint below, the
// dialog cannot be resized.
frmPeiZhi::frmPeiZhi(Session& session, SmsMachinery* machinery, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmPeiZhi>()), session_(session)
{
    ui->setupUi(this);
    setUpEnterKeys(this, ui->cmdOK);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    panel_ = addStatusPanel(ui->StatusBar1);
    // The section's parent is this dialog, which therefore deletes it; its status callback writes
    // into this dialog's panel.
    device_ = new SmsDeviceSection(session_, machinery, *ui, this, [this](const QString& text) { setStatus(text); });

    // The order matches templatePlaceholders: label i inserts placeholder i, by the index
    // eventFilter finds.
    nameLabels_ = {ui->lblName1_0, ui->lblName1_1, ui->lblName1_2, ui->lblName1_3, ui->lblName1_4};
    for (QLabel* l : nameLabels_) {
        l->setCursor(Qt::PointingHandCursor);
        // The link look applies only while a label is enabled, so a disabled label shows as plain
        // text.
        l->setStyleSheet(QStringLiteral("QLabel:enabled { color: #0000C0; text-decoration: underline; }"));
        l->installEventFilter(this);
    }
    keepSingleLine(ui->txtLeaseEndDays);
    keepSingleLine(ui->txtLeaseEndTemplate);
    for (QLineEdit* box :
         {ui->txtDxTail, ui->txtDxDayLim, ui->txtShuiRate, ui->txtShuiOutRate, ui->txtDianFengRate, ui->txtDianGuRate,
          ui->txtMeiRate, ui->txtCompany, ui->txtIntDxPassDays, ui->txtIntDxEndDays})
        keepSingleLine(box);

    // The lists are filled before loadForm, since loadForm selects items by finding their text.
    fillLists();
    loadForm(formFromPeiZhi(session_.settings(), session_.databasePath()));
    loadMore(formFromPreferences(session_.preferences()));
    device_->showDevice();
    // The toggled signals are connected only below, so loading does not run them: the enabled
    // states are set here by hand, and printToggled and reminderToggled do not replace the loaded
    // values.
    enableWater();
    enableElectricity();
    enableGas();
    enableOther();
    const bool print = ui->chkIntPrint->isChecked();
    setAllEnabled({ui->OptPrint1, ui->OptPrint2, ui->lblCompany, ui->txtCompany}, print);
    const bool remind = ui->chkIntDxCharge->isChecked();
    setAllEnabled({ui->lblCharge1, ui->txtIntDxPassDays, ui->lblCharge2, ui->txtIntDxEndDays, ui->lblDxMb,
                   ui->txtContent, ui->lblZfs1, ui->lblZfNums},
                  remind);
    for (QLabel* l : nameLabels_)
        l->setEnabled(remind);
    const bool backup = ui->chkIntAutoBkup->isChecked();
    setAllEnabled({ui->lblAutoBkup, ui->txtStrAutoBkup, ui->cmdAutoBkup}, backup);
    sayIfDefaultBackupTooLong();

    // Rent is always collected.
    connect(ui->Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            ui->Check1->setChecked(true);
    });
    connect(ui->chkIntHaveShui, &QCheckBox::toggled, this, &frmPeiZhi::enableWater);
    connect(ui->chkIntHaveDian, &QCheckBox::toggled, this, &frmPeiZhi::enableElectricity);
    connect(ui->chkIntHaveMei, &QCheckBox::toggled, this, &frmPeiZhi::enableGas);
    connect(ui->chkIntHaveOther, &QCheckBox::toggled, this, &frmPeiZhi::enableOther);
    connect(ui->chkIntPrint, &QCheckBox::toggled, this, &frmPeiZhi::printToggled);
    connect(ui->chkIntDxCharge, &QCheckBox::toggled, this, &frmPeiZhi::reminderToggled);
    connect(ui->chkIntAutoBkup, &QCheckBox::toggled, this, &frmPeiZhi::backupToggled);
    // Every edit of the template is kept to one line and recounted.
    connect(ui->txtContent, &QPlainTextEdit::textChanged, this, &frmPeiZhi::contentChanged);
    for (QCheckBox* box : {ui->chkQuietNights, ui->chkLeaseEndMarks, ui->chkLeaseEndSms})
        connect(box, &QCheckBox::toggled, this, &frmPeiZhi::enableMore);
    connect(ui->txtLeaseEndTemplate, &QLineEdit::textChanged, this,
            [this](const QString& text) { ui->lblLeaseEndNums->setText(QString::number(text.trimmed().size())); });
    connect(ui->cmdAutoBkup, &QPushButton::clicked, this, &frmPeiZhi::cmdAutoBkup_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmPeiZhi::cmdOK_Click);
    connect(ui->cmdNo, &QPushButton::clicked, this, &QDialog::reject);
}

frmPeiZhi::~frmPeiZhi() = default;

// Reads the panel's current text, so after exec it still holds the last message, such as the save
// result.
QString frmPeiZhi::statusText() const
{
    return panel_->text();
}

void frmPeiZhi::setStatus(const QString& text)
{
    panel_->setText(text);
}

void frmPeiZhi::fillLists()
{
    ui->cboDxHistKeep->addItems(histKeepItems());
    ui->cboDxSendTime->addItems(sendTimeItems());
    ui->cboQuietFrom->addItems(quietFromItems());
    ui->cboDxStackKeep->addItems(stackKeepItems());
    for (QComboBox* cbo :
         {ui->cboStrZjUnit, ui->cboStrShuiUnit, ui->cboStrDianUnit, ui->cboStrMeiUnit, ui->cboStrOtherUnit})
        cbo->addItems(cycleUnits());
}

void frmPeiZhi::loadForm(const PeiZhiForm& f)
{
    // An item not in the list selects the first one instead of leaving the box with no choice.
    const auto choose = [](QComboBox* cbo, const QString& item) { cbo->setCurrentIndex(qMax(0, cbo->findText(item))); };
    ui->txtDxTail->setText(f.dxTail);
    ui->txtDxDayLim->setText(f.dxDayLim);
    choose(ui->cboDxSendTime, f.dxSendTime);
    ui->cboDxHistKeep->setCurrentIndex(f.dxHistKeep);
    choose(ui->cboDxStackKeep, f.dxStackKeep);
    ui->Check1->setChecked(true);
    choose(ui->cboStrZjUnit, f.zjUnit);
    ui->chkIntHaveShui->setChecked(f.haveShui);
    ui->txtShuiRate->setText(f.shuiRate);
    ui->txtShuiOutRate->setText(f.shuiOutRate);
    choose(ui->cboStrShuiUnit, f.shuiUnit);
    ui->chkIntHaveDian->setChecked(f.haveDian);
    ui->txtDianFengRate->setText(f.dianFengRate);
    ui->txtDianGuRate->setText(f.dianGuRate);
    choose(ui->cboStrDianUnit, f.dianUnit);
    ui->chkIntHaveMei->setChecked(f.haveMei);
    ui->txtMeiRate->setText(f.meiRate);
    choose(ui->cboStrMeiUnit, f.meiUnit);
    ui->chkIntHaveOther->setChecked(f.haveOther);
    choose(ui->cboStrOtherUnit, f.otherUnit);
    ui->chkIntPrint->setChecked(f.print != 0);
    ui->OptPrint1->setChecked(f.print == 1);
    // With printing off, the second option is the one left checked.
    ui->OptPrint2->setChecked(f.print != 1);
    ui->txtCompany->setText(f.company);
    ui->chkIntDxCharge->setChecked(f.dxCharge);
    ui->txtIntDxPassDays->setText(f.passDays);
    ui->txtIntDxEndDays->setText(f.endDays);
    ui->txtContent->setPlainText(f.content);
    // textChanged is not yet connected when the constructor loads, so the count is brought up to
    // date here.
    contentChanged();
    ui->chkIntAutoBkup->setChecked(f.autoBkup);
    ui->txtStrAutoBkup->setText(f.autoBkupPath);
}

PeiZhiForm frmPeiZhi::readForm() const
{
    PeiZhiForm f;
    f.dxTail = ui->txtDxTail->text();
    f.dxDayLim = ui->txtDxDayLim->text();
    f.dxSendTime = ui->cboDxSendTime->currentText();
    // The history choice travels as an index, matching histKeepItems' positions.
    f.dxHistKeep = ui->cboDxHistKeep->currentIndex();
    f.dxStackKeep = ui->cboDxStackKeep->currentText();
    f.zjUnit = ui->cboStrZjUnit->currentText();
    f.haveShui = ui->chkIntHaveShui->isChecked();
    f.shuiRate = ui->txtShuiRate->text();
    f.shuiOutRate = ui->txtShuiOutRate->text();
    f.shuiUnit = ui->cboStrShuiUnit->currentText();
    f.haveDian = ui->chkIntHaveDian->isChecked();
    f.dianFengRate = ui->txtDianFengRate->text();
    f.dianGuRate = ui->txtDianGuRate->text();
    f.dianUnit = ui->cboStrDianUnit->currentText();
    f.haveMei = ui->chkIntHaveMei->isChecked();
    f.meiRate = ui->txtMeiRate->text();
    f.meiUnit = ui->cboStrMeiUnit->currentText();
    f.haveOther = ui->chkIntHaveOther->isChecked();
    f.otherUnit = ui->cboStrOtherUnit->currentText();
    f.print = !ui->chkIntPrint->isChecked() ? 0 : (ui->OptPrint1->isChecked() ? 1 : 2);
    f.company = ui->txtCompany->text();
    f.dxCharge = ui->chkIntDxCharge->isChecked();
    f.passDays = ui->txtIntDxPassDays->text();
    f.endDays = ui->txtIntDxEndDays->text();
    f.content = ui->txtContent->toPlainText();
    f.autoBkup = ui->chkIntAutoBkup->isChecked();
    f.autoBkupPath = ui->txtStrAutoBkup->text();
    return f;
}

void frmPeiZhi::loadMore(const PreferencesForm& f)
{
    ui->chkDeliveryReports->setChecked(f.deliveryReports);
    ui->chkQuietNights->setChecked(f.quietNights);
    ui->cboQuietFrom->setCurrentText(f.quietFrom);
    ui->chkSkipPaidReminders->setChecked(f.skipPaidReminders);
    ui->chkLeaseEndMarks->setChecked(f.leaseEndMarks);
    ui->txtLeaseEndDays->setText(f.leaseEndDays);
    ui->chkLeaseEndSms->setChecked(f.leaseEndSms);
    ui->txtLeaseEndTemplate->setText(f.leaseEndTemplate);
    ui->lblLeaseEndNums->setText(QString::number(f.leaseEndTemplate.trimmed().size()));
    ui->chkBackupBeforeImport->setChecked(f.backupBeforeImport);
    // Loading runs before the switches are connected, so their dependants are enabled here.
    enableMore();
}

PreferencesForm frmPeiZhi::readMore() const
{
    PreferencesForm f;
    f.deliveryReports = ui->chkDeliveryReports->isChecked();
    f.quietNights = ui->chkQuietNights->isChecked();
    f.quietFrom = ui->cboQuietFrom->currentText();
    f.skipPaidReminders = ui->chkSkipPaidReminders->isChecked();
    f.leaseEndMarks = ui->chkLeaseEndMarks->isChecked();
    f.leaseEndDays = ui->txtLeaseEndDays->text();
    f.leaseEndSms = ui->chkLeaseEndSms->isChecked();
    f.leaseEndTemplate = ui->txtLeaseEndTemplate->text();
    f.backupBeforeImport = ui->chkBackupBeforeImport->isChecked();
    return f;
}

// Runs from each of its three switches and once after loading.
void frmPeiZhi::enableMore()
{
    ui->cboQuietFrom->setEnabled(ui->chkQuietNights->isChecked());
    ui->lblQuietUntil->setEnabled(ui->chkQuietNights->isChecked());
    // The marks and the message share the number of days.
    const bool days = ui->chkLeaseEndMarks->isChecked() || ui->chkLeaseEndSms->isChecked();
    setAllEnabled({ui->txtLeaseEndDays, ui->lblLeaseEndDays}, days);
    setAllEnabled({ui->txtLeaseEndTemplate, ui->lblLeaseEndCount, ui->lblLeaseEndNums},
                  ui->chkLeaseEndSms->isChecked());
}

void frmPeiZhi::refuseMore(const PreferenceProblem& problem)
{
    setStatus(problem.message);
    QWidget* target = nullptr;
    switch (problem.field) {
    case PreferenceField::QuietFrom:
        target = ui->cboQuietFrom;
        break;
    case PreferenceField::LeaseEndDays:
        target = ui->txtLeaseEndDays;
        break;
    case PreferenceField::LeaseEndTemplate:
        target = ui->txtLeaseEndTemplate;
        break;
    case PreferenceField::None:
        break;
    }
    // A value refused behind a switch that is off is still shown to be mended.
    if (target) {
        target->setEnabled(true);
        target->setFocus();
    }
    QApplication::beep();
}

bool frmPeiZhi::saveMore(const Preferences& prefs)
{
    // Nothing changed, nothing to write: a database in a folder the landlord cannot write to still saves its record.
    if (prefs == session_.preferences())
        return true;
    // They apply for the rest of the run even when the file cannot keep them.
    session_.setPreferences(prefs);
    QString error;
    // On a failed write the session already holds the new preferences; returning false keeps
    // cmdOK_Click's success text from covering this message.
    if (writePreferences(session_.preferencesPath(), prefs, &error))
        return true;
    setStatus(QStringLiteral("其他选项保存失败!") + error);
    return false;
}

void frmPeiZhi::enableWater()
{
    // Each charge's rates and unit follow its checkbox; the boxes keep their text while disabled.
    setAllEnabled({ui->lblShui1, ui->lblShui2, ui->lblShui3, ui->txtShuiRate, ui->txtShuiOutRate, ui->cboStrShuiUnit},
                  ui->chkIntHaveShui->isChecked());
}

void frmPeiZhi::enableElectricity()
{
    setAllEnabled(
        {ui->lblDian1, ui->lblDian2, ui->lblDian3, ui->txtDianFengRate, ui->txtDianGuRate, ui->cboStrDianUnit},
        ui->chkIntHaveDian->isChecked());
}

void frmPeiZhi::enableGas()
{
    setAllEnabled({ui->lblMei1, ui->lblMei2, ui->txtMeiRate, ui->cboStrMeiUnit}, ui->chkIntHaveMei->isChecked());
}

void frmPeiZhi::enableOther()
{
    setAllEnabled({ui->lblOther, ui->cboStrOtherUnit}, ui->chkIntHaveOther->isChecked());
}

void frmPeiZhi::printToggled()
{
    const bool on = ui->chkIntPrint->isChecked();
    // Turning printing off puts back the stored company and option, since applyPeiZhiForm writes
    // them whether printing is on or not: switching off never changes them.
    if (!on) {
        const PeiZhiForm stored = formFromPeiZhi(session_.settings(), session_.databasePath());
        ui->txtCompany->setText(stored.company);
        ui->OptPrint1->setChecked(stored.print == 1);
        ui->OptPrint2->setChecked(stored.print != 1);
    }
    setAllEnabled({ui->OptPrint1, ui->OptPrint2, ui->lblCompany, ui->txtCompany}, on);
}

void frmPeiZhi::reminderToggled()
{
    const bool on = ui->chkIntDxCharge->isChecked();
    // The same for the reminder: its days and template return to the stored ones, which
    // applyPeiZhiForm would otherwise write.
    if (!on) {
        const PeiZhiForm stored = formFromPeiZhi(session_.settings(), session_.databasePath());
        ui->txtIntDxPassDays->setText(stored.passDays);
        ui->txtIntDxEndDays->setText(stored.endDays);
        ui->txtContent->setPlainText(stored.content);
    }
    setAllEnabled({ui->lblCharge1, ui->txtIntDxPassDays, ui->lblCharge2, ui->txtIntDxEndDays, ui->lblDxMb,
                   ui->txtContent, ui->lblZfs1, ui->lblZfNums},
                  on);
    for (QLabel* l : nameLabels_)
        l->setEnabled(on);
}

void frmPeiZhi::backupToggled()
{
    const bool on = ui->chkIntAutoBkup->isChecked();
    // An empty path while off stores "no chosen file": the backup then goes beside the database.
    ui->txtStrAutoBkup->setText(on ? backupPathWhenOn(session_.settings(), session_.databasePath()) : QString());
    setAllEnabled({ui->lblAutoBkup, ui->txtStrAutoBkup, ui->cmdAutoBkup}, on);
    sayIfDefaultBackupTooLong();
}

void frmPeiZhi::sayIfDefaultBackupTooLong()
{
    // Said only when backup is on, the box is empty and the default path is over the limit; the
    // empty box then means the default file.
    if (ui->chkIntAutoBkup->isChecked() && ui->txtStrAutoBkup->text().trimmed().isEmpty() &&
        !defaultBackupPathFits(session_.databasePath()))
        setStatus(defaultBackupTooLongText());
}

void frmPeiZhi::contentChanged()
{
    const QString clean = keepOneLine(ui->txtContent, removeLineBreaksBlankTabs, kTemplateMaxLength, previousContent_);
    // The count is taken from the cleaned text that keepOneLine returns.
    ui->lblZfNums->setText(QString::number(templateLength(clean)));
}

void frmPeiZhi::lblName1_Click(int index)
{
    // An index outside the five labels, or a click while the template box is disabled, inserts
    // nothing.
    if (index < 0 || index >= templatePlaceholders().size() || !ui->txtContent->isEnabled())
        return;
    QPlainTextEdit* box = ui->txtContent;
    QTextCursor cursor = box->textCursor();
    const PlaceholderInsert r = insertPlaceholder(box->toPlainText(), cursor.position(), cursor.selectionStart(),
                                                  cursor.selectionEnd(), templatePlaceholders().at(index));
    // Only the result's inserted flag is used, to tell whether the placeholder may go in; the
    // cursor then puts it in, replacing any selection.
    if (!r.inserted)
        return;
    // Through the cursor, so that undo takes the insertion back.
    cursor.insertText(templatePlaceholders().at(index));
    box->setTextCursor(cursor);
    box->setFocus();
}

void frmPeiZhi::cmdAutoBkup_Click()
{
    // Native separators come first, so the length checked is that of the path as stored.
    const QString path = QDir::toNativeSeparators(
        GetSaveFilePath(this, QStringLiteral("指定数据自动备份文件"), databaseFolder(session_.databasePath())));
    // An empty path is taken as no choice: the box keeps its text.
    if (path.isEmpty())
        return;
    // The record keeps at most 100 characters; a cut path would send the backup somewhere else.
    if (path.size() > kBackupPathMaxLength) {
        refuse({PeiZhiField::AutoBkup, QStringLiteral("备份文件路径太长(最多100个字符),请另选位置!")});
        return;
    }
    // A path that backupPathUsable rejects is not taken; the status says why and the box keeps its
    // old text.
    if (!backupPathUsable(path, session_.databasePath())) {
        setStatus(backupUnreachableText());
        return;
    }
    ui->txtStrAutoBkup->setText(path);
}

void frmPeiZhi::refuse(const PeiZhiProblem& problem)
{
    setStatus(problem.message);
    QWidget* target = nullptr;
    switch (problem.field) {
    case PeiZhiField::PassDays:
        target = ui->txtIntDxPassDays;
        break;
    case PeiZhiField::EndDays:
        target = ui->txtIntDxEndDays;
        break;
    case PeiZhiField::Content:
        target = ui->txtContent;
        break;
    case PeiZhiField::Company:
        target = ui->txtCompany;
        break;
    case PeiZhiField::DayLim:
        target = ui->txtDxDayLim;
        break;
    case PeiZhiField::ShuiRate:
        target = ui->txtShuiRate;
        break;
    case PeiZhiField::ShuiOutRate:
        target = ui->txtShuiOutRate;
        break;
    case PeiZhiField::DianFengRate:
        target = ui->txtDianFengRate;
        break;
    case PeiZhiField::DianGuRate:
        target = ui->txtDianGuRate;
        break;
    case PeiZhiField::MeiRate:
        target = ui->txtMeiRate;
        break;
    case PeiZhiField::AutoBkup:
        target = ui->txtStrAutoBkup;
        break;
    case PeiZhiField::None:
        break;
    }
    // Line boxes have their text selected for retyping, except the company box; the template box
    // is a QPlainTextEdit, so the cast leaves it unselected.
    if (auto* line = qobject_cast<QLineEdit*>(target); line && problem.field != PeiZhiField::Company)
        line->selectAll();
    if (target)
        target->setFocus();
    QApplication::beep();
}

void frmPeiZhi::cmdOK_Click()
{
    const PeiZhiForm form = readForm();
    // The record's checks run first; the preferences are checked only once those pass.
    const PeiZhiProblem problem = checkPeiZhiForm(form);
    if (!problem.ok()) {
        refuse(problem);
        return;
    }
    const PreferencesForm more = readMore();
    // The send time chosen in this window, not the stored one, is the earliest hour the quiet
    // start is compared with.
    const PreferenceProblem moreProblem = checkPreferencesForm(more, form.dxSendTime);
    if (!moreProblem.ok()) {
        refuseMore(moreProblem);
        return;
    }
    // A copy of the session's record takes the form, so the device fields and everything else the
    // form lacks come from the session.
    PeiZhi settings = session_.settings();
    applyPeiZhiForm(form, settings);
    // The new values apply for the rest of the run even when the table cannot take them.
    session_.setSettings(settings);
    // The preferences file is written before the table; a failure there leaves its own message in
    // the status, which the success text then does not replace.
    const bool moreSaved = saveMore(applyPreferencesForm(more));
    if (SavePeiZhi(session_.db(), settings)) {
        if (moreSaved)
            setStatus(QStringLiteral("系统设置参数保存成功!"));
        // Listeners are told only after the table took the record.
        session_.notifyChanged();
    } else {
        // The new values stay in memory for this run; the table keeps the old ones.
        setStatus(withCause(QStringLiteral("系统设置参数保存失败!"), session_.db()));
    }
    // The dialog closes whether or not either write succeeded.
    accept();
}

bool frmPeiZhi::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // indexOf gets null for any object that is not a QLabel and so finds nothing; a release on
        // a name label is consumed after inserting its placeholder.
        const int index = nameLabels_.indexOf(qobject_cast<QLabel*>(watched));
        if (index >= 0) {
            lblName1_Click(index);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPeiZhi::reject()
{
    // cmdNo's connection to QDialog::reject dispatches here as well, since reject is virtual;
    // while the device section is busy the dialog stays open.
    if (device_->busy())
        return;
    QDialog::reject();
}

void frmPeiZhi::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on its screen's available area on the first show only, so a dialog the user moved
    // stays put when shown again.
    if (centred_)
        return;
    centred_ = true;
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

} // namespace zuke
