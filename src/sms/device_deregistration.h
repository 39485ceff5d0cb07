#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace zuke {

class Database;
class SendEngine;
struct PeiZhi;

// Forgets the registered phone or GSM modem: closes its port once the engine is idle, waiting (one check a
// second, TimerZhuXiao) while a message is being sent, then stores "not registered" with SaveDxUser and
// stops the engine. Messages still queued stay queued for the next device.
//
// It shows nothing itself: the settings window and zukectl follow its signals.
class DeviceDeregistration : public QObject
{
    Q_OBJECT
public:
    enum Outcome {
        Deregistered, // "<port>上的<device>已经注销!"
        SaveFailed, // "手机/短信猫注销信息本地保存失败"; the device stays registered and the engine runs on
    };

    // `settings` is the record SaveDxUser brings up to date; `engine` drives the registered device.
    DeviceDeregistration(Database& db, PeiZhi& settings, SendEngine& engine, QObject* parent = nullptr);

    void setTickMs(int ms) { TimerZhuXiao_.setInterval(ms); }

    // Finishes at once when the engine is idle (finished() is emitted before this returns); otherwise keeps
    // the queue from handing out anything new, says "注销当中,请稍候..." and waits. Nothing when already waiting.
    void start();
    bool isWaiting() const { return TimerZhuXiao_.isActive(); }

    static QString waitingText() { return QStringLiteral("注销当中,请稍候..."); }
    static QString saveFailedText() { return QStringLiteral("手机/短信猫注销信息本地保存失败"); }

Q_SIGNALS:
    void statusText(const QString& text); // the wait, for the first status panel
    // `waited`: the deregistration had to wait for the engine (the window then shows an information icon).
    void finished(zuke::DeviceDeregistration::Outcome outcome, const QString& text, bool waited);

private:
    bool linkBusy() const;
    void zhuXiaoTick();
    void finish(bool waited);

    Database& db_;
    PeiZhi& settings_;
    SendEngine& engine_;
    QTimer TimerZhuXiao_;
};

} // namespace zuke
