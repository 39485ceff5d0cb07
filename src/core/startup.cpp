#include "core/startup.h"

#include "core/database.h"
#include "core/database_lock.h"
#include "core/peizhi.h"
#include "core/private_file.h"
#include "core/schema.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zuke {

bool databaseNamedOnCommandLine(const QStringList& arguments)
{
    return arguments.size() > 1 && !arguments.at(1).isEmpty();
}

QString chooseDatabasePath(const QString& folder, const QStringList& arguments)
{
    if (databaseNamedOnCommandLine(arguments))
        return arguments.at(1);
    QString path = QDir::toNativeSeparators(folder);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path + QStringLiteral("zuke1.mdb");
}

QString databaseFolder(const QString& databasePath)
{
    QString folder = QFileInfo(databasePath).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QDir::toNativeSeparators(folder);
}

namespace {

// Writes the whole database, under the same key, into `copy` with 4 KiB pages, syncs it and renames it over
// the file. Until the rename the old file is untouched; the rename replaces it in one step.
bool convertPages(Database& source, const QString& databasePath, const QString& key, const CompactHooks& hooks,
                  DatabaseLock* hold)
{
    const QFileInfo info(databasePath);
    const QString real = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QString copy = databaseFolder(real) + QStringLiteral("zuke1_tmp.mdb");
    if (QFile::exists(copy) && !QFile::remove(copy))
        return false;
    // Made owner-only, then given the mode the landlord gave the file.
    const bool written = createPrivateFile(copy) && QFile::setPermissions(copy, QFile::permissions(real)) &&
                         source.attachEncrypted(copy, QStringLiteral("converted"), key) &&
                         source.prepare(QStringLiteral("SELECT sqlcipher_export('converted')")).exec();
    const bool detached = source.execute(QStringLiteral("DETACH DATABASE converted"));
    source.close();
    // The copy is held before it takes the name, so no program ever finds the database free.
    const bool ready = written && detached && syncPath(copy) &&
                       (!hooks.beforeReplacingDatabase || hooks.beforeReplacingDatabase(copy)) &&
                       (!hold || hold->holdReplacement(copy));
    const bool replaced = ready && replaceFile(copy, real);
    if (hold)
        hold->replaced(replaced);
    if (!replaced)
        QFile::remove(copy);
    return replaced;
}

// The memory the compaction freed (its page cache, VACUUM's work) goes back to the system: the allocator would
// otherwise keep it mapped for the whole session, tens of MiB on a large database.
void releaseFreedHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

CompactOutcome compactOnce(Database& source, const QString& databasePath, const QString& key, const CompactHooks& hooks,
                           DatabaseLock* hold);

} // namespace

CompactOutcome CompactMdb(const QString& databasePath, const QString& key, const CompactHooks& hooks,
                          DatabaseLock* hold, Database* opened)
{
    Database own;
    Database& source = opened ? *opened : own;
    const CompactOutcome outcome = compactOnce(source, databasePath, key, hooks, hold);
    if (outcome != CompactOutcome::Compacted)
        source.close();
    else
        sqlite3_db_release_memory(source.handle()); // the pages VACUUM left in its cache, which the window rarely reads
    releaseFreedHeap();
    return outcome;
}

namespace {

CompactOutcome compactOnce(Database& source, const QString& databasePath, const QString& key, const CompactHooks& hooks,
                           DatabaseLock* hold)
{
    const QString folder = databaseFolder(databasePath);
    const QString temp = folder + QStringLiteral("zuke1_tmp.mdb");
    const QString backup = folder + QStringLiteral("zuke1_bak.mdb");

    if (QFile::exists(temp) && !QFile::remove(temp))
        return CompactOutcome::Failed;
    PeiZhi settings;
    // An empty file or one without the tables opens, but it is not the landlord's database.
    if (!source.open(databasePath, key) || !LoadPeiZhi(source, settings))
        return CompactOutcome::NotCompacted;
    {
        Statement check = source.prepare(QStringLiteral("PRAGMA quick_check"));
        if (!check.next() || check.text(0) != QLatin1String("ok"))
            return CompactOutcome::Damaged;
    }
    if (source.pageSize() != Database::kPageSize) {
        if (!convertPages(source, databasePath, key, hooks, hold) || !source.open(databasePath, key))
            return CompactOutcome::Failed;
    }
    // VACUUM on the connection's modest cache: measured on 800,000 fee records, a 64 MiB cache made the
    // compaction slower, not faster, and raised the start-up's peak memory by 60 MiB.
    if (!addReadingIndexes(source) || !source.execute(QStringLiteral("VACUUM")))
        return CompactOutcome::Failed;

    // sqlcipher_export writes the copy under the same key into a file made owner-only beforehand.
    auto dropTemp = [&]() {
        QFile::remove(temp);
        return CompactOutcome::Failed;
    };
    if (!createPrivateFile(temp))
        return dropTemp();
    if (!source.attachEncrypted(temp, QStringLiteral("compacted"), key))
        return dropTemp();
    Statement copy = source.prepare(QStringLiteral("SELECT sqlcipher_export('compacted')"));
    const bool exported = copy.exec();
    copy = Statement();
    const bool detached = source.execute(QStringLiteral("DETACH DATABASE compacted"));
    // The old backup is replaced only by a complete copy that is on the disk.
    if (!exported || !detached || !syncPath(temp) || !replaceFile(temp, backup))
        return dropTemp();
    return CompactOutcome::Compacted;
}

} // namespace

QString damagedDatabaseText()
{
    return QStringLiteral("警告:数据库文件已损坏,备份文件zuke1_bak.mdb保持原样未被覆盖!");
}

bool OpenMdb(Database& conn, const QString& path, const QString& key)
{
    return conn.open(path, key);
}

} // namespace zuke
