#pragma once

#include "core/fee_records.h"
#include "rooms/arrears.h"
#include "rooms/tenancy_input.h"
#include "rooms/tenancy_store.h"

#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class TenancyPanel;
}

namespace zuke {

struct PeiZhi;

// The right side of the main window: the frame frameZl with the room and its current tenancy, the arrears
// text, the tenancy commands, and the tenancy's fee records with their buttons.
class TenancyPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TenancyPanel(QWidget* parent = nullptr);
    ~TenancyPanel() override;

    // Clears the room fields, the arrears text and every tenancy field; no unit selected.
    void EmptyChuZuTextBoxs();
    // Makes the tenancy fields editable (the water, electricity, gas and other groups only while collected)
    // or read-only again.
    void EnableChuZuTextBoxs(const PeiZhi& settings);
    void DisableChuZuTextBoxs();

    void showRoom(const FangJianRow& room);
    void showTenancy(const ChuZuRow& row);
    void showFees(const QVector<FeeRecord>& fees);
    void clearFees();

    // What a rent-out proposes: amounts 0, the default units, start today, end and paid-to dates the day
    // before (so the end date must be chosen), and the meters where the previous tenancy left them.
    void proposeRentOut(const PeiZhi& settings, const QDate& today, float water, float electricity, float gas);
    // After the date picker changed a date field: a new start date resets the five paid-to dates.
    void onDateFieldPicked(QLineEdit* field);

    // Removes line breaks and tabs from the fields, then reads them as typed.
    TenancyTexts cleanedTexts();
    // The fields as shown, unchanged.
    TenancyTexts shownTexts() const;
    // After a fee change: the five paid-to dates and the water, electricity, gas and other readings.
    void showPaidTo(const std::array<QString, 5>& paidTo, const std::array<QString, 4>& readings);
    // Start, units and paid-to dates as shown, for the arrears rule.
    ArrearsInput arrearsInput() const;

    void setQfStatus(const QString& text);
    QString qfStatus() const;
    void setCaption(const QString& caption);
    QString roomNo() const;
    QString tenantName() const;
    QString formOfAddress() const;

    // cmdChuZu; cmdGaiZu and cmdJieZu; cmdYes and cmdNo.
    void setTenancyCommands(bool rentOut, bool changeAndEnd, bool confirm);
    bool confirmEnabled() const;
    // The fee list and cmdAdd; cmdEdit and cmdDel only while a fee row is selected.
    void setFeeCommandsEnabled(bool enabled);

    // Points the user to a field a confirmation refused.
    void focusField(TenancyField field);
    void focusName();

    QTreeWidget* feeList() const;
    // The fee record selected in ListView2, or null.
    QTreeWidgetItem* selectedFeeRow() const;
    QPushButton* button(const char* objectName) const;

Q_SIGNALS:
    void rentOutClicked();
    void changeClicked();
    void endClicked();
    void confirmClicked();
    void cancelClicked();
    // cmdAdd (收费), cmdEdit (改费), cmdDel (删费).
    void collectFeeClicked();
    void modifyFeeClicked();
    void deleteFeeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLineEdit*> dateFields() const;
    QList<QLineEdit*> paidToFields() const;
    QList<QWidget*> alwaysEditableFields() const;
    void updateFeeRowCommands();

    std::unique_ptr<Ui::TenancyPanel> ui;
};

} // namespace zuke
