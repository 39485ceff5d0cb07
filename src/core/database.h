#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace zuke {

// What reading one stored row found: the row, no such row, or a database failure.
enum class ReadStatus { Found, Missing, Failed };

class Database;

// What tells whether a file's content may have changed: the rows written through this connection, the commits of
// other connections and the changes to its tables. Two equal marks of an open file mean nothing was written in
// between; a mark that could not be read (`opening` 0) equals no other.
struct WriteMark
{
    quint64 opening = 0; // which opening of a file, counted over the program's connections
    qint64 rowsWritten = 0;
    qint64 otherCommits = 0;
    qint64 schema = 0;
    bool operator==(const WriteMark& other) const
    {
        return opening != 0 && opening == other.opening && rowsWritten == other.rowsWritten &&
               otherCommits == other.otherCommits && schema == other.schema;
    }
};

// One prepared statement. Values are always bound (1-based), never joined into the SQL text.
// A statement that failed to prepare reports false from every step, so callers check once at the end.
class Statement
{
public:
    Statement() = default;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool isValid() const { return stmt_ != nullptr; }

    void bind(int index, const QString& text);
    void bind(int index, const char* text) { bind(index, QString::fromUtf8(text)); }
    void bind(int index, qint64 value);
    void bind(int index, int value) { bind(index, qint64(value)); }
    void bind(int index, float value); // stored as the double nearest to the float, so it reads back exactly
    void bind(int index, double value);
    void bindNull(int index);
    // UTF-8 bytes that stay unchanged and alive until the statement has run (no copy is made).
    void bindUtf8Static(int index, QByteArrayView utf8);
    // UTF-16 text, copied by the database.
    void bindUtf16(int index, QStringView text);

    // Makes the statement ready to run again with new values (bindings are kept until rebound).
    void reset();

    // Runs a statement that returns no rows. True on success.
    bool exec();
    // Steps to the next row; false at the end or on failure (see failed()).
    bool next();
    bool failed() const { return failed_; }

    bool isNull(int column) const;
    QString text(int column) const; // null reads as an empty text
    // The column's text as the database holds it (UTF-8), valid until the next step; null reads as empty.
    QByteArrayView utf8(int column) const;
    qint64 integer(int column) const;
    float single(int column) const;
    double real(int column) const;
    int columnCount() const;
    QString columnName(int column) const;

private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    bool stepOnce(bool wantRow);
    Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
    bool done_ = false;
};

// The one connection to the encrypted database file. Foreign keys are on for every connection,
// so deleting a room removes its tenancies and their fee records in the database itself.
// Every connection (program, zukectl, tests, benchmarks) is set up here alike: 4 KiB encrypted pages and a
// modest page cache, which long work raises for its duration (LargeCache).
class Database
{
public:
    static constexpr int kPageSize = 4096;
    // Files made before the change to 4 KiB pages; they still open, and the start-up compaction converts them.
    static constexpr int kLegacyPageSize = 1024;
    static constexpr int kDefaultCacheKiB = 8 * 1024;
    static constexpr int kLargeCacheKiB = 64 * 1024;

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file with the given key and proves the key by reading the schema.
    // A missing file, a wrong key or a damaged file all fail the same way.
    bool open(const QString& path, const QString& key);
    // Creates a new, empty encrypted file; refuses when the file already exists.
    bool create(const QString& path, const QString& key);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    QString path() const { return path_; }
    // The encrypted page size of the open file: kPageSize, or kLegacyPageSize for an old file.
    int pageSize() const { return pageSize_; }
    // The page cache in KiB; decrypted pages held there are not read and decrypted again.
    bool setCacheKiB(int kib);

    // Attaches another encrypted file under the fixed name `alias` with the same key and 4 KiB pages
    // (a new file is made with them), for sqlcipher_export into it.
    bool attachEncrypted(const QString& path, const QString& alias, const QString& key);

    Statement prepare(const QString& sql);
    // Runs one or more statements without parameters (schema, transaction control).
    bool execute(const QString& sql);
    qint64 lastInsertId() const;
    int changes() const;

    bool begin() { return execute(QStringLiteral("BEGIN")); }
    bool commit() { return execute(QStringLiteral("COMMIT")); }
    bool rollback() { return execute(QStringLiteral("ROLLBACK")); }
    bool inTransaction() const;
    WriteMark writeMark();

    // The last failure of this connection, in the form "source reported number - description\r\n".
    QString lastError() const { return lastError_; }
    void clearError() { lastError_.clear(); }

    sqlite3* handle() const { return db_; }

private:
    friend class Statement;
    bool openWith(const QString& path, const QString& key, int flags);
    int openHandle(const QString& path, const QString& key, int flags, int pageSize, sqlite3** out);
    void noteError(int code);
    sqlite3* db_ = nullptr;
    QString path_;
    QString lastError_;
    int pageSize_ = kPageSize;
    quint64 opening_ = 0;
};

// Raises a connection's page cache for long work (import, compaction) and gives it back afterwards.
class LargeCache
{
public:
    explicit LargeCache(Database& db) : db_(db) { db_.setCacheKiB(Database::kLargeCacheKiB); }
    ~LargeCache() { db_.setCacheKiB(Database::kDefaultCacheKiB); }
    LargeCache(const LargeCache&) = delete;
    LargeCache& operator=(const LargeCache&) = delete;

private:
    Database& db_;
};

} // namespace zuke
