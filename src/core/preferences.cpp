/*
 * Keeps the program's own preferences in an INI file beside the database, read and written through
 * QSettings under the key constants below. readPreferences starts from the struct's defaults and
 * replaces each value only when the file holds a readable one. writePreferences creates a missing
 * file owner-only first, then writes every key: flags as 0 or 1, the time as HH:mm, then the
 * number and the text. Renaming a key makes older files fall back to that value's default.
 */
#include "core/preferences.h"

#include "core/private_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace zuke {

namespace {

const QString kDeliveryReports = QStringLiteral("sms/delivery_reports");
const QString kQuietNights = QStringLiteral("sms/quiet_nights");
const QString kQuietFrom = QStringLiteral("sms/quiet_from");
const QString kSkipPaid = QStringLiteral("reminders/skip_paid");
const QString kLeaseEndMarks = QStringLiteral("lease_end/marks");
const QString kLeaseEndDays = QStringLiteral("lease_end/days");
const QString kLeaseEndSms = QStringLiteral("lease_end/sms");
const QString kLeaseEndTemplate = QStringLiteral("lease_end/template");
const QString kBackupBeforeImport = QStringLiteral("import/backup_first");

// Only "1" or "true", or "0" or "false", after trimming, count; the match is case-sensitive. For
// example, " true " gives true, while "True", "yes" or a missing key give `fallback`.
bool readBool(const QSettings& s, const QString& key, bool fallback)
{
    const QString text = s.value(key).toString().trimmed();
    if (text == QLatin1String("1") || text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("0") || text == QLatin1String("false"))
        return false;
    return fallback;
}

} // namespace

QString Preferences::defaultLeaseEndTemplate()
{
    return QStringLiteral("{承租人}{称谓}您好,您租住的{房间号}租约将于{截止日期}到期,如需续租请及时联系,谢谢!");
}

QString preferencesPathFor(const QString& databasePath)
{
    return QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("zuke.ini"));
}

Preferences readPreferences(const QString& iniPath)
{
    Preferences p;
    // Without a file every value stays at its default, and reading creates no file.
    if (!QFile::exists(iniPath))
        return p;
    const QSettings s(iniPath, QSettings::IniFormat);
    p.deliveryReports = readBool(s, kDeliveryReports, p.deliveryReports);
    p.quietNights = readBool(s, kQuietNights, p.quietNights);
    // A missing time, or one that does not parse as HH:mm, leaves quietFrom at its default.
    const QTime from = QTime::fromString(s.value(kQuietFrom).toString().trimmed(), QStringLiteral("HH:mm"));
    if (from.isValid())
        p.quietFrom = from;
    p.skipPaidReminders = readBool(s, kSkipPaid, p.skipPaidReminders);
    p.leaseEndMarks = readBool(s, kLeaseEndMarks, p.leaseEndMarks);
    bool ok = false;
    // A value that is not a number, or lies outside 0..kLeaseEndDaysMax, is ignored. For example,
    // "400" or "-1" keep the default of 30 days.
    const int days = s.value(kLeaseEndDays).toString().trimmed().toInt(&ok);
    if (ok && days >= 0 && days <= kLeaseEndDaysMax)
        p.leaseEndDays = days;
    p.leaseEndSms = readBool(s, kLeaseEndSms, p.leaseEndSms);
    // The template is stored as written, untrimmed, but blank or whitespace-only text keeps the
    // default, so no empty template is ever loaded.
    const QString text = s.value(kLeaseEndTemplate).toString();
    if (!text.trimmed().isEmpty())
        p.leaseEndTemplate = text;
    p.backupBeforeImport = readBool(s, kBackupBeforeImport, p.backupBeforeImport);
    return p;
}

bool writePreferences(const QString& iniPath, const Preferences& p, QString* error)
{
    // Sets the message and returns false, so it can end any failing path as a single expression,
    // including the final status check.
    const auto failed = [&] {
        if (error)
            *error = QStringLiteral("设置文件%1无法写入").arg(QDir::toNativeSeparators(iniPath));
        return false;
    };
    // A new file is made with mode 0600 before QSettings opens it, so the tenants' texts are never
    // in a file others can read. An existing file's mode is left as it is, and one that appears
    // between the check and the creation counts as a failure.
    if (!QFile::exists(iniPath) && !createPrivateFile(iniPath))
        return failed();
    QSettings s(iniPath, QSettings::IniFormat);
    s.setValue(kDeliveryReports, p.deliveryReports ? 1 : 0);
    s.setValue(kQuietNights, p.quietNights ? 1 : 0);
    s.setValue(kQuietFrom, p.quietFrom.toString(QStringLiteral("HH:mm")));
    s.setValue(kSkipPaid, p.skipPaidReminders ? 1 : 0);
    s.setValue(kLeaseEndMarks, p.leaseEndMarks ? 1 : 0);
    s.setValue(kLeaseEndDays, p.leaseEndDays);
    s.setValue(kLeaseEndSms, p.leaseEndSms ? 1 : 0);
    s.setValue(kLeaseEndTemplate, p.leaseEndTemplate);
    s.setValue(kBackupBeforeImport, p.backupBeforeImport ? 1 : 0);
    s.sync();
    // The status is read after sync so a failed write is reported here rather than lost when `s`
    // goes out of scope.
    return s.status() == QSettings::NoError || failed();
}

} // namespace zuke
