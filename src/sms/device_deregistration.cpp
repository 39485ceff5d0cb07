/*
 * Deregisters the SMS device. start() asks the engine to close its port once idle, and finishes at
 * once when the link is already free. Otherwise the engine is held in its closing state while a
 * timer checks the link until it is free. finish() saves "not registered" through SaveDxUser and
 * only then stops the engine, so a failed save leaves the engine running.
 */
#include "sms/device_deregistration.h"

#include "core/peizhi.h"
#include "sms/send_engine.h"

namespace zuke {

namespace {

QString withoutBlanks(QString text)
{
    // Every space goes, not only those at the ends: "tty USB0" becomes "ttyUSB0".
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

} // namespace

DeviceDeregistration::DeviceDeregistration(Database& db, PeiZhi& settings, SendEngine& engine, QObject* parent)
    : QObject(parent), db_(db), settings_(settings), engine_(engine)
{
    TimerZhuXiao_.setObjectName(QStringLiteral("TimerZhuXiao"));
    TimerZhuXiao_.setInterval(1000);
    connect(&TimerZhuXiao_, &QTimer::timeout, this, &DeviceDeregistration::zhuXiaoTick);
}

bool DeviceDeregistration::linkBusy() const
{
    // Both must clear: a message still going out, and a port still open.
    return !engine_.isIdle() || engine_.portOpen();
}

void DeviceDeregistration::start()
{
    if (isWaiting())
        return;
    // Asked before the check, so an engine that is already idle may have its port closed by the
    // time linkBusy() is checked.
    engine_.CloseComWhenIdle();
    if (!linkBusy()) {
        finish(false);
        return;
    }
    TimerZhuXiao_.start();
    engine_.setClosing(true);
    Q_EMIT statusText(waitingText());
}

void DeviceDeregistration::zhuXiaoTick()
{
    engine_.CloseComWhenIdle();
    if (linkBusy())
        return;
    TimerZhuXiao_.stop();
    engine_.setClosing(false);
    finish(true);
}

void DeviceDeregistration::finish(bool waited)
{
    // The names the engine took at its start; a device registered but never started has only the settings'.
    const ComLink& link = engine_.link();
    // Both names are read before the save, which passes empty names in their place.
    const QString port = withoutBlanks(link.portName.isEmpty() ? settings_.DxUserCom.text() : link.portName);
    const QString device = withoutBlanks(link.deviceName.isEmpty() ? settings_.DxUser.text() : link.deviceName);
    if (!SaveDxUser(db_, settings_, QStringLiteral("0"), QString(), QString(), QStringLiteral("0"))) {
        Q_EMIT finished(SaveFailed, saveFailedText(), waited);
        return;
    }
    // The engine stops only after the save succeeded; on SaveFailed it keeps running.
    engine_.StopDxEngine();
    Q_EMIT finished(Deregistered, port + QStringLiteral("上的") + device + QStringLiteral("已经注销!"), waited);
}

} // namespace zuke
