/*
 * Sets up a paged device for a receipt and writes a receipt into a PDF file. A4 uses the standard
 * page, while the form's page is sized to its measured content.
 */
#include "fees/receipt_pdf.h"

#include "fees/receipt_layout.h"

#include <QFont>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>

namespace zuke {

void setUpReceiptPage(QPagedPaintDevice& device, const ReceiptData& data, ReceiptLayout layout)
{
    if (layout == ReceiptLayout::A4) {
        device.setPageSize(QPageSize(QPageSize::A4));
    } else {
        // The painter draws in the default font, so the page is measured in it too.
        const DeviceReceiptMetrics metrics(&device, QFont());
        const QSizeF extent = receiptExtent(layoutReceiptForm(data, metrics), metrics);
        // Beyond the content, the page leaves the form's indent V at the right and one line's
        // height below.
        const double rightMargin = metrics.textWidth(QStringLiteral("淮1."), 10);
        const double bottomMargin = metrics.textHeight(QStringLiteral("淮"), 10);
        const QSizeF size(extent.width() + rightMargin, extent.height() + bottomMargin);
        // ExactMatch keeps the measured size rather than snapping it to a nearby standard size.
        device.setPageSize(QPageSize(size, QPageSize::Millimeter, QStringLiteral("收据"), QPageSize::ExactMatch));
    }
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool writeReceiptPdf(const QString& path, const ReceiptData& data, ReceiptLayout layout, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the file at the path only on a successful
    // commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool drawn = false;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("zuke"));
        writer.setTitle(QStringLiteral("收据"));
        setUpReceiptPage(writer, data, layout);
        drawn = paintReceipt(writer, data, layout);
    }
    // After cancelWriting the commit fails and discards the temporary file; the error then names
    // the drawing rather than the file.
    if (!drawn)
        file.cancelWriting();
    if (!file.commit() || !drawn) {
        if (error)
            *error = drawn ? file.errorString() : QStringLiteral("the receipt could not be drawn");
        return false;
    }
    return true;
}

} // namespace zuke
