#pragma once

#include "core/peizhi.h"

#include <QObject>
#include <QString>

namespace zuke {

class Database;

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

    // The database file chosen at start-up; the open database's own path until one is set.
    QString databasePath() const;
    void setDatabasePath(const QString& path) { path_ = path; }

    // The automatic backup rotates over six files; the counter lives for one run, so the first backup of
    // every run goes to the file with the digit 1. Moves it to the next of 0..5 and gives the new value.
    int advanceBackupCounter();
    int backupCounter() const { return backupCounter_; }

    // A room, tenancy, fee record or the settings changed and were stored.
    void notifyChanged();

Q_SIGNALS:
    void dataChanged();
    void settingsChanged();

private:
    Database& db_;
    PeiZhi settings_;
    QString path_;
    int backupCounter_ = 0;
};

} // namespace zuke
