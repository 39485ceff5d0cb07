/*
 * Lets the user pick a tab-separated text file and import it, showing the outcome in the window's
 * status panel. cmdFind_Click fills the path box and enables OK only when a path was chosen.
 * cmdOK_Click runs the whole import flow (question, refusal, backup, transaction) through
 * ImportFromFile with a delayed progress dialog. It emits dataImported only on a commit, and
 * afterwards clears the path so that a further import needs a new choice.
 */
#include "exchange/import_window.h"

#include "core/session.h"
#include "core/startup.h"
#include "exchange/import_flow.h"
#include "exchange/progress_dialogs.h"
#include "widgets/file_dlg.h"
#include "widgets/status_panel.h"
#include "widgets/work_progress.h"

#include "widgets/dialog_keys.h"

#include "ui_import_window.h"

#include <QLabel>

namespace zuke {

frmJsVerSelect::frmJsVerSelect(Session& session, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmJsVerSelect>()), session_(session)
{
    ui->setupUi(this);
    setUpEnterKeys(this, ui->cmdFind);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    ui->cboVer->setCurrentIndex(0);
    // statusText reads this label, so it must be set before any import can report.
    panel_ = addStatusPanel(ui->StatusBar1);
    connect(ui->cmdFind, &QPushButton::clicked, this, &frmJsVerSelect::cmdFind_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmJsVerSelect::cmdOK_Click);
    connect(ui->cmdNo, &QPushButton::clicked, this, &QDialog::reject);
}

frmJsVerSelect::~frmJsVerSelect() = default;

QString frmJsVerSelect::statusText() const
{
    return panel_->text();
}

void frmJsVerSelect::cmdFind_Click()
{
    ui->txtPath->setText(GetOpenFilePath(this, FileKind::TabSeparatedText,
                                         QStringLiteral("从外部制表符分割的文本文件(*.txt)导入数据"),
                                         databaseFolder(session_.databasePath())));
    // A cancelled file dialog leaves an empty path, which disables OK, so cmdOK_Click never runs
    // with an empty path.
    if (!ui->txtPath->text().trimmed().isEmpty()) {
        ui->cmdOK->setEnabled(true);
        // The previous import's outcome is cleared only when a new file has been chosen.
        panel_->clear();
    } else {
        ui->cmdOK->setEnabled(false);
    }
}

void frmJsVerSelect::cmdOK_Click()
{
    ui->cmdNo->setEnabled(false);
    LongWorkGuard quiet(session_);
    // The progress dialog must outlive the hook built from it, because importWithProgress keeps a
    // reference to it; both end with this method.
    WorkProgress progress(this, importProgressTitle(), progressDelayMs_);
    const ImportRun outcome = ImportFromFile(this, session_, ui->txtPath->text(), importWithProgress(progress));
    if (outcome.imported)
        Q_EMIT dataImported();
    // An empty text means the user declined or the import was refused, so the panel keeps what it
    // showed before.
    if (!outcome.text.isEmpty())
        panel_->setText(outcome.text);
    ui->txtPath->clear();
    ui->cmdOK->setEnabled(false);
    ui->cmdNo->setEnabled(true);
}

} // namespace zuke
