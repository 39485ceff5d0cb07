#include "core/data_location.h"

#include "core/config.h"
#include "core/database_file.h"
#include "core/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zuke {

QString buildTreeMarkerName()
{
    return QStringLiteral("zuke-build-tree.ini");
}

DataLocation locateData(const QString& programFolder, const QString& userFolder)
{
    const QDir program(programFolder);
    const QString marker = program.filePath(buildTreeMarkerName());
    if (!QFileInfo(marker).isFile())
        return {true, QDir::cleanPath(QDir(userFolder).absolutePath())};
    const QSettings settings(marker, QSettings::IniFormat);
    const QString named = settings.value(QStringLiteral("data")).toString().trimmed();
    // A relative folder is read from the marker's own folder.
    return {false, QDir::cleanPath(named.isEmpty() ? program.absolutePath() : program.absoluteFilePath(named))};
}

QString userDataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("zuke"));
}

DataLocation dataLocation()
{
    return locateData(programFolder(), userDataFolder());
}

QString defaultDatabasePath()
{
    return QDir(dataLocation().folder).filePath(QStringLiteral("zuke1.mdb"));
}

bool makePrivateFolder(const QString& folder, QString* error)
{
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    // The missing folders, outermost first.
    QStringList missing;
    for (QString f = target; !QFileInfo::exists(f); f = QFileInfo(f).path()) {
        missing.prepend(f);
        if (QFileInfo(f).path() == f)
            break;
    }
    for (const QString& f : std::as_const(missing)) {
        if (!QDir().mkdir(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
            if (error)
                *error = QStringLiteral("cannot create the folder %1").arg(f);
            return false;
        }
    }
    if (!QFileInfo(target).isDir()) {
        if (error)
            *error = QStringLiteral("%1 is not a folder").arg(target);
        return false;
    }
    return true;
}

DefaultDatabase ensureDefaultDatabase(const QString& path, const QString& key, QString* error, QString* note)
{
    // Only a file that may be unfinished is looked into, so a database in use is not opened once more at every
    // start: a creation writes nothing before its one transaction commits, so what it leaves unfinished is empty
    // or has that transaction's journal beside it.
    const QFileInfo file(path);
    const bool mayBeUnfinished =
        file.isFile() && (file.size() == 0 || QFileInfo::exists(path + QStringLiteral("-journal")));
    if ((file.exists() || file.isSymLink()) && !mayBeUnfinished)
        return DefaultDatabase::Present;
    const ExistingFileCheck existing = setAsideUnfinishedDatabase(path, key);
    if (existing.state == ExistingFile::Kept)
        return DefaultDatabase::Present;
    if (existing.state == ExistingFile::Failed) {
        if (error)
            *error = existing.error;
        return DefaultDatabase::Failed;
    }
    if (!makePrivateFolder(QFileInfo(path).absolutePath(), error))
        return DefaultDatabase::Failed;
    if (!createDatabaseFile(path, key, error)) {
        // Another program's first start made it in the meantime.
        return QFileInfo::exists(path) ? DefaultDatabase::Present : DefaultDatabase::Failed;
    }
    if (note && existing.state == ExistingFile::MovedAside)
        *note = unfinishedMovedText(path, existing.movedTo);
    return DefaultDatabase::Created;
}

} // namespace zuke
