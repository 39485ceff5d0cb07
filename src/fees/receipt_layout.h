#pragma once

#include "fees/receipt_data.h"

#include <QList>
#include <QSizeF>
#include <QString>

namespace zuke {

// One drawing step of a receipt. Positions are millimetres from the top-left corner of the printable area;
// a text stands with the top of its line at y, as the printer prints it.
struct ReceiptItem
{
    enum Kind { Text, Line };
    Kind kind = Text;
    double pointSize = 0; // texts only
    double x = 0;
    double y = 0;
    double x2 = 0; // lines only
    double y2 = 0;
    QString text;
};

// Text measurement of the device the receipt goes to, in millimetres.
class ReceiptMetrics
{
public:
    virtual ~ReceiptMetrics() = default;
    virtual double textWidth(const QString& text, double pointSize) const = 0;
    virtual double textHeight(const QString& text, double pointSize) const = 0;
    virtual double printableWidth() const = 0;
};

// The receipt form: a numbered list, 10 pt, for a receipt printer or a receipt book.
QList<ReceiptItem> layoutReceiptForm(const ReceiptData& data, const ReceiptMetrics& metrics);

// The A4 sheet: a sentence with the total, the table with its grid, the landlord and the date.
QList<ReceiptItem> layoutA4Receipt(const ReceiptData& data, const ReceiptMetrics& metrics);

// How far the drawing reaches from the top-left corner, in millimetres: the right end of the widest text or
// rule and the bottom of the lowest.
QSizeF receiptExtent(const QList<ReceiptItem>& items, const ReceiptMetrics& metrics);

// Water and electricity print the metered and the shared amount as one sum, "0.0".
QString receiptSumText(const QString& amount, const QString& sharedAmount);

} // namespace zuke
