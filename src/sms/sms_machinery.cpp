#include "sms/sms_machinery.h"

#include "sms/com_port.h"
#include "sms/send_progress.h"
#include "sms/sms_store.h"

namespace zuke {

SmsMachinery::SmsMachinery(Database& db, ComPort& channel, SmsClock& clock, QObject* parent)
    : QObject(parent), db_(db), channel_(channel), engine_(db, channel, clock)
{
}

bool SmsMachinery::start(const PeiZhi& settings, QString* why)
{
    if (!settings.deviceRegistered())
        return false;
    const QString port = settings.DxUserCom.trimmed();
    if (lock_.held() && port != lockedPort_)
        lock_.release(); // another device registered: its lock instead
    if (!lock_.held() && !lock_.acquire(port, why))
        return false;
    lockedPort_ = port;
    // A file made before the engine kept its progress gets the table now; without it a message cut off
    // midway would start again from its first part.
    addSendProgress(db_);
    engine_.setSettings(settings);
    engine_.setClosing(false);
    engine_.StartDxEngine();
    engine_.startQueue();
    running_ = true;
    return true;
}

bool SmsMachinery::queueHoldsMessages()
{
    return GetDxStackCount(db_) > 0;
}

bool SmsMachinery::closeStep()
{
    engine_.setClosing(true);
    engine_.CloseComWhenIdle();
    if (!engine_.isIdle() || channel_.isOpen())
        return false;
    engine_.StopDxEngine();
    lock_.release();
    running_ = false;
    return true;
}

} // namespace zuke
