/*
 * Runs the export window. cmdFind_Click asks for a target file, starting in the database's folder,
 * and enables OK only when a path came back. cmdOK_Click writes the exchange file with
 * ExportToFile, sending its texts through a throttled sink to the status panel and to a delayed
 * progress dialog, then clears the path. statusText reads back whatever the panel last showed.
 */
#include "exchange/export_window.h"

#include "core/session.h"
#include "core/startup.h"
#include "exchange/export_file.h"
#include "exchange/progress_dialogs.h"
#include "exchange/status_sink.h"
#include "widgets/file_dlg.h"
#include "widgets/status_panel.h"
#include "widgets/work_progress.h"

#include "widgets/dialog_keys.h"

#include "ui_export_window.h"

#include <QLabel>

namespace zuke {

frmJsFileOut::frmJsFileOut(Session& session, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmJsFileOut>()), session_(session)
{
    ui->setupUi(this);
    setUpEnterKeys(this, ui->cmdFind);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    panel_ = addStatusPanel(ui->StatusBar1);
    connect(ui->cmdFind, &QPushButton::clicked, this, &frmJsFileOut::cmdFind_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmJsFileOut::cmdOK_Click);
    connect(ui->cmdNo, &QPushButton::clicked, this, &QDialog::reject);
}

frmJsFileOut::~frmJsFileOut() = default;

QString frmJsFileOut::statusText() const
{
    return panel_->text();
}

void frmJsFileOut::cmdFind_Click()
{
    ui->txtOutPath->setText(GetSaveFilePath(this, QStringLiteral("数据导出到外部制表符分割的文本文件"),
                                            databaseFolder(session_.databasePath())));
    // The outcome of an earlier export is cleared once a new file is chosen.
    panel_->clear();
    ui->cmdOK->setEnabled(!ui->txtOutPath->text().isEmpty());
}

void frmJsFileOut::cmdOK_Click()
{
    const QString path = ui->txtOutPath->text().trimmed();
    LongWorkGuard quiet(session_);
    WorkProgress progress(this, exportProgressTitle(false), progressDelayMs_);
    // ExportToFile puts its own done or failed text into the sink, so its return value is not
    // needed here.
    ExportToFile(
        session_.db(), session_.settings(), false, path,
        exportWithProgress(session_.db(), progress,
                           throttledStatus([this](const QString& text) { panel_->setText(text); }, ui->StatusBar1)));
    // After either outcome the path is cleared and OK disabled, so exporting again needs a fresh
    // choice of file.
    ui->txtOutPath->clear();
    ui->cmdOK->setEnabled(false);
    ui->cmdNo->setEnabled(true);
}

} // namespace zuke
