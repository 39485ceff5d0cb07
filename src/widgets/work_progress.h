#pragma once

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QWidget;

namespace zuke {

class ProgressDialog;

// A progress dialog for long work done on the window's own thread. It comes up only when the work has taken
// longer than `delayMs` since the first show(), offers no cancel (the work is not stopped halfway) and cannot be
// closed, and it lets events through now and then so the windows keep painting. Until it is shown, input is held back,
// so nothing new starts meanwhile; once shown it is modal. It closes when this object goes. While it lives the
// pointer shows the busy cursor.
class WorkProgress
{
public:
    static constexpr int kDefaultDelayMs = 500;

    WorkProgress(QWidget* owner, const QString& title, int delayMs = kDefaultDelayMs);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // True when show() should be called: at most about twenty times a second. Cheap enough for every row.
    bool due() const { return !pumped_.isValid() || pumped_.elapsed() >= kPumpMs; }
    // The label, how far the work has come of `maximum` steps (0: no known end), and a chance for events.
    void show(const QString& label, qint64 done, qint64 maximum);
    // Whether the dialog came up during the work.
    bool wasShown() const { return dialog_ != nullptr; }

private:
    static constexpr int kPumpMs = 50;

    QWidget* owner_;
    QString title_;
    int delayMs_;
    QElapsedTimer started_;
    QElapsedTimer pumped_;
    std::unique_ptr<ProgressDialog> dialog_;
    bool busyCursor_ = false;
};

} // namespace zuke
