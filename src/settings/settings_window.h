#pragma once

#include "settings/peizhi_rules.h"
#include "settings/preference_rules.h"

#include <QDialog>

#include <memory>

namespace Ui {
class frmPeiZhi;
}

class QLabel;

namespace zuke {

class Session;
class SmsDeviceSection;
class SmsMachinery;

// frmPeiZhi: the settings window (系统设置): edits the settings record in memory and, on confirmation, stores it and
// runs the automatic backup.
class frmPeiZhi : public QDialog
{
    Q_OBJECT
public:
    explicit frmPeiZhi(Session& session, QWidget* parent = nullptr);
    // `machinery` drives the registered device (the main window's); deregistration waits for it.
    frmPeiZhi(Session& session, SmsMachinery* machinery, QWidget* parent = nullptr);
    ~frmPeiZhi() override;

    QString statusText() const;
    // The device controls (detection and deregistration).
    SmsDeviceSection& device() { return *device_; }

public Q_SLOTS:
    void cmdOK_Click();
    void cmdAutoBkup_Click();
    // Inserts the placeholder of label `index` (0 to 4) into the template.
    void lblName1_Click(int index);
    // Refused while a detection or deregistration runs: its timers live with the window. (The close box and
    // Escape come here too.)
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillLists();
    void loadForm(const PeiZhiForm& form);
    PeiZhiForm readForm() const;
    // Our own settings beyond the record (fraMore), kept in zuke.ini beside the database.
    void loadMore(const PreferencesForm& form);
    PreferencesForm readMore() const;
    void enableMore();
    void refuseMore(const PreferenceProblem& problem);
    // Writes our own settings; false, with the status text, when the file cannot take them.
    bool saveMore(const Preferences& prefs);
    void enableWater();
    void enableElectricity();
    void enableGas();
    void enableOther();
    void printToggled();
    void reminderToggled();
    void backupToggled();
    // Backup to a chosen file is on without a path because the default one is too long: said in the status bar.
    void sayIfDefaultBackupTooLong();
    void contentChanged();
    void refuse(const PeiZhiProblem& problem);
    void setStatus(const QString& text);

    std::unique_ptr<Ui::frmPeiZhi> ui;
    Session& session_;
    QLabel* panel_ = nullptr;
    SmsDeviceSection* device_ = nullptr;
    QList<QLabel*> nameLabels_;
    QString previousContent_;
    bool centred_ = false;
};

} // namespace zuke
