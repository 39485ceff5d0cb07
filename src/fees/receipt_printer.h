#pragma once

#include "fees/receipt_data.h"
#include "fees/receipt_layout.h"

#include <QFont>
#include <QString>

class QPaintDevice;
class QPainter;

namespace zuke {

// The outcome of printing a receipt; on failure statusText is what the main window's status bar shows.
// The payment is already stored either way.
struct ReceiptOutcome
{
    bool ok = true;
    QString statusText;
};

// Measures texts in the device's default font, the font every receipt uses.
class DeviceReceiptMetrics : public ReceiptMetrics
{
public:
    DeviceReceiptMetrics(QPaintDevice* device, const QFont& font);
    double textWidth(const QString& text, double pointSize) const override;
    double textHeight(const QString& text, double pointSize) const override;
    double printableWidth() const override;

private:
    QFont sized(double pointSize) const;
    QPaintDevice* device_;
    QFont font_;
};

// Draw one receipt page on any paint device (a printer, a PDF writer, an image). The A4 sheet switches a
// paged device to A4 first. False when the device cannot be painted on or reports an error.
bool paintReceiptForm(QPaintDevice& device, const ReceiptData& data);
bool paintA4Receipt(QPaintDevice& device, const ReceiptData& data);
// The drawing steps themselves, for a painter already begun on its device.
void paintReceiptItems(QPainter& painter, const QList<ReceiptItem>& items);

enum class ReceiptLayout { Form, A4 };
// The layout the settings choose: intPrint 1 the receipt form, anything else the A4 sheet.
ReceiptLayout receiptLayoutFor(int intPrint);
// Draws the receipt in the layout (paintReceiptForm or paintA4Receipt).
bool paintReceipt(QPaintDevice& device, const ReceiptData& data, ReceiptLayout layout);

// Where receipts are printed: the system's default printer. Tests put a port of their own in its place that
// answers in advance, so that no test prints on a machine that has a printer.
class ReceiptPrinterPort
{
public:
    virtual ~ReceiptPrinterPort() = default;
    // True when the system has a default printer.
    virtual bool printerInstalled() const = 0;
    // Prints one receipt in the layout; false when the printer refused it or reported an error.
    virtual bool print(const ReceiptData& data, ReceiptLayout layout) = 0;
};

// The port receipts print through; the system's default printer unless setReceiptPrinter() chose another.
ReceiptPrinterPort& receiptPrinter();
// Puts `port` in place of the system's printer (not owned); nullptr puts the system's printer back.
void setReceiptPrinter(ReceiptPrinterPort* port);

// Print on the receipt printer (the system's default printer): the receipt form or the A4 sheet.
ReceiptOutcome PrintPj(const ReceiptData& data);
ReceiptOutcome PrintA4(const ReceiptData& data);
// The layout the settings choose: 1 the receipt form, anything else the A4 sheet.
ReceiptOutcome printReceipt(int intPrint, const ReceiptData& data);

} // namespace zuke
