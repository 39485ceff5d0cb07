#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;

namespace Ui {
class frmFeeQuery;
}

namespace zuke {

class Database;

// frmFeeQuery: the fee statistics window. The money taken per fee kind over a range of payment dates, with the grand
// total, and a chart of the range by month (by day within one month).
class frmFeeQuery : public QDialog
{
    Q_OBJECT
public:
    explicit frmFeeQuery(Database& db, QWidget* parent = nullptr);
    ~frmFeeQuery() override;

    QString statusText() const;

public Q_SLOTS:
    void cmdCzTj_Click();
    // Saves the chart as a PNG image where the user chooses.
    void cmdSaveChart_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickRangeDate(QLineEdit* box);
    void resetResults();
    QLabel* valueLabel(int kind) const;
    void setStatus(const QString& text);

    std::unique_ptr<Ui::frmFeeQuery> ui;
    Database& db_;
    QLabel* statusPanel_ = nullptr;
};

} // namespace zuke
