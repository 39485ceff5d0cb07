/*
 * Reads and writes settings kept in an INI file beside the database, using QSettings in INI
 * format. Every reader checks that the file exists first and gives an empty result when it does
 * not. The database password is looked up in the environment, then the INI file, then a built-in
 * default.
 */
#include "core/config.h"

#include "core/data_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace zuke {

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString dataFolder()
{
    return dataLocation().folder;
}

QStringList configuredSmsPorts(const QString& iniPath)
{
    if (!QFile::exists(iniPath))
        return {};
    const QSettings settings(iniPath, QSettings::IniFormat);
    QStringList ports;
    for (const QString& port : settings.value(QStringLiteral("sms/ports")).toStringList()) {
        // Blank entries, such as one left by a trailing comma, are dropped, and the rest are
        // stored trimmed.
        if (!port.trimmed().isEmpty())
            ports << port.trimmed();
    }
    return ports;
}

QString rememberedTestNumber(const QString& iniPath)
{
    if (!QFile::exists(iniPath))
        return {};
    const QSettings settings(iniPath, QSettings::IniFormat);
    return settings.value(QStringLiteral("sms/test_number")).toString().trimmed();
}

bool rememberTestNumber(const QString& number, const QString& iniPath)
{
    if (!QFile::exists(iniPath)) {
        QFile file(iniPath);
        // NewOnly with owner-only permissions makes the file before QSettings writes to it, so it
        // never exists with a wider mode; it also fails when another process made the file in the
        // meantime.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
    }
    QSettings settings(iniPath, QSettings::IniFormat);
    settings.setValue(QStringLiteral("sms/test_number"), number);
    // Flushing now makes a write failure show in status() instead of being lost when the object is
    // destroyed.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString databasePassword(const QString& ini)
{
    // An empty variable counts as unset and falls through to the INI file.
    const QByteArray fromEnv = qgetenv("ZUKE_DB_PASSWORD");
    if (!fromEnv.isEmpty())
        return QString::fromUtf8(fromEnv);
    if (QFile::exists(ini)) {
        QSettings settings(ini, QSettings::IniFormat);
        const QString fromIni = settings.value(QStringLiteral("database/password")).toString();
        if (!fromIni.isEmpty())
            return fromIni;
    }
    return QStringLiteral("418306");
}

} // namespace zuke
