#pragma once

#include "fees/fee_calc.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <array>

namespace zuke {

// One periodic kind of a payment as the fee window shows it after posting. All values are the window's texts.
struct ReceiptPeriodicRow
{
    bool checked = false;
    QString start;        // txtZjStart, txtShuiStart, ...
    QString end;          // txtZjEnd, ...
    QString unit;         // lblZjUnit1, ...
    QString count;        // lblZjNum, ...
    QString price;        // lblZj, lblShuiRate, lblDianFengRate, lblMeiRate, lblOther
    QString sharedRate;   // lblShuiOutRate, lblDianGuRate (water and electricity only)
    QString startReading; // txtShuiQcz, txtDianFengQcz, txtMeiQcz (metered kinds only)
    QString endReading;   // txtShuiQmz, txtDianFengQmz, txtMeiQmz
    QString amount;       // txtZj, txtShui, txtDianFeng, txtMei, txtOther
    QString sharedAmount; // txtShuiOut, txtDianGu (water and electricity only)
};

struct ReceiptDeposit
{
    bool checked = false;
    bool refund = false; // optYj2 "退" selected
    QString price;       // lblYj, the tenancy's deposit
    QString amount;      // txtYj
};

// Index of each periodic kind in ReceiptData::rows, in the order receipts list them.
enum ReceiptKind { ReceiptRent = 0, ReceiptWater, ReceiptElectricity, ReceiptGas, ReceiptOther };

// Everything a receipt prints, filled by the fee window from its boxes and labels, the tenancy panel and the
// settings. Names and the landlord are printed without surrounding blanks; the other texts as they stand.
struct ReceiptData
{
    QString payDate;                        // txtJfrq
    QString roomNo;                         // tenancy panel txtNo
    QString tenantName;                     // tenancy panel txtName
    QString formOfAddress;                  // tenancy panel cboSex, "先生" or "女士"
    std::array<ReceiptPeriodicRow, 5> rows; // rent, water, electricity, gas, other
    ReceiptDeposit deposit;
    QString total;       // lblAll
    QString invoiceText; // txtFpInfo (kept for the caller; receipts do not print it)
    QString company;     // strCompany of the settings
    QString longDate;    // the day of printing, receiptLongDate()
};

// The day in the long form of the locale; a Chinese locale gives 2014年9月23日 (without the weekday).
QString receiptLongDate(const QDate& day, const QLocale& locale = QLocale());

// The figures of a payment as the fee window holds them; names, landlord and date are left to the caller.
ReceiptData receiptDataFromFeeForm(const FeeForm& form, const QString& fpInfo);

// The name a receipt's PDF is offered under: "收据_" + room number + "_" + the payment's date + ".pdf". Characters
// no file name may hold (path separators, control characters, those Windows refuses) become "_", so a room
// called "3/101" cannot point into another folder.
QString receiptPdfFileName(const QString& roomNo, const QDate& payDate);

} // namespace zuke
