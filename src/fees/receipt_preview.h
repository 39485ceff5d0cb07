#pragma once

#include "fees/receipt_data.h"
#include "fees/receipt_printer.h"

#include <QPrintPreviewDialog>
#include <QString>

class QAction;

namespace zuke {

// Where a receipt saved as PDF ended up: saved at `path`, cancelled in the file dialog, or failed; statusText
// is what the main window's status bar shows.
struct ReceiptSave
{
    enum Result { Saved, Cancelled, Failed };
    Result result = Cancelled;
    QString path;
    QString statusText;
};

// Asks for a file name through the PDF save dialog (offering `fileName` in the user's documents folder) and
// writes the receipt there as a PDF.
ReceiptSave saveReceiptPdfAs(QWidget* owner, const ReceiptData& data, ReceiptLayout layout, const QString& fileName);

// Qt's print preview of one receipt, from which it prints on the system's default printer (on a PDF page of
// the receipt's size when there is none) or, through its "存为PDF" action, is saved as a PDF.
class ReceiptPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    ReceiptPreviewDialog(const ReceiptData& data, ReceiptLayout layout, const QString& pdfName,
                         QWidget* owner = nullptr);

    QAction* savePdfAction() const { return savePdf_; }

private:
    void savePdf();

    ReceiptData data_;
    ReceiptLayout layout_;
    QString pdfName_;
    QAction* savePdf_ = nullptr;
};

// Where receipts are previewed: the dialog above, shown modally. Tests put a port of their own in its place
// that keeps what it was asked to show, so that no test waits on a modal preview.
class ReceiptPreviewPort
{
public:
    virtual ~ReceiptPreviewPort() = default;
    // Shows the receipt in the layout; `pdfName` is the name its PDF is offered under.
    virtual void show(QWidget* owner, const ReceiptData& data, ReceiptLayout layout, const QString& pdfName) = 0;
};

// The port receipts are previewed through; the print preview dialog unless setReceiptPreview() chose another.
ReceiptPreviewPort& receiptPreview();
// Puts `port` in place of the dialog (not owned); nullptr puts the dialog back.
void setReceiptPreview(ReceiptPreviewPort* port);

} // namespace zuke
