#pragma once

#include "core/preferences.h"

#include <QString>
#include <QStringList>

namespace zuke {

// The placeholders a lease-end message may hold: the reminders' and {截止日期}, the tenancy's end.
const QStringList& leaseEndPlaceholders();

// The latest hours offered for quiet nights; any other HH:mm may be typed.
const QStringList& quietFromItems();

// What the settings window's own group (fraMore) shows and edits.
struct PreferencesForm
{
    bool deliveryReports = true;
    bool quietNights = true;
    QString quietFrom;
    bool skipPaidReminders = true;
    bool leaseEndMarks = true;
    QString leaseEndDays;
    bool leaseEndSms = false;
    QString leaseEndTemplate;
    bool backupBeforeImport = true;
};

enum class PreferenceField { None, QuietFrom, LeaseEndDays, LeaseEndTemplate };

struct PreferenceProblem
{
    PreferenceField field = PreferenceField::None;
    QString message;
    bool ok() const { return field == PreferenceField::None; }
};

PreferencesForm formFromPreferences(const Preferences& prefs);

// The checks of confirming; the first failure is returned. `earliest` is the earliest sending hour chosen in the
// same window ("HH:mm"): quiet nights end there, so they cannot start there too. A value whose switch is off is
// still checked, since it is kept.
PreferenceProblem checkPreferencesForm(const PreferencesForm& form, const QString& earliest);

// A checked form into our settings.
Preferences applyPreferencesForm(const PreferencesForm& form);

} // namespace zuke
