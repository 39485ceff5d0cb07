/*
 * Draws receipts on any paint device and sends them to the default printer. paintReceipt begins a
 * painter, measures texts in millimetres through DeviceReceiptMetrics, lets layoutA4Receipt or
 * layoutReceiptForm place the items, and paintReceiptItems turns the millimetre positions back
 * into device pixels. Printing goes through receiptPrinter(), the system printer unless
 * setReceiptPrinter() replaced it, and printOnDefaultPrinter turns its answer into a
 * ReceiptOutcome. PrintPj, PrintA4 and printReceipt only choose the layout and the failure text.
 */
#include "fees/receipt_printer.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace zuke {

namespace {

constexpr double mmPerInch = 25.4;

// Logical DPI over 25.4 gives pixels per millimetre; at 600 dpi that is about 23.62.
double pixelsPerMmX(const QPaintDevice* device)
{
    return device->logicalDpiX() / mmPerInch;
}

double pixelsPerMmY(const QPaintDevice* device)
{
    return device->logicalDpiY() / mmPerInch;
}

} // namespace

bool paintReceipt(QPaintDevice& device, const ReceiptData& data, ReceiptLayout layout)
{
    // The A4 page size is set before the painter begins; a device that is not paged, such as an
    // image, keeps its own size.
    if (layout == ReceiptLayout::A4) {
        if (auto* paged = dynamic_cast<QPagedPaintDevice*>(&device))
            paged->setPageSize(QPageSize(QPageSize::A4));
    }
    QPainter painter;
    // Nothing is drawn when the device refuses the painter.
    if (!painter.begin(&device))
        return false;
    // The painter's initial font is the device's default, so measuring and drawing use the same
    // font.
    const DeviceReceiptMetrics metrics(&device, painter.font());
    const QList<ReceiptItem> items =
        layout == ReceiptLayout::A4 ? layoutA4Receipt(data, metrics) : layoutReceiptForm(data, metrics);
    paintReceiptItems(painter, items);
    const bool ended = painter.end();
    // A printer can end the painter without fault yet be in the Error or Aborted state, so both
    // are checked as well.
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        return ended && printer->printerState() != QPrinter::Error && printer->printerState() != QPrinter::Aborted;
    return ended;
}

namespace {

class SystemPrinter : public ReceiptPrinterPort
{
public:
    // A machine without a default printer gets a null QPrinterInfo.
    bool printerInstalled() const override { return !QPrinterInfo::defaultPrinter().isNull(); }
    bool print(const ReceiptData& data, ReceiptLayout layout) override
    {
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        // An invalid printer is not painted on, so the result is false without a job.
        return printer.isValid() && paintReceipt(printer, data, layout);
    }
};

// Port set by setReceiptPrinter, not owned; null means the system printer.
ReceiptPrinterPort* chosenPrinter = nullptr;

ReceiptOutcome printOnDefaultPrinter(const ReceiptData& data, ReceiptLayout layout, const QString& failureText)
{
    ReceiptPrinterPort& port = receiptPrinter();
    // print() is not called when no printer is installed; both failures give the same failure
    // text.
    if (!port.printerInstalled() || !port.print(data, layout))
        return {false, failureText};
    // A default ReceiptOutcome is ok with an empty status text.
    return {};
}

} // namespace

ReceiptPrinterPort& receiptPrinter()
{
    static SystemPrinter system;
    return chosenPrinter ? *chosenPrinter : system;
}

void setReceiptPrinter(ReceiptPrinterPort* port)
{
    chosenPrinter = port;
}

DeviceReceiptMetrics::DeviceReceiptMetrics(QPaintDevice* device, const QFont& font) : device_(device), font_(font) {}

// A copy of the base font with only the point size changed.
QFont DeviceReceiptMetrics::sized(double pointSize) const
{
    QFont f(font_);
    f.setPointSizeF(pointSize);
    return f;
}

double DeviceReceiptMetrics::textWidth(const QString& text, double pointSize) const
{
    // The advance in device pixels divided by pixels per millimetre: 236 pixels at 600 dpi come to
    // about 10 mm.
    return QFontMetricsF(sized(pointSize), device_).horizontalAdvance(text) / pixelsPerMmX(device_);
}

double DeviceReceiptMetrics::textHeight(const QString&, double pointSize) const
{
    // A printer's text height is the height of a line of the font, whatever the characters.
    return QFontMetricsF(sized(pointSize), device_).height() / pixelsPerMmY(device_);
}

double DeviceReceiptMetrics::printableWidth() const
{
    // The device's width in pixels, expressed in millimetres on the horizontal scale.
    return device_->width() / pixelsPerMmX(device_);
}

void paintReceiptItems(QPainter& painter, const QList<ReceiptItem>& items)
{
    QPaintDevice* device = painter.device();
    // Separate horizontal and vertical scales, since a device's DPI can differ by axis.
    const double sx = pixelsPerMmX(device);
    const double sy = pixelsPerMmY(device);
    const QFont base = painter.font();
    // Thin but plainly visible black rules.
    QPen pen(Qt::black);
    // A rule 0.2 mm wide, scaled to device pixels on the horizontal axis.
    pen.setWidthF(0.2 * sx);
    painter.setPen(pen);
    for (const ReceiptItem& item : items) {
        if (item.kind == ReceiptItem::Line) {
            painter.drawLine(QPointF(item.x * sx, item.y * sy), QPointF(item.x2 * sx, item.y2 * sy));
            continue;
        }
        // Empty texts are skipped without changing the font.
        if (item.text.isEmpty())
            continue;
        QFont f(base);
        f.setPointSizeF(item.pointSize);
        painter.setFont(f);
        const QFontMetricsF fm(f, device);
        // Items give the top of the text while drawText wants the baseline, so the font's ascent
        // on this device is added.
        painter.drawText(QPointF(item.x * sx, item.y * sy + fm.ascent()), item.text);
    }
    // The painter's font is restored so the caller finds it as it was.
    painter.setFont(base);
}

bool paintReceiptForm(QPaintDevice& device, const ReceiptData& data)
{
    return paintReceipt(device, data, ReceiptLayout::Form);
}

bool paintA4Receipt(QPaintDevice& device, const ReceiptData& data)
{
    return paintReceipt(device, data, ReceiptLayout::A4);
}

ReceiptOutcome PrintPj(const ReceiptData& data)
{
    return printOnDefaultPrinter(data, ReceiptLayout::Form, QStringLiteral("票据打印收据出错!"));
}

ReceiptOutcome PrintA4(const ReceiptData& data)
{
    return printOnDefaultPrinter(data, ReceiptLayout::A4, QStringLiteral("A4纸打印收据出错!"));
}

ReceiptLayout receiptLayoutFor(int intPrint)
{
    // Only exactly 1 selects the form; 0, 2 or -1 all give the A4 sheet.
    return intPrint == 1 ? ReceiptLayout::Form : ReceiptLayout::A4;
}

ReceiptOutcome printReceipt(int intPrint, const ReceiptData& data)
{
    return receiptLayoutFor(intPrint) == ReceiptLayout::Form ? PrintPj(data) : PrintA4(data);
}

} // namespace zuke
