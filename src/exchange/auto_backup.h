#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace zuke {

class Session;

// The rotating automatic backup: after every change the session reports, writes the whole exchange file.
// Its status texts go out by statusText(); the main window shows them in its first panel.
class AutoBackup : public QObject
{
    Q_OBJECT
public:
    // Runs on every Session::dataChanged().
    explicit AutoBackup(Session& session, QObject* parent = nullptr);

    // Repainted while a long backup counts its rows, so the count moves (the main window's status bar).
    void setProgressWidget(QWidget* widget) { progress_ = widget; }
    // How long a backup runs before its progress dialog comes up over that widget's window (tests make it 0).
    void setProgressDelay(int ms) { progressDelayMs_ = ms; }

public Q_SLOTS:
    void run();

Q_SIGNALS:
    void statusText(const QString& text);

private:
    Session& session_;
    QPointer<QWidget> progress_;
    int progressDelayMs_ = 500;
};

} // namespace zuke
