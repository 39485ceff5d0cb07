#pragma once

#include "sms/engine_lock.h"
#include "sms/send_engine.h"

#include <QObject>
#include <QString>

namespace zuke {

class ComPort;
class Database;
class SmsClock;

// The SMS machinery of a program that has a device registered: the one-sender lock, the send engine and its
// queue, from start (at start-up, after an import or a detection that registers a device) to rest (exit,
// deregistration). The main window and zukectl drive it; it shows nothing itself.
class SmsMachinery : public QObject
{
    Q_OBJECT
public:
    // The caller holds the database (the program for its whole run, zukectl for its command).
    SmsMachinery(Database& db, ComPort& channel, SmsClock& clock, QObject* parent = nullptr);

    // When the settings register a device (DxUserFlag "1"): takes the device's lock, starts the engine and the
    // queue tick. False when no device is registered, or with `why` when another sender drives the device
    // (nothing is started then). Starting again takes the new settings.
    bool start(const PeiZhi& settings, QString* why = nullptr);
    bool running() const { return running_; }
    // New settings while running (the queue reads DxTail, DxDayLim and DxStackKeep on every tick).
    void setSettings(const PeiZhi& settings) { engine_.setSettings(settings); }
    void setPreferences(const Preferences& prefs) { engine_.setPreferences(prefs); }

    // Exit: whether to ask before leaving (messages are still queued; a count that fails counts as none).
    bool queueHoldsMessages();
    // One step of bringing the link to rest: the queue hands out nothing more, the port is closed once the
    // engine is idle. True when the engine is idle and the port closed; the engine is then stopped and the
    // lock released. Called again (once a second) while it gives false.
    bool closeStep();

    SendEngine& engine() { return engine_; }

private:
    Database& db_;
    ComPort& channel_;
    SendEngine engine_;
    EngineLock lock_;
    QString lockedPort_;
    bool running_ = false;
};

} // namespace zuke
