#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace Ui {
class frmJsVerSelect;
}

namespace zuke {

class Session;

// frmJsVerSelect: the import window (数据导入): choose the file format and the file, import it, see the outcome in the
// status bar. A committed import is announced by dataImported(), so the main window reloads.
class frmJsVerSelect : public QDialog
{
    Q_OBJECT
public:
    explicit frmJsVerSelect(Session& session, QWidget* parent = nullptr);
    ~frmJsVerSelect() override;

    QString statusText() const;
    // How long the work runs before its progress dialog comes up (tests make it 0).
    void setProgressDelay(int ms) { progressDelayMs_ = ms; }

Q_SIGNALS:
    void dataImported();

public Q_SLOTS:
    void cmdFind_Click();
    void cmdOK_Click();

private:
    std::unique_ptr<Ui::frmJsVerSelect> ui;
    Session& session_;
    QLabel* panel_ = nullptr;
    int progressDelayMs_ = 500;
};

} // namespace zuke
