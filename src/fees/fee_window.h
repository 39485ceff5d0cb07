#pragma once

#include "core/peizhi.h"
#include "fees/fee_calc.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace Ui {
class frmFeeEdit;
}

namespace zuke {

class Database;

// frmFeeEdit: the fee collection window. Mode 0 takes a new payment for any set of kinds, modes 1 to 6 correct one
// stored record of rent, water, electricity, gas, other or deposit. It works on the tenancy as the main
// window shows it and posts through the fee store.
class frmFeeEdit : public QDialog
{
    Q_OBJECT
public:
    // `selectedRow` and `feeId`: the fee-list row being corrected (modify mode only).
    // `settings`: the kinds collected, their rates and whether receipts are printed.
    frmFeeEdit(Database& db, const PeiZhi& settings, const TenancyFeeView& tenancy, qint64 roomId, qint64 tenancyId,
               int intFeeEditMode, const QStringList& selectedRow = {}, qint64 feeId = -1, QWidget* parent = nullptr);
    ~frmFeeEdit() override;

    int intFeeEditMode() const { return mode_; }
    // Every figure of the window as it stands.
    FeeForm form() const;
    const TenancyFeeView& tenancy() const { return tenancy_; }
    qint64 tenancyId() const { return tenancyId_; }
    qint64 roomId() const { return roomId_; }
    QString statusText() const;
    // The invoice text exactly as built (CR LF line breaks).
    QString fpInfo() const { return fpInfo_; }
    bool printRequested() const;

    void RefreshAllFee();
    void BuildFpInfo();
    // The end box of a row got a picked date (the picker already wrote it): count and amount follow.
    void endDatePicked(int kind);

Q_SIGNALS:
    // A payment was committed; the window closes after the receivers ran.
    void feesCollected();
    // A record was corrected and committed; `listRow` holds the fee-list texts to show in place.
    void feeModified(const QStringList& listRow, bool deposit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowWidgets
    {
        QCheckBox* chk = nullptr;
        QLabel* unit1 = nullptr;
        QLabel* unit2 = nullptr;
        QLineEdit* start = nullptr;
        QLineEdit* end = nullptr;
        QPushButton* add = nullptr;
        QPushButton* del = nullptr;
        QLabel* num = nullptr;
        QLabel* price = nullptr;
        QLabel* sharedRate = nullptr;
        QLineEdit* qcz = nullptr;
        QLineEdit* qmz = nullptr;
        QLineEdit* amount = nullptr;
        QLineEdit* shared = nullptr;
    };

    void findRowWidgets();
    void openRows();
    void connectRows();
    FeeRowForm readRow(int kind) const;
    void writeRow(int kind, const FeeRowForm& row);
    void setRowEnabled(int kind, bool enabled);
    void checkClicked(int kind);
    void stepClicked(int kind, bool add);
    void readingsChanged(int kind);
    void toggleFpInfo();
    void confirm();
    void collect(const FeeForm& f);
    void modify(const FeeForm& f);
    void showStatus(const QString& text);
    QLineEdit* boxOf(FeeBox box) const;

    std::unique_ptr<Ui::frmFeeEdit> ui;
    Database& db_;
    const PeiZhi settings_;
    TenancyFeeView tenancy_;
    qint64 roomId_;
    qint64 tenancyId_;
    int mode_;
    QStringList selectedRow_;
    qint64 feeId_;
    std::array<RowWidgets, KindCount> rows_;
    QLabel* status_ = nullptr;
    QString fpInfo_;
    bool filling_ = false;
    int collapsedHeight_ = 0;
};

} // namespace zuke
