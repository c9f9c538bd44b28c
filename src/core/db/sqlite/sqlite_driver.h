#pragma once

#include "core/db/driver.h"

#include <memory>

struct sqlite3;

namespace nexor::db::sqlite {

class HandleState;

// The embedded engine: a connection over the SQLite C API that speaks the ERP's Oracle
// dialect through the translator. Logging in opens the file named by SERVER NAME; attaching
// borrows a sqlite3* owned by someone else, which this driver never closes.
class SqliteDriver : public Driver {
public:
    SqliteDriver() = default;
    ~SqliteDriver() override;

    void login(const ConnectionParams &params) override;
    void attach(void *nativeHandle) override;
    void detach() override;
    void close() override;
    bool isOpen() const override { return m_db != nullptr; }
    void *nativeHandle() const override { return m_db; }

    bool inTransaction() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;

    std::unique_ptr<Cursor> prepare(const QString &sql) override;
    bool mayRunAgain(const Cursor &cursor) override;

    // Opens (creating when asked) a database file and prepares the handle as login does; the
    // caller owns the handle and closes it with closeHandle.
    static sqlite3 *openHandle(const QString &path, bool create);
    static void closeHandle(sqlite3 *db);
    // Session settings every handle gets: foreign keys, case-sensitive LIKE, strict quoting,
    // the dialect's SQL functions, its own copy of each global temporary table.
    static void prepareHandle(sqlite3 *db);

private:
    void checkOpen() const;
    void exec(const char *sql);

    sqlite3 *m_db = nullptr;
    bool m_borrowed = false;
    std::shared_ptr<HandleState> m_state;
};

} // namespace nexor::db::sqlite
