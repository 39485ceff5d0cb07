#pragma once

#include "core/peizhi.h"
#include "core/preferences.h"
#include "sms/quiet_hours.h"

#include <QDate>
#include <QObject>
#include <QTimer>

namespace zuke {

class Database;
class LongWork;
class SmsClock;

// The reminder scan every minute (tmrQianFeeDx) and the history's clean-up at start and once a day. Timers
// on the owner's thread, children of the schedule (the owner finds tmrQianFeeDx by its name); the window shows
// the status texts it signals in its first panel.
class ReminderSchedule : public QObject
{
    Q_OBJECT
public:
    ReminderSchedule(Database& db, SmsClock& clock, QObject* parent = nullptr);

    // Read on every tick, so a saved change takes effect at the next minute.
    void setSettings(const PeiZhi& settings) { settings_ = settings; }
    // Quiet nights: no scan queues anything from the latest hour until the morning. Without them, any hour.
    void setPreferences(const Preferences& prefs) { prefs_ = prefs; }
    // While this work runs, both timers leave the database alone and try again at their next tick.
    void setLongWork(const LongWork* work) { longWork_ = work; }

    // Cleans the history once and starts both timers.
    void start();
    // The reminder scan stops while no device is registered and starts again with a new one; the history
    // clean-up goes on.
    void stopReminders() { tmrQianFeeDx_.stop(); }
    void startReminders() { tmrQianFeeDx_.start(); }
    bool remindersRunning() const { return tmrQianFeeDx_.isActive(); }

    // One tick of each timer (also for tests); the reminder tick also queues the lease-end messages.
    void tmrQianFeeDxTimer();
    void pruneTimer();

Q_SIGNALS:
    void statusText(const QString& text);
    void remindersQueued(int count);

private:
    bool databaseHeld() const;
    // 到期提醒: its own switch, whatever the arrears reminders' one says.
    void scanLeaseEnds();

    Database& db_;
    SmsClock& clock_;
    PeiZhi settings_;
    Preferences prefs_ = preferencesWithoutQuietNights();
    const LongWork* longWork_ = nullptr;
    QTimer tmrQianFeeDx_;
    QTimer prune_;
    QDate prunedOn_;
};

} // namespace zuke
