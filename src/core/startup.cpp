#include "core/startup.h"

#include "core/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace zuke {

QString chooseDatabasePath(const QString& programFolder, const QStringList& arguments)
{
    if (arguments.size() > 1 && !arguments.at(1).isEmpty())
        return arguments.at(1);
    QString folder = QDir::toNativeSeparators(programFolder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder + QStringLiteral("zuke1.mdb");
}

QString databaseFolder(const QString& databasePath)
{
    QString folder = QFileInfo(databasePath).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QDir::toNativeSeparators(folder);
}

bool CompactMdb(const QString& databasePath, const QString& key)
{
    const QString folder = databaseFolder(databasePath);
    const QString temp = folder + QStringLiteral("zuke1_tmp.mdb");
    const QString backup = folder + QStringLiteral("zuke1_bak.mdb");

    if (QFile::exists(temp) && !QFile::remove(temp))
        return false;
    {
        Database source;
        if (!source.open(databasePath, key))
            return false;
        // sqlcipher_export writes a fresh, defragmented copy under the same key.
        Statement attach = source.prepare(QStringLiteral("ATTACH DATABASE ? AS compacted KEY ?"));
        attach.bind(1, temp);
        attach.bind(2, key);
        if (!attach.exec())
            return false;
        Statement copy = source.prepare(QStringLiteral("SELECT sqlcipher_export('compacted')"));
        const bool exported = copy.exec();
        copy = Statement();
        const bool detached = source.execute(QStringLiteral("DETACH DATABASE compacted"));
        if (!exported || !detached)
            return false;
    }
    // The backup copy first, then the compacted file takes the database's place in one rename, so a
    // failure half-way never leaves the landlord without an intact database file.
    if (QFile::exists(backup) && !QFile::remove(backup))
        return false;
    if (!QFile::copy(temp, backup))
        return false;
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(temp.toStdU16String()),
                            std::filesystem::path(databasePath.toStdU16String()), ec);
    return !ec;
}

bool OpenMdb(Database& conn, const QString& path, const QString& key)
{
    return conn.open(path, key);
}

} // namespace zuke
