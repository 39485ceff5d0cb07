/*
 * Converts between Preferences and the window's PreferencesForm, and checks the form's quiet hour,
 * lease-end days and lease-end template before it is applied. Times are read leniently through
 * readHour, with or without a leading zero on the hour, and written back as HH:mm.
 */
#include "settings/preference_rules.h"

#include "settings/peizhi_rules.h"

#include <QRegularExpression>
#include <QTime>

namespace zuke {

namespace {

const QString kHourFormat = QStringLiteral("HH:mm");

// "21:00" or "7:30": hours and minutes, blanks around them allowed.
QTime readHour(const QString& text)
{
    const QString t = text.trimmed();
    // "HH" wants two hour digits, so "7:30" fails here and is read by "H:mm"; text matching
    // neither gives an invalid QTime.
    QTime at = QTime::fromString(t, kHourFormat);
    if (!at.isValid())
        at = QTime::fromString(t, QStringLiteral("H:mm"));
    return at;
}

} // namespace

const QStringList& leaseEndPlaceholders()
{
    // The reminder placeholders in their order, then {截止日期}: six items, built once.
    static const QStringList items = templatePlaceholders() + QStringList{QStringLiteral("{截止日期}")};
    return items;
}

const QStringList& quietFromItems()
{
    static const QStringList items = {QStringLiteral("19:00"), QStringLiteral("20:00"), QStringLiteral("20:30"),
                                      QStringLiteral("21:00"), QStringLiteral("21:30"), QStringLiteral("22:00"),
                                      QStringLiteral("23:00")};
    return items;
}

PreferencesForm formFromPreferences(const Preferences& p)
{
    PreferencesForm f;
    f.deliveryReports = p.deliveryReports;
    f.quietNights = p.quietNights;
    // Always shown with two hour digits, as 07:30.
    f.quietFrom = p.quietFrom.toString(kHourFormat);
    f.skipPaidReminders = p.skipPaidReminders;
    f.leaseEndMarks = p.leaseEndMarks;
    f.leaseEndDays = QString::number(p.leaseEndDays);
    f.leaseEndSms = p.leaseEndSms;
    f.leaseEndTemplate = p.leaseEndTemplate;
    f.backupBeforeImport = p.backupBeforeImport;
    return f;
}

PreferenceProblem checkPreferencesForm(const PreferencesForm& f, const QString& earliest)
{
    const QTime from = readHour(f.quietFrom);
    if (!from.isValid())
        return {PreferenceField::QuietFrom, QStringLiteral("夜间停发时间应为时:分,如21:00!")};
    // Compared as times, not texts: a quiet start of "6:00" equals the earliest hour "06:00" and
    // is refused.
    if (from == readHour(earliest))
        return {PreferenceField::QuietFrom, QStringLiteral("夜间停发时间不能与最早发送时间相同!")};

    static const QRegularExpression days(QStringLiteral("^\\s*\\d{1,3}\\s*$"));
    // Up to three digits with blanks around them, so the number is never negative;
    // kLeaseEndDaysMax bounds it from above.
    if (!days.match(f.leaseEndDays).hasMatch() || f.leaseEndDays.trimmed().toInt() > kLeaseEndDaysMax)
        return {PreferenceField::LeaseEndDays,
                QStringLiteral("租约到期标记天数应为0到%1的整数!").arg(kLeaseEndDaysMax)};

    const QString text = f.leaseEndTemplate.trimmed();
    if (text.isEmpty())
        return {PreferenceField::LeaseEndTemplate, QStringLiteral("到期提醒短信内容不能为空!")};
    if (text.size() > kTemplateMaxLength)
        return {PreferenceField::LeaseEndTemplate,
                QStringLiteral("到期提醒短信内容最多%1个字符!").arg(kTemplateMaxLength)};
    // Each brace pair holding no braces is looked up: "{a{房间号}" yields only "{房间号}", and a lone
    // "{" is never matched.
    static const QRegularExpression placeholder(QStringLiteral("\\{[^{}]*\\}"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured();
        if (!leaseEndPlaceholders().contains(found))
            return {PreferenceField::LeaseEndTemplate, QStringLiteral("到期提醒短信内容中的%1无法替换,可用%2!")
                                                           .arg(found, leaseEndPlaceholders().join(QString()))};
    }
    return {};
}

Preferences applyPreferencesForm(const PreferencesForm& f)
{
    // Starts from a default Preferences, not the session's, so only the fields set below come from
    // the form.
    Preferences p;
    p.deliveryReports = f.deliveryReports;
    p.quietNights = f.quietNights;
    p.quietFrom = readHour(f.quietFrom);
    p.skipPaidReminders = f.skipPaidReminders;
    p.leaseEndMarks = f.leaseEndMarks;
    p.leaseEndDays = f.leaseEndDays.trimmed().toInt();
    p.leaseEndSms = f.leaseEndSms;
    p.leaseEndTemplate = f.leaseEndTemplate.trimmed();
    p.backupBeforeImport = f.backupBeforeImport;
    return p;
}

} // namespace zuke
