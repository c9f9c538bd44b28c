#include "core/db/sqlite/sqlite_driver.h"

#include "core/db/connection_params.h"
#include "core/db/native_handles.h"
#include "core/db/sqlite/functions/sql_functions.h"
#include "core/db/sqlite/handle_state.h"
#include "core/db/sqlite/sqlite_cursor.h"
#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/open_file_locks.h"
#include "core/db/sqlite/prepared_statement.h"
#include "core/text.h"

#include <QByteArrayList>
#include <QFileInfo>
#include <sqlite3.h>
#include <typeinfo>
#include <utility>

struct sqlite3;

namespace nexor::db::sqlite {

// Gives the handle its own copy (a TEMP table) of every global temporary table recorded in
// ORA$TEMPORARY_TABLE, so that its rows are private to the session as in Oracle. Copies it
// has already are left as they are; a database without that table has none to give.
void createTemporaryTables(sqlite3 *db);

namespace {

constexpr int kBusyTimeoutMs = 5000;

// SET ROLE, which the engine runs itself: it gives no rows, and the password's digest goes
// nowhere but to the check.
class SetRoleCursor : public Cursor {
public:
    SetRoleCursor(std::shared_ptr<HandleState> state, RoleChange change) : m_state(std::move(state)), m_change(std::move(change)) {}

    QStringList parameterNames() const override { return {}; }
    void execute(const ParamLookup &) override { m_state->setRole(m_change); }
    int columnCount() const override { return 0; }
    ColumnInfo column(int) const override { return {}; }
    bool fetchRow(QVariant *) override { return false; }
    bool appendRowTo(RowStore &) override { return false; }
    qint64 rowsAffected() const override { return 0; }
    void close() override {}

private:
    std::shared_ptr<HandleState> m_state;
    RoleChange m_change;
};

// The embedded engine offers its driver to the database layer as soon as its library is loaded.
[[maybe_unused]] const bool offered = (registerEngine(Engine::File, [] () -> std::unique_ptr<Driver> {
    return std::make_unique<SqliteDriver>();
}), true);

} // namespace

SqliteDriver::~SqliteDriver() {
    try {
        close();
    } catch (...) {
        // A destructor has no one to tell.
    }
}

sqlite3 *SqliteDriver::openHandle(const QString &path, bool create) {
    installOpenFileLocks();
    sqlite3 *db = nullptr;
    // One thread works on a handle (the host's user-interface thread), so the engine need not lock.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        try {
            throwSqliteError(db, rc, nullptr, path);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    // Readers and one writer do not block each other. The mode stays with the file; should
    // another handle hold the database while an older file is switched, it keeps its mode.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    try {
        prepareHandle(db);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

void SqliteDriver::closeHandle(sqlite3 *db) {
    if (!db) return;
    if (const auto state = HandleState::find(db)) state->letGoOfStatements();
    sqlite3_close_v2(db);  // takes the handle's state with it
}

void SqliteDriver::prepareHandle(sqlite3 *db) {
    const auto state = HandleState::of(db);
    const HandleState::EngineWork work(*state);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, 1, nullptr);
    execSql(db, "PRAGMA case_sensitive_like = ON");
    createTemporaryTables(db);
}

void SqliteDriver::login(const ConnectionParams &params) {
    close();
    const QString path = trimBlanks(params.valueOr(QStringLiteral("SERVER NAME"), QString()));
    if (path.isEmpty()) fail(Fault::NoServerName);
    if (!QFileInfo::exists(path)) fail(Fault::DatabaseNotFound, path);
    m_db = openHandle(path, false);
    m_borrowed = false;
    m_state = HandleState::of(m_db);
    m_state->connectionAttached();
    const QString user = trimBlanks(params.valueOr(QStringLiteral("USER NAME"), QString()));
    if (!user.isEmpty()) setSessionContext(m_db, QStringLiteral("USERENV"), QStringLiteral("SESSION_USER"), user.toUpper());
}

void SqliteDriver::attach(void *nativeHandle) {
    if (!nativeHandle) fail(Fault::InvalidSession);
    close();
    auto *db = static_cast<sqlite3 *>(nativeHandle);
    prepareHandle(db);
    m_db = db;
    m_borrowed = true;
    m_state = HandleState::of(m_db);
    m_state->connectionAttached();
}

void SqliteDriver::detach() {
    if (!m_borrowed) {
        close();
        return;
    }
    m_db = nullptr;
    m_borrowed = false;
    std::exchange(m_state, nullptr)->connectionDetached();
}

void SqliteDriver::close() {
    if (!m_db) return;
    if (m_borrowed) {
        detach();
        return;
    }
    sqlite3 *db = m_db;
    m_db = nullptr;
    std::exchange(m_state, nullptr)->connectionDetached();
    closeHandle(db);
}

void SqliteDriver::checkOpen() const {
    if (!m_db) fail(Fault::ConnectionClosed);
}

void SqliteDriver::exec(const char *sql) {
    checkOpen();
    execSql(m_db, sql);
}

bool SqliteDriver::inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

void SqliteDriver::startTransaction() {
    checkOpen();
    if (inTransaction()) fail(Fault::TransactionActive);
    m_state->drainReaders();
    exec("BEGIN");
}

void SqliteDriver::commit() {
    checkOpen();
    if (!inTransaction()) return;
    m_state->drainReaders();
    exec("COMMIT");
}

void SqliteDriver::rollback() {
    checkOpen();
    if (!inTransaction()) return;
    m_state->drainReaders();
    exec("ROLLBACK");
}

std::unique_ptr<Cursor> SqliteDriver::prepare(const QString &sql) {
    checkOpen();
    std::shared_ptr<const Translation> translation = m_state->translate(sql);
    if (translation->ownerOnly && !m_state->privileges().isOwner()) fail(Fault::InsufficientPrivileges);
    if (translation->roleChange) return std::make_unique<SetRoleCursor>(m_state, *translation->roleChange);
    return std::make_unique<SqliteCursor>(m_state, std::move(translation));
}

bool SqliteDriver::mayRunAgain(const Cursor &cursor) {
    // The cursor's exact type, without a search of its bases: asked before every run again.
    if (!m_state || typeid(cursor) != typeid(SqliteCursor)) return false;
    return static_cast<const SqliteCursor &>(cursor).mayRunAgainOn(m_state);
}

void createTemporaryTables(sqlite3 *db) {
    if (!hasTable(db, "ORA$TEMPORARY_TABLE")) return;
    QByteArrayList definitions;
    forEachRow(db, "SELECT DDL FROM \"ORA$TEMPORARY_TABLE\"",
               [&](sqlite3_stmt *row) { definitions << columnText(row, 0).toUtf8(); });
    for (const QByteArray &ddl : definitions) forEachRow(db, ddl.constData(), [](sqlite3_stmt *) {});
}

} // namespace nexor::db::sqlite
