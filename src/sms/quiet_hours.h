#pragma once

#include "core/preferences.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace zuke {

// Quiet nights: nothing automatic goes out from the latest hour of the evening until the morning's earliest hour
// (DxSendTime), so a tenant is not woken by a reminder or a queued message.
struct QuietHours
{
    bool on = false;
    QTime from{21, 0};   // the latest hour: quiet from here
    QTime morning{8, 0}; // the earliest hour: sending starts again here

    // The landlord's choice; a blank or unreadable earliest hour counts as 08:00, the value a new file holds.
    static QuietHours of(const Preferences& prefs, const QString& dxSendTime);
};

struct QuietState
{
    bool quiet = false;
    QDateTime morning; // when quiet: the moment sending starts again
};

// Whether `now` lies in quiet hours, and until when. The hours run from `from` to the next `morning`: across
// midnight when the morning hour is the earlier, within the evening when it is the later (21:00 to 22:00). Equal
// hours leave nothing quiet.
QuietState quietUntil(const QDateTime& now, const QuietHours& hours);

// The first moment at or after `at` that is not quiet.
QDateTime firstSendingTime(const QDateTime& at, const QuietHours& hours);

// How long a queued entry may wait: until 00:59 of the day `keepDays` after the day it was queued. A night the
// queue may not send in would otherwise let an entry expire before the morning it waits for: an entry whose last
// hour falls in quiet hours may wait until the next night starts instead.
QDateTime queueDeadline(const QDate& queued, int keepDays, const QuietHours& hours);

// The defaults with quiet nights off: what the engine and the reminder scan go by until they are told the
// landlord's choice (a test of something else then needs no clock in the daytime).
Preferences preferencesWithoutQuietNights();

// What panel 3 and zukectl show while the queue waits for the morning.
QString quietWaitText(const QDateTime& morning);

} // namespace zuke
