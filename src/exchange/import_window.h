#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace Ui {
class frmJsVerSelect;
}

namespace zuke {

class frmMain;

// frmJsVerSelect: the import window (数据导入): choose the file format and the file, import it, see the outcome in the
// status bar.
class frmJsVerSelect : public QDialog
{
    Q_OBJECT
public:
    // `main` is refreshed after a successful import; it may be null (tests).
    explicit frmJsVerSelect(frmMain* main, QWidget* parent = nullptr);
    ~frmJsVerSelect() override;

    QString statusText() const;

public Q_SLOTS:
    void cmdFind_Click();
    void cmdOK_Click();

private:
    std::unique_ptr<Ui::frmJsVerSelect> ui;
    frmMain* main_ = nullptr;
    QLabel* panel_ = nullptr;
};

} // namespace zuke
