#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <list>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// The database connection that stands in for ADO over Jet: one SQLite file
// named by a connection string. One object is shared by every window and
// record of a program; it keeps its identity across Close and a later Open.
namespace db {

class Recordset;
struct ColumnMap;

enum class OpenMode {
    ExistingOnly,    // a missing file is a failure and nothing is created
    CreateIfMissing, // a missing file is created, readable by its owner only
};

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the file that the string's "DBQ=" or "Data Source=" names; the
    // account and password fields are accepted and ignored. Throws HbqdError,
    // also for a file that is empty or that this process cannot write.
    void Open(const QString &connectionString, OpenMode mode = OpenMode::ExistingOnly);
    void OpenFile(const QString &path, OpenMode mode = OpenMode::ExistingOnly);
    void Close();

    // 1 while open, 0 otherwise.
    int State() const { return m_db ? 1 : 0; }
    QString FileName() const { return m_path; }
    // True when the last Open made a new, empty file.
    bool WasCreated() const { return m_created; }

    // Runs one statement (INSERT, UPDATE, DELETE, DDL); values in params are
    // bound to its "?" in order. Returns the number of rows changed. Throws.
    int Execute(const QString &sql, const QVariantList &params = {});
    // True when the query, with params bound, gives at least one row. Throws.
    bool HasRow(const QString &sql, const QVariantList &params = {});

    // Transactions nest: the outermost is BEGIN IMMEDIATE (so a writer never
    // fails half-way on another program's lock), inner ones are savepoints.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int TransactionDepth() const { return m_transactionDepth; }

    // The file a connection string names. Where the path itself holds ";",
    // the longest reading that names an existing file wins.
    static QString filePathFromConnectionString(const QString &connectionString);

    sqlite3 *handle() const { return m_db; }

    // For Recordset: prepared statements cached by the SQL text as composed
    // (before the dialect's rewriting, which runs only when one is prepared).
    sqlite3_stmt *acquireStatement(const QString &sql);
    void releaseStatement(sqlite3_stmt *stmt);
    // The column map kept for a cached statement (null when none is kept);
    // keepColumnMap keeps one for a statement of the cache only.
    std::shared_ptr<const ColumnMap> columnMap(sqlite3_stmt *stmt) const { return m_columnMaps.value(stmt); }
    void keepColumnMap(sqlite3_stmt *stmt, std::shared_ptr<const ColumnMap> map);
    void attach(Recordset *rs) { m_liveRecordsets.insert(rs); }
    void detach(Recordset *rs) { m_liveRecordsets.remove(rs); }

    [[noreturn]] void fail(const QString &what) const;

private:
    void applySettings();
    void finalizeCache();

    sqlite3 *m_db = nullptr;
    QString m_path;
    bool m_created = false;
    int m_transactionDepth = 0;

    struct CachedStatement {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
        std::list<QString>::iterator order; // its place in m_cacheOrder
    };
    static constexpr int CacheLimit = 128;
    QHash<QString, CachedStatement> m_cache;
    std::list<QString> m_cacheOrder; // most recently used at the front
    QHash<sqlite3_stmt *, QString> m_stmtKeys;
    QHash<sqlite3_stmt *, std::shared_ptr<const ColumnMap>> m_columnMaps; // of cached statements
    QSet<size_t> m_seenOnce; // hashes of texts prepared once and not cached
    QSet<Recordset *> m_liveRecordsets;
};

// Rolls back unless committed: the scope guard for multi-row changes.
class Transaction
{
public:
    explicit Transaction(Connection &connection) : m_connection(connection) { m_connection.BeginTrans(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection &m_connection;
    bool m_done = false;
};

// Why the handle's last call failed, in SQLite's words; a full disk (SQLite's
// "full", or a write the system refused for want of space) says so first.
QString failureReason(sqlite3 *db);

// Binds one value to a prepared statement: text, numbers, NULL, and
// date-times in their stored form (Null for one that holds no date).
void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value);
// Binds a text, a null one as an empty text: bindValue's binding of a QString.
void bindText(sqlite3_stmt *stmt, int index, const QString &text);

} // namespace db
