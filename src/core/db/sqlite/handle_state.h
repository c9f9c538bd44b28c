#pragma once

#include "core/db/sqlite/oracle_catalog.h"
#include "core/db/sqlite/oracle_translator.h"

#include <QHash>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace nexor::db::sqlite {

class SqliteCursor;

// What belongs to one native handle rather than to one connection object: host and module
// work on the same handle through connections of their own, and share the catalog, the
// translations, the prepared statements and the knowledge of which cursors still read.
class HandleState {
public:
    explicit HandleState(sqlite3 *db) : m_db(db) {}
    ~HandleState();
    HandleState(const HandleState &) = delete;
    HandleState &operator=(const HandleState &) = delete;

    static std::shared_ptr<HandleState> of(sqlite3 *db);
    static void forget(sqlite3 *db);  // the handle is being closed

    sqlite3 *db() const { return m_db; }

    std::shared_ptr<const Translation> translate(const QString &oracleSql);
    void catalogChanged();

    // A prepared statement for the SQLite text: from the cache when one is idle.
    sqlite3_stmt *acquire(const QString &sqliteSql);
    void release(sqlite3_stmt *stmt);  // reset, unbound and back to the cache

    void cursorReading(SqliteCursor *cursor);
    void cursorDone(SqliteCursor *cursor);
    // Makes every reading cursor but except buffer its remaining rows and let go of its
    // statement, so that a commit, a rollback or a write that commits on its own is not held
    // inside a read that is still open.
    void drainReaders(SqliteCursor *except = nullptr);

    qint64 statementsPrepared() const { return m_prepared; }

private:
    void finalizeAll();

    sqlite3 *m_db;
    std::unique_ptr<OracleCatalog> m_catalog;
    QHash<QString, std::shared_ptr<const Translation>> m_translations;
    std::unordered_multimap<std::string, sqlite3_stmt *> m_idle;
    std::vector<SqliteCursor *> m_readers;
    qint64 m_prepared = 0;
};

} // namespace nexor::db::sqlite
