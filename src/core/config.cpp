#include "core/config.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace zuke {

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString databasePassword()
{
    const QByteArray fromEnv = qgetenv("ZUKE_DB_PASSWORD");
    if (!fromEnv.isEmpty())
        return QString::fromUtf8(fromEnv);
    const QString ini = QDir(programFolder()).filePath(QStringLiteral("zuke.ini"));
    if (QFile::exists(ini)) {
        QSettings settings(ini, QSettings::IniFormat);
        const QString fromIni = settings.value(QStringLiteral("database/password")).toString();
        if (!fromIni.isEmpty())
            return fromIni;
    }
    return QStringLiteral("418306");
}

} // namespace zuke
