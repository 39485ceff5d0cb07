#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace Ui {
class frmJsFileOut;
}

namespace zuke {

class Session;

// frmJsFileOut: the export window (数据导出): choose a file, export into it, see the outcome in the status bar.
class frmJsFileOut : public QDialog
{
    Q_OBJECT
public:
    explicit frmJsFileOut(Session& session, QWidget* parent = nullptr);
    ~frmJsFileOut() override;

    QString statusText() const;
    // How long the work runs before its progress dialog comes up (tests make it 0).
    void setProgressDelay(int ms) { progressDelayMs_ = ms; }

public Q_SLOTS:
    void cmdFind_Click();
    void cmdOK_Click();

private:
    std::unique_ptr<Ui::frmJsFileOut> ui;
    Session& session_;
    QLabel* panel_ = nullptr;
    int progressDelayMs_ = 500;
};

} // namespace zuke
