#pragma once

#include "core/fee_records.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace zuke {

struct PeiZhi;

// One row of the fee window as texts, exactly as its boxes and labels show them.
struct FeeRowForm
{
    bool checked = false;
    QString unit;  // the tenancy's cycle unit of the kind
    QString start; // period start, YYYY-MM-DD
    QString end;   // period end, YYYY-MM-DD
    QString count = QStringLiteral("0");
    QString price;      // rent or other per cycle, metered rate, deposit agreed (lblYj)
    QString sharedRate; // water and electricity: the shared charge per cycle
    QString qcz = QStringLiteral("0");
    QString qmz = QStringLiteral("0");
    QString amount = QStringLiteral("0.0");       // txtZj, txtShui, txtDianFeng, txtMei, txtOther, txtYj
    QString sharedAmount = QStringLiteral("0.0"); // txtShuiOut, txtDianGu
    QString anchor; // the tenancy's start (txtStart): cycles end where the arrears status sees them end
};

struct FeeForm
{
    std::array<FeeRowForm, KindCount> rows;
    bool refund = false; // deposit "退" selected
    QString payDate;     // txtJfrq
    QString invoice;     // txtFaPiao
    QString total = QStringLiteral("0.0");
};

// What the fee window reads of the tenancy shown in the main window.
struct TenancyFeeView
{
    QString start;                   // txtStart
    std::array<QString, 5> units;    // cboZjUnit ... cboOtherUnit
    std::array<QString, 5> paidTo;   // txtZjTo ... txtOtherTo
    std::array<QString, 3> readings; // txtShui, txtDianFeng, txtMei (water, electricity, gas)
    QString zujin;                   // txtZujin
    QString other;                   // txtOther
    QString yajin;                   // txtYajin
};

// Reading of a metered kind (water, electricity, gas): index into TenancyFeeView::readings, -1 otherwise.
int readingIndexOf(int kind);

// An empty row of a kind as the window prepares it: period start the day after the paid-to date, end the
// paid-to date, count "0", amounts "0.0", both meters at the current reading; prices from tenancy and settings.
FeeRowForm emptyFeeRow(int kind, const TenancyFeeView& tenancy, const PeiZhi& settings);
// Unchecking: end back to the day before the start, count "0", amounts "0.0", meters at the current reading.
void resetFeeRow(int kind, FeeRowForm& row, const TenancyFeeView& tenancy);

// Recomputes the per-cycle amount of a row from its count label (rent, water shared, electricity shared,
// other; gas is charged by reading only).
void applyCycleCount(int kind, FeeRowForm& row);
// The metered amount from the readings, in single precision, for water, electricity and gas.
void applyReadings(int kind, FeeRowForm& row);
// The add-cycle and remove-cycle buttons. A row whose unit is not a cycle unit is left as it is and the
// message why is returned; empty otherwise.
QString stepCycle(int kind, FeeRowForm& row, bool add);
// A picked end date: fractional count; an end before the period empties it and zeroes the per-cycle amount.
// A row whose unit is not a cycle unit is emptied and the message why is returned.
QString pickRowEnd(int kind, FeeRowForm& row, const QDate& picked);
// The message for a row whose cycles cannot be counted (its unit and those it falls back on are unknown).
QString unknownUnitMessage(int kind);

// RefreshAllFee: the total of every amount box, the deposit added or taken off.
QString totalText(const FeeForm& form);
// BuildFpInfo: the invoice text, lines joined by CR LF.
QString BuildFpInfo(const FeeForm& form);

// Fills a row in modify mode from the selected fee-list row (texts of feeListTexts()); the amount of water
// and electricity is split into its metered and shared parts.
void fillRowFromListRow(int kind, FeeRowForm& row, bool& refund, const QStringList& listRow);

// A text that forms a valid number: blanks around, a sign, digits with one full stop, an exponent.
bool isNumericText(const QString& text);

// The boxes a check can point at.
enum class FeeBox {
    None,
    Zj,
    Shui,
    ShuiOut,
    DianFeng,
    DianGu,
    Mei,
    Other,
    Yj,
    ShuiQcz,
    ShuiQmz,
    DianFengQcz,
    DianFengQmz,
    MeiQcz,
    MeiQmz,
};
struct FeeCheck
{
    bool ok = true;
    FeeBox box = FeeBox::None; // the box to select and focus, None for a period or reading comparison
    QString message;
};
// The confirm checks in order; the first failure is returned.
FeeCheck validateFeeForm(const FeeForm& form);
// Every checked amount must fit single precision (the last of validateFeeForm's checks).
FeeCheck checkAmountsFit(const FeeForm& form);
// Meter readings of the checked metered rows must be numbers that fit before anything is stored.
FeeCheck checkReadingsAreNumbers(const FeeForm& form);

// The fee records a collection posts, one per checked kind in kind order. A deposit has its period on the
// day of posting.
QVector<FeeRecord> feeRecordsToPost(const FeeForm& form, qint64 tenancyId, const QDate& postingDay);
// The fee record a modification writes for the row of `kind` (feeID and czID1 from the caller).
FeeRecord modifiedFeeRecord(int kind, const FeeForm& form, const QDate& postingDay);
// The fee-list texts after a modification, updated in place from the window.
QStringList modifiedListTexts(int kind, const FeeForm& form, const QStringList& oldRow);

// The tenancy's paid-to dates and current readings as a collection leaves them.
struct TenancyPaidTo
{
    std::array<QDate, 5> paidTo;
    std::array<float, 3> readings{};
};
bool anyPeriodicChecked(const FeeForm& form);
TenancyPaidTo paidToFromForm(const FeeForm& form);

} // namespace zuke
