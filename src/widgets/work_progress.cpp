#include "widgets/work_progress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProgressDialog>

#include <algorithm>
#include <climits>

namespace zuke {

// Without a cancel button Escape, reject() and the window's close would still hide the dialog and give the windows
// behind it back to the user halfway through the work; both are refused.
class ProgressDialog : public QProgressDialog
{
public:
    explicit ProgressDialog(QWidget* owner)
        : QProgressDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setCancelButton(nullptr);
        setAutoClose(false);
        setAutoReset(false);
        setWindowModality(Qt::ApplicationModal);
        setMinimumDuration(0);
        setMinimumWidth(360);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            event->accept();
        else
            QProgressDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override { event->ignore(); }

public:
    void reject() override {}
};

WorkProgress::WorkProgress(QWidget* owner, const QString& title, int delayMs)
    : owner_(owner), title_(title), delayMs_(delayMs)
{
    // Without a window system (zukectl) there is no pointer to change.
    busyCursor_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (busyCursor_)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WorkProgress::~WorkProgress()
{
    dialog_.reset();
    if (busyCursor_)
        QGuiApplication::restoreOverrideCursor();
}

void WorkProgress::show(const QString& label, qint64 done, qint64 maximum)
{
    pumped_.start();
    if (!started_.isValid())
        started_.start();
    if (!dialog_ && started_.elapsed() >= delayMs_) {
        dialog_ = std::make_unique<ProgressDialog>(owner_);
        dialog_->setWindowTitle(title_);
    }
    if (dialog_) {
        // The bar counts in whole steps of an int; very large counts are scaled down.
        const qint64 scale = maximum > INT_MAX ? maximum / INT_MAX + 1 : 1;
        dialog_->setMaximum(int(maximum / scale));
        dialog_->setValue(int(std::clamp<qint64>(done, 0, maximum) / scale));
        dialog_->setLabelText(label);
        if (!dialog_->isVisible())
            dialog_->show();
    }
    QCoreApplication::processEvents(dialog_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

} // namespace zuke
