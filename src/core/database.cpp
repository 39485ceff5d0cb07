/*
 * Manages an SQLCipher connection and its prepared statements. Database opens an encrypted file by
 * setting the key and page size and then reading once, which checks both; when the file reads as
 * foreign, it retries with the legacy page size. Database then hands out Statement objects through
 * prepare. A Statement binds values and steps through rows with next, or runs once with exec. It
 * records a failure in failed_, so later calls return false without touching SQLite. Errors from
 * both end up in the Database's lastError_ text.
 */
#include "core/database.h"

#include "core/private_file.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <atomic>

namespace zuke {

namespace {

// Numbers every opening of a file, so a mark taken before a file was closed and opened again never equals one
// taken after (the count of rows written starts again at 0).
std::atomic<quint64> openings{0};

} // namespace

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), failed_(other.failed_), done_(other.done_)
{
    // Only the destination finalizes the statement now; both keep db_, which stepOnce uses to
    // report errors.
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // Without this check a self-move would finalize the statement and then keep the finalized
    // pointer.
    if (this != &other) {
        if (stmt_)
            sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        failed_ = other.failed_;
        done_ = other.done_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

void Statement::bind(int index, const QString& text)
{
    if (!stmt_)
        return;
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporary UTF-8 buffer may be freed
    // when this returns.
    if (sqlite3_bind_text(stmt_, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        failed_ = true;
}

void Statement::bind(int index, qint64 value)
{
    if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        failed_ = true;
}

void Statement::bind(int index, float value)
{
    bind(index, double(value));
}

void Statement::bind(int index, double value)
{
    if (stmt_ && sqlite3_bind_double(stmt_, index, value) != SQLITE_OK)
        failed_ = true;
}

void Statement::bindUtf8Static(int index, QByteArrayView utf8)
{
    // SQLITE_STATIC means no copy: the caller's bytes must stay alive until the parameter is bound
    // again or the statement is finalized. A null view is bound as an empty string because a null
    // pointer would bind SQL NULL.
    if (stmt_ &&
        sqlite3_bind_text(stmt_, index, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_STATIC) != SQLITE_OK)
        failed_ = true;
}

void Statement::bindUtf16(int index, QStringView text)
{
    // A null pointer would bind NULL, so empty text points at a zero char16_t; the length is given
    // in bytes, two per UTF-16 unit.
    static const char16_t empty = 0;
    const void* data = text.isEmpty() ? static_cast<const void*>(&empty) : static_cast<const void*>(text.utf16());
    if (stmt_ && sqlite3_bind_text16(stmt_, index, data, int(text.size() * 2), SQLITE_TRANSIENT) != SQLITE_OK)
        failed_ = true;
}

void Statement::bindNull(int index)
{
    if (stmt_ && sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        failed_ = true;
}

bool Statement::stepOnce(bool wantRow)
{
    // Once failed or done, the statement does nothing until reset.
    if (!stmt_ || failed_ || done_)
        return false;
    const int rc = sqlite3_step(stmt_);
    // For exec (wantRow false), a row still counts as success and ends the statement, so exec on a
    // SELECT stops at its first row.
    if (rc == SQLITE_ROW)
        return wantRow ? true : (done_ = true, true);
    if (rc == SQLITE_DONE) {
        done_ = true;
        // SQLITE_DONE is success for exec but means no further rows for next.
        return !wantRow;
    }
    failed_ = true;
    if (db_)
        db_->noteError(rc);
    return false;
}

void Statement::reset()
{
    if (!stmt_)
        return;
    // sqlite3_reset keeps the bound values, so a rerun only needs the parameters that change to be
    // bound again.
    sqlite3_reset(stmt_);
    failed_ = false;
    done_ = false;
}

bool Statement::exec()
{
    if (!stmt_) {
        failed_ = true;
        return false;
    }
    return stepOnce(false) && !failed_;
}

bool Statement::next()
{
    return stepOnce(true);
}

bool Statement::isNull(int column) const
{
    // Without a statement every column reads as null.
    return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QString Statement::text(int column) const
{
    if (isNull(column))
        return {};
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

QByteArrayView Statement::utf8(int column) const
{
    if (!stmt_)
        return {};
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The view points into SQLite's memory and lasts only until the next step, reset or finalize;
    // a NULL column gives an empty view.
    return data ? QByteArrayView(data, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

qint64 Statement::integer(int column) const
{
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

float Statement::single(int column) const
{
    return static_cast<float>(real(column));
}

double Statement::real(int column) const
{
    return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0;
}

int Statement::columnCount() const
{
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString Statement::columnName(int column) const
{
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, column)) : QString();
}

Database::~Database()
{
    close();
}

int Database::openHandle(const QString& path, const QString& key, int flags, int pageSize, sqlite3** out)
{
    sqlite3* handle = nullptr;
    const QByteArray file = path.toUtf8();
    // A handle may be returned even when opening fails; the failure path below closes it.
    int rc = sqlite3_open_v2(file.constData(), &handle, flags, nullptr);
    if (rc == SQLITE_OK) {
        // Before the first read: another process (zukectl) may be writing at this moment.
        sqlite3_busy_timeout(handle, 2000);
        const QByteArray k = key.toUtf8();
        rc = sqlite3_key(handle, k.constData(), k.size());
    }
    if (rc == SQLITE_OK) {
        // The page size is part of the encryption: it is set before the first page is read, and the key is
        // only checked when that read happens.
        const QByteArray setup = QByteArray("PRAGMA cipher_page_size = ") + QByteArray::number(pageSize) +
                                 "; SELECT count(*) FROM sqlite_master; PRAGMA foreign_keys = ON; "
                                 "PRAGMA cache_size = -" +
                                 QByteArray::number(kDefaultCacheKiB) + ";";
        // foreign_keys and cache_size hold per connection, so each opening sets them again; a
        // negative cache_size is read as KiB.
        rc = sqlite3_exec(handle, setup.constData(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // noteError reads the message from db_, so the failing handle is lent to it before being
        // closed.
        db_ = handle;
        noteError(rc);
        db_ = nullptr;
        sqlite3_close_v2(handle);
        return rc;
    }
    *out = handle;
    return SQLITE_OK;
}

bool Database::openWith(const QString& path, const QString& key, int flags)
{
    close();
    lastError_.clear();
    sqlite3* handle = nullptr;
    int rc = openHandle(path, key, flags, kPageSize, &handle);
    if (rc == SQLITE_NOTADB) {
        // A file of the old 1 KiB pages reads as foreign under 4 KiB ones; a wrong key fails both ways.
        const QString first = lastError_;
        rc = openHandle(path, key, flags, kLegacyPageSize, &handle);
        if (rc != SQLITE_OK) {
            // When both attempts fail, the error from the standard page size is reported, not the
            // legacy one's.
            lastError_ = first;
            return false;
        }
        pageSize_ = kLegacyPageSize;
    } else if (rc != SQLITE_OK) {
        return false;
    } else {
        pageSize_ = kPageSize;
    }
    db_ = handle;
    path_ = path;
    // A fresh number from the shared counter lets writeMark tell this opening from any earlier
    // opening of the same file.
    opening_ = ++openings;
    return true;
}

bool Database::setCacheKiB(int kib)
{
    return db_ && execute(QStringLiteral("PRAGMA cache_size = -%1").arg(kib));
}

bool Database::attachEncrypted(const QString& path, const QString& alias, const QString& key)
{
    // Identifiers cannot be bound, so the alias goes into the SQL text while the path and key are
    // bound as parameters.
    Statement attach = prepare(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(alias));
    attach.bind(1, path);
    attach.bind(2, key);
    if (!attach.exec())
        return false;
    attach = Statement();
    // A copy of the whole database is long work: its pages stay in the cache while its indexes fill.
    return execute(QStringLiteral("PRAGMA %1.cipher_page_size = %2; PRAGMA %1.cache_size = -%3")
                       .arg(alias)
                       .arg(kPageSize)
                       .arg(kLargeCacheKiB));
}

bool Database::open(const QString& path, const QString& key)
{
    // This check comes first because the flags below include CREATE, which would otherwise make a
    // new empty file.
    if (!QFileInfo(path).isFile()) {
        lastError_ =
            QStringLiteral("SQLCipher reported %1 - %2\r\n").arg(SQLITE_CANTOPEN).arg(QStringLiteral("file not found"));
        return false;
    }
    // CREATE only lets an attached database (the compaction's copy) be created; the main file must exist.
    return openWith(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool Database::create(const QString& path, const QString& key)
{
    if (QFileInfo::exists(path)) {
        lastError_ = QStringLiteral("zuke reported 0 - file exists\r\n");
        return false;
    }
    // The file is made owner-only first; SQLite then gives its journals the same mode.
    if (!createPrivateFile(path)) {
        lastError_ = QStringLiteral("zuke reported 0 - cannot create the file\r\n");
        return false;
    }
    if (openWith(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return true;
    // A failed open would leave the new file behind, and a later create would then refuse it as
    // existing.
    QFile::remove(path);
    return false;
}

void Database::close()
{
    if (db_) {
        // sqlite3_close_v2 puts off the real close while statements are unfinalized, so Statements
        // that outlive close can still be finalized.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    path_.clear();
}

Statement Database::prepare(const QString& sql)
{
    // A failed Statement is returned rather than nothing, so callers can chain bind and exec and
    // check only the final result.
    if (!db_) {
        lastError_ = QStringLiteral("zuke reported 0 - connection closed\r\n");
        Statement bad;
        bad.failed_ = true;
        return bad;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        noteError(rc);
        Statement bad(this, nullptr);
        bad.failed_ = true;
        return bad;
    }
    return Statement(this, stmt);
}

bool Database::execute(const QString& sql)
{
    if (!db_) {
        lastError_ = QStringLiteral("zuke reported 0 - connection closed\r\n");
        return false;
    }
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        noteError(rc);
        return false;
    }
    return true;
}

qint64 Database::lastInsertId() const
{
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

WriteMark Database::writeMark()
{
    // Two marks are compared to see whether anything changed: data_version moves with other
    // connections' commits, schema_version with schema changes, total_changes with rows this
    // connection wrote, and opening with a reopening.
    WriteMark mark;
    if (!db_)
        return mark;
    // Both read the file's header, normally in the page cache: a few microseconds.
    Statement st = prepare(QStringLiteral("PRAGMA data_version"));
    if (!st.next())
        return mark;
    mark.otherCommits = st.integer(0);
    st = prepare(QStringLiteral("PRAGMA schema_version"));
    if (!st.next())
        return mark;
    mark.schema = st.integer(0);
    mark.rowsWritten = sqlite3_total_changes(db_);
    mark.opening = opening_;
    return mark;
}

int Database::changes() const
{
    // Counts only the rows changed by the most recent statement on this connection.
    return db_ ? sqlite3_changes(db_) : 0;
}

bool Database::inTransaction() const
{
    // Autocommit is off exactly while an explicit transaction is open.
    return db_ && !sqlite3_get_autocommit(db_);
}

void Database::noteError(int code)
{
    // The connection's message is more specific; without a connection, only the generic text for
    // the code is available.
    const QString description = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(code));
    lastError_ = QStringLiteral("SQLCipher reported %1 - %2\r\n").arg(code).arg(description);
}

} // namespace zuke
