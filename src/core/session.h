#pragma once

#include "core/peizhi.h"
#include "core/preferences.h"

#include <QObject>
#include <QString>

namespace zuke {

class Database;
class LongWorkGuard;

// Long work on the window's own thread that lets events through while it runs (an import, an export, the
// automatic backup). Timers that write to the database (the SMS queue, the reminder scan) look here and wait
// for their next tick: their writes would otherwise land in the work's open transaction, or read data half
// replaced.
class LongWork
{
public:
    bool running() const { return depth_ > 0; }

private:
    friend class LongWorkGuard;
    int depth_ = 0;
};

// What one run of the program shares: the open database, the settings record, the database path and the
// automatic backup's counter. Windows and stores get it (or the Database& they need) passed in.
class Session : public QObject
{
    Q_OBJECT
public:
    explicit Session(Database& db, QObject* parent = nullptr);

    Database& db() { return db_; }
    const PeiZhi& settings() const { return settings_; }
    // Puts a new record in memory (after a save, or a failed save that still applies for this run).
    void setSettings(const PeiZhi& settings);
    // Fills the record from table PeiZhi; false (with the database's text) when it cannot be read.
    bool loadSettings(QString* errorText = nullptr);

    // Our own settings (zuke.ini beside the database); read at start-up and after a save.
    const Preferences& preferences() const { return preferences_; }
    void setPreferences(const Preferences& prefs);
    // Reads them from the file beside the database (each missing value at its default).
    void loadPreferences();
    QString preferencesPath() const { return preferencesPathFor(databasePath()); }

    // The database file chosen at start-up; the open database's own path until one is set.
    QString databasePath() const;
    void setDatabasePath(const QString& path) { path_ = path; }

    // The automatic backup rotates over six files; the counter lives for one run, so the first backup of
    // every run goes to the file with the digit 1. Moves it to the next of 0..5 and gives the new value.
    int advanceBackupCounter();
    int backupCounter() const { return backupCounter_; }

    // A room, tenancy, fee record or the settings changed and were stored.
    void notifyChanged();

    // Set by a LongWorkGuard for as long as long work runs.
    const LongWork& longWork() const { return longWork_; }

Q_SIGNALS:
    void dataChanged();
    void settingsChanged();

private:
    Database& db_;
    PeiZhi settings_;
    Preferences preferences_;
    QString path_;
    int backupCounter_ = 0;
    LongWork longWork_;
    friend class LongWorkGuard;
};

// Marks long work as running for the guard's lifetime; guards may nest (a backup inside other work).
class LongWorkGuard
{
public:
    explicit LongWorkGuard(Session& session) : work_(session.longWork_) { ++work_.depth_; }
    ~LongWorkGuard() { --work_.depth_; }
    LongWorkGuard(const LongWorkGuard&) = delete;
    LongWorkGuard& operator=(const LongWorkGuard&) = delete;

private:
    LongWork& work_;
};

} // namespace zuke
