/*
 * Shows one receipt in Qt's print preview and saves it as a PDF on request. saveReceiptPdfAs picks
 * a starting folder, asks for a path and passes the write to writeReceiptPdf, turning the outcome
 * into a ReceiptSave with the status text. ReceiptPreviewDialog holds its own copy of the data and
 * layout, repaints through paintReceipt whenever the preview asks, and adds a save action that
 * runs saveReceiptPdfAs and reports the result in a message box. receiptPreview() returns a port
 * that shows this dialog modally, unless setReceiptPreview() has put another port in its place.
 */
#include "fees/receipt_preview.h"

#include "fees/receipt_pdf.h"
#include "widgets/file_dlg.h"
#include "widgets/prompt.h"
#include "widgets/screen_fit.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolBar>

namespace zuke {

namespace {

// Title of the message boxes, built once on first use and shared by every prompt in this file.
const QString& title()
{
    static const QString t = QStringLiteral("金橘子房屋出租管理v1.0");
    return t;
}

class DialogPreview : public ReceiptPreviewPort
{
public:
    void show(QWidget* owner, const ReceiptData& data, ReceiptLayout layout, const QString& pdfName) override
    {
        // The dialog lives on the stack only for this call; exec() blocks until the user closes
        // it.
        ReceiptPreviewDialog dialog(data, layout, pdfName, owner);
        dialog.exec();
    }
};

// Port set by setReceiptPreview, not owned; null means the built-in dialog is used.
ReceiptPreviewPort* chosenPreview = nullptr;

} // namespace

ReceiptSave saveReceiptPdfAs(QWidget* owner, const ReceiptData& data, ReceiptLayout layout, const QString& fileName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents location is unknown or is not a directory,
    // so the dialog opens in a folder that exists.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString path = GetSavePdfPath(owner, QStringLiteral("收据存为PDF文件"), QDir(folder).filePath(fileName));
    // An empty path means the user cancelled; a default ReceiptSave is Cancelled with empty texts,
    // so the caller shows nothing.
    if (path.isEmpty())
        return {};
    QString error;
    // The reason from writeReceiptPdf is appended to the failure text.
    if (!writeReceiptPdf(path, data, layout, &error))
        return {ReceiptSave::Failed, path, QStringLiteral("收据PDF文件保存出错! ") + error};
    return {ReceiptSave::Saved, path, QStringLiteral("收据已存为PDF文件:") + QDir::toNativeSeparators(path)};
}

// The data is held in members so that every later repaint and save works from the same receipt for
// the dialog's whole life.
ReceiptPreviewDialog::ReceiptPreviewDialog(const ReceiptData& data, ReceiptLayout layout, const QString& pdfName,
                                           QWidget* owner)
    : QPrintPreviewDialog(owner), data_(data), layout_(layout), pdfName_(pdfName)
{
    setObjectName(QStringLiteral("frmReceiptPreview"));
    setWindowTitle(QStringLiteral("打印收据"));
    // Large enough to read a whole A4 page, small enough for a 1366x768 screen with its task bar.
    const QPoint anchor = owner ? owner->mapToGlobal(owner->rect().center()) : QPoint();
    // boundedTo shrinks each dimension separately, so a 1280x720 area gives 940x660 while a
    // smaller height alone clamps only the height.
    resize(QSize(940, 660).boundedTo(availableAreaAt(anchor).size()));
    QPrinter* out = printer();
    // Without a printer the preview shows the page the PDF gets; a printer keeps its own paper.
    if (out->outputFormat() == QPrinter::PdfFormat)
        setUpReceiptPage(*out, data_, layout_);
    // paintRequested fires each time the preview needs the pages again, so the lambda reads the
    // members rather than copies.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { paintReceipt(*target, data_, layout_); });

    // Parented to the dialog, which deletes it along with itself.
    savePdf_ = new QAction(QStringLiteral("存为PDF"), this);
    savePdf_->setObjectName(QStringLiteral("actSavePdf"));
    savePdf_->setToolTip(QStringLiteral("把收据存为PDF文件"));
    connect(savePdf_, &QAction::triggered, this, &ReceiptPreviewDialog::savePdf);
    // The preview's own toolbar when it has one; otherwise the action still belongs to the dialog.
    if (auto* bar = findChild<QToolBar*>()) {
        bar->addSeparator();
        bar->addAction(savePdf_);
    } else {
        addAction(savePdf_);
    }
}

void ReceiptPreviewDialog::savePdf()
{
    const ReceiptSave saved = saveReceiptPdfAs(this, data_, layout_, pdfName_);
    // A cancelled save shows nothing; success gives an information box, failure a warning.
    if (saved.result != ReceiptSave::Cancelled)
        Prompt::inform(this, title(), saved.statusText,
                       saved.result == ReceiptSave::Saved ? QMessageBox::Information : QMessageBox::Warning);
}

ReceiptPreviewPort& receiptPreview()
{
    static DialogPreview dialog;
    // The static dialog port is built on the first call; a chosen port wins while it is set.
    return chosenPreview ? *chosenPreview : dialog;
}

void setReceiptPreview(ReceiptPreviewPort* port)
{
    // Only the pointer is stored: the caller keeps the port alive until it sets nullptr again.
    chosenPreview = port;
}

} // namespace zuke
