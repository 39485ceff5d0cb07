#pragma once

#include <QString>
#include <QTime>

namespace zuke {

// The longest lease-end warning in days: a year.
inline constexpr int kLeaseEndDaysMax = 365;

// Settings of our own, beyond the original's record in table PeiZhi. They are kept in zuke.ini beside the database
// they govern, never in the database or the exchange file, so an import (which replaces every table) leaves them
// as they are and the exchange file keeps its columns.
struct Preferences
{
    // Ask the device for delivery reports and record them per message.
    bool deliveryReports = true;

    // Nothing automatic is sent from `quietFrom` until the morning's earliest hour (PeiZhi DxSendTime).
    bool quietNights = true;
    QTime quietFrom{21, 0};

    // 已缴费不提醒: no reminder for a period that is already paid.
    bool skipPaidReminders = true;

    // Rooms whose tenancy ends within this many days are marked in the room list.
    bool leaseEndMarks = true;
    int leaseEndDays = 30;
    // 到期提醒: one SMS per tenancy and end date, from the day the mark starts. Off unless the landlord turns it
    // on: a message to every tenant is not something to start unasked.
    bool leaseEndSms = false;
    QString leaseEndTemplate = defaultLeaseEndTemplate();

    // A dated copy of the data before every import.
    bool backupBeforeImport = true;

    static QString defaultLeaseEndTemplate();
    friend bool operator==(const Preferences&, const Preferences&) = default;
};

// zuke.ini in the folder of the database at `databasePath`.
QString preferencesPathFor(const QString& databasePath);

// The values in the file, each missing or unreadable one at its default.
Preferences readPreferences(const QString& iniPath);

// Writes every value; a new file is made readable by its owner only. False, with the reason, when it cannot be
// written.
bool writePreferences(const QString& iniPath, const Preferences& prefs, QString* error = nullptr);

} // namespace zuke
