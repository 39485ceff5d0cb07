/*
 * Holds one run's shared state and announces its changes: both setters emit settingsChanged, and
 * notifyChanged emits dataChanged.
 */
#include "core/session.h"

#include "core/database.h"

namespace zuke {

Session::Session(Database& db, QObject* parent) : QObject(parent), db_(db) {}

void Session::setSettings(const PeiZhi& settings)
{
    settings_ = settings;
    Q_EMIT settingsChanged();
}

bool Session::loadSettings(QString* errorText)
{
    PeiZhi loaded;
    if (!LoadPeiZhi(db_, loaded, errorText))
        return false;
    setSettings(loaded);
    return true;
}

void Session::setPreferences(const Preferences& prefs)
{
    preferences_ = prefs;
    Q_EMIT settingsChanged();
}

void Session::loadPreferences()
{
    setPreferences(readPreferences(preferencesPath()));
}

QString Session::databasePath() const
{
    // Until setDatabasePath is given a non-empty path, the open database's own path is used.
    return path_.isEmpty() ? db_.path() : path_;
}

int Session::advanceBackupCounter()
{
    // Starting from 0, the calls return 1, 2, 3, 4, 5, then 0, and then 1 again.
    backupCounter_ = (backupCounter_ + 1) % 6;
    return backupCounter_;
}

void Session::notifyChanged()
{
    Q_EMIT dataChanged();
}

} // namespace zuke
