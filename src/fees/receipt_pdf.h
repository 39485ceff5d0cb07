#pragma once

#include "fees/receipt_data.h"
#include "fees/receipt_printer.h"

#include <QString>

class QPagedPaintDevice;

namespace zuke {

// Gives a device that writes PDF the receipt's page with no margins, so that every text stands where the
// layout puts it, measured from the page's corner: A4 for the A4 sheet, for the receipt form a page just large
// enough for its lines with the same margin to the right and a line's height below as the form leaves above.
void setUpReceiptPage(QPagedPaintDevice& device, const ReceiptData& data, ReceiptLayout layout);

// Writes the receipt as a one-page PDF with selectable text, the same drawing the printer gets. The file
// holds a tenant's name and payment: it is readable by its owner only (0600) and appears whole or not at all;
// when writing fails an existing file of that name stays as it was. False with the reason in `error`.
bool writeReceiptPdf(const QString& path, const ReceiptData& data, ReceiptLayout layout, QString* error = nullptr);

} // namespace zuke
