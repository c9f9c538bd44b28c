#include "core/db/sqlite/handle_state.h"
#include "core/db/sqlite/engine_errors.h"

#include "core/db/sqlite/functions/sql_functions.h"
#include "core/db/sqlite/sqlite_cursor.h"

#include <QByteArrayList>
#include <QScopeGuard>
#include <algorithm>
#include <mutex>
#include <sqlite3.h>

namespace nexor::db::sqlite {

namespace {

constexpr std::size_t kIdleStatementLimit = 128;
constexpr std::size_t kRecentStatements = 8;
constexpr int kTranslationCacheLimit = 2048;

struct Registry {
    std::mutex mutex;
    std::unordered_map<sqlite3 *, std::shared_ptr<HandleState>> states;
};

// Never destroyed: a handle may still close (and call dropState) while the program exits.
Registry &registry() {
    static Registry *const instance = new Registry;
    return *instance;
}

// SQLite calls this when the handle closes: its state goes with it, so a handle opened
// later at the same address starts afresh.
void dropState(void *db) {
    Registry &r = registry();
    std::shared_ptr<HandleState> dropped;  // released outside the lock
    std::lock_guard lock(r.mutex);
    if (auto it = r.states.find(static_cast<sqlite3 *>(db)); it != r.states.end()) {
        dropped = std::move(it->second);
        r.states.erase(it);
    }
}

void anchorFunction(sqlite3_context *context, int, sqlite3_value **) { sqlite3_result_null(context); }

QString contextKey(const QString &nameSpace, const QString &name) { return nameSpace.toUpper() + u'\n' + name.toUpper(); }

} // namespace

std::shared_ptr<HandleState> HandleState::of(sqlite3 *db) {
    Registry &r = registry();
    std::shared_ptr<HandleState> state;
    {
        std::lock_guard lock(r.mutex);
        std::shared_ptr<HandleState> &slot = r.states[db];
        if (slot) return slot;
        slot = state = std::make_shared<HandleState>(db);
    }
    try {
        sqlite3_set_authorizer(db, &HandleState::authorize, state.get());
        createOracleFunctions(db);
        if (sqlite3_create_function_v2(db, "ORA_HANDLE_ANCHOR", 0, SQLITE_UTF8, db, anchorFunction, nullptr, nullptr, dropState) !=
            SQLITE_OK)
            fail(Fault::FunctionNotRegistered, QStringLiteral("ORA_HANDLE_ANCHOR"), QString::fromUtf8(sqlite3_errmsg(db)));
    } catch (...) {
        sqlite3_set_authorizer(db, nullptr, nullptr);
        std::lock_guard lock(r.mutex);
        r.states.erase(db);
        throw;
    }
    return state;
}

std::shared_ptr<HandleState> HandleState::find(sqlite3 *db) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.states.find(db);
    return it == r.states.end() ? nullptr : it->second;
}

std::shared_ptr<const Translation> HandleState::translate(const QString &oracleSql) {
    const EngineWork work(*this);  // reading the catalog
    followOtherSessions();
    if (auto it = m_translations.constFind(oracleSql); it != m_translations.constEnd()) return it.value();
    if (!m_catalog) m_catalog = std::make_unique<OracleCatalog>(OracleCatalog::load(m_db));
    std::shared_ptr<const Translation> translation;
    try {
        translation = std::make_shared<const Translation>(translateOracle(oracleSql, *m_catalog));
    } catch (const DatabaseError &) {
        // The file's data version is the one of this handle's last read: another session may
        // have made the object since.
        if (!dictionaryMovedOn()) throw;
        m_catalog = std::make_unique<OracleCatalog>(OracleCatalog::load(m_db));
        translation = std::make_shared<const Translation>(translateOracle(oracleSql, *m_catalog));
    }
    if (translation->cacheable) {
        if (m_translations.size() >= kTranslationCacheLimit) m_translations.clear();
        m_translations.insert(oracleSql, translation);
    }
    return translation;
}

void HandleState::catalogChanged() {
    ++m_catalogGeneration;
    m_catalog.reset();
    m_translations.clear();
    m_stamp.reset();
    m_recent.clear();  // idle statements: their column descriptions may be out of date
    m_idle.clear();
    finalizeKeptStatements();
    privilegesChanged();  // a grant may have changed
}

bool HandleState::stillCurrent(quint64 generation) {
    const EngineWork work(*this);  // the dictionary may be read
    followOtherSessions();
    return generation == m_catalogGeneration;
}

void HandleState::followOtherSessions() {
    unsigned int version = 0;
    // No schema name is the main one, without comparing names.
    if (sqlite3_file_control(m_db, nullptr, SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) return;
    if (m_dataVersion && version == *m_dataVersion) return;
    const bool first = !m_dataVersion;
    m_dataVersion = version;
    // The catalog is read from the file as it is now; the stamp waits for a change, so that a
    // session nobody else writes to never reads it.
    if (!first) dictionaryMovedOn();
}

bool HandleState::dictionaryMovedOn() {
    const std::size_t stamp = dictionaryStamp();
    if (m_stamp == stamp) return false;
    catalogChanged();  // also when no stamp was taken yet: nothing tells the catalog is current
    m_stamp = stamp;
    return true;
}

std::size_t HandleState::dictionaryStamp() {
    const EngineWork work(*this);
    // Only what the catalog and the privileges are made of: a sequence's numbers are not.
    static const struct {
        const char *table;
        const char *columns;
    } dictionary[] = {
        {"ORA$SEQUENCE", "NAME, INCREMENT_BY"},
        {"ORA$ROUTINE", "NAME, KIND, PARAMETERS, BODY"},
        {"ORA$TEMPORARY_TABLE", "NAME, DDL"},
        {"ORA$GRANT", "GRANTEE, PRIVILEGE, OBJECT"},
        {"ORA$ROLE", "NAME"},
        {"SYS.USER$", "*"},  // the ERP's own: whatever columns it has
        {"SYS.SYSAUTH$", "*"},
    };
    std::size_t stamp = 0;
    forEachRow(m_db, "PRAGMA schema_version", [&](sqlite3_stmt *row) { stamp = qHash(sqlite3_column_int64(row, 0)); });
    QByteArrayList tables;
    forEachRow(m_db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN "
                     "('ORA$SEQUENCE', 'ORA$ROUTINE', 'ORA$TEMPORARY_TABLE', 'ORA$GRANT', 'ORA$ROLE', 'SYS.USER$', 'SYS.SYSAUTH$')",
               [&](sqlite3_stmt *row) { tables << columnText(row, 0).toUtf8(); });
    for (const auto &kept : dictionary) {
        if (!tables.contains(kept.table)) continue;
        const QByteArray sql = QByteArray("SELECT ") + kept.columns + " FROM \"" + kept.table + '"';
        forEachRow(m_db, sql.constData(), [&](sqlite3_stmt *row) {
            for (int column = 0; column < sqlite3_column_count(row); ++column) stamp = qHashMulti(stamp, columnText(row, column));
        });
    }
    return stamp;
}

int HandleState::authorize(void *state, int action, const char *object, const char *detail, const char *, const char *inner) {
    const auto *self = static_cast<const HandleState *>(state);
    if (self->m_engineWork > 0) return SQLITE_OK;
    return self->m_privileges.authorize(action, object, detail, inner != nullptr);
}

void HandleState::privilegesChanged() {
    const EngineWork work(*this);
    // Installing the authorizer again expires every prepared statement: each is checked
    // against the new privileges before it next runs.
    const auto recheck = qScopeGuard([this] { sqlite3_set_authorizer(m_db, &HandleState::authorize, this); });
    try {
        m_privileges = SessionPrivileges::load(m_db, context(QStringLiteral("USERENV"), QStringLiteral("SESSION_USER")).toString(),
                                               context(QStringLiteral("USERENV"), QStringLiteral("ROLES")).toString());
    } catch (...) {
        m_privileges = SessionPrivileges::readOnly();  // what the dictionary cannot tell is not allowed
        throw;
    }
}

void HandleState::setRole(const RoleChange &change) {
    const EngineWork work(*this);
    if (!change.role.isEmpty())
        checkRoleMayBeEnabled(m_db, context(QStringLiteral("USERENV"), QStringLiteral("SESSION_USER")).toString(), change.role,
                              change.passwordDigest);
    setContext(QStringLiteral("USERENV"), QStringLiteral("ROLES"), change.role.isEmpty() ? QVariant() : QVariant(change.role));
}

PreparedStatement HandleState::acquire(const QString &sqliteSql) {
    // A statement run again soon after it ended is among the last released: found by
    // comparing texts (their lengths first), without hashing them.
    for (auto it = m_recent.rbegin(); it != m_recent.rend(); ++it) {
        if (it->sql() != sqliteSql) continue;
        PreparedStatement statement = std::move(*it);
        m_recent.erase(std::next(it).base());
        return statement;
    }
    if (auto it = m_idle.find(sqliteSql); it != m_idle.end()) {
        PreparedStatement statement = std::move(it->second);
        m_idle.erase(it);
        return statement;
    }
    ++m_prepared;
    try {
        return PreparedStatement(m_db, sqliteSql);
    } catch (const DatabaseError &error) {
        // A grant another session gave since this handle last read is not known yet.
        if (error.engineCode() != SQLITE_AUTH || !dictionaryMovedOn()) throw;
        return PreparedStatement(m_db, sqliteSql);
    }
}

void HandleState::release(PreparedStatement statement) {
    if (!statement) return;
    sqlite3_reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    // Kept only while a connection works on the handle: an idle statement would stop its
    // owner from closing it.
    if (m_connections == 0) return;  // finalized as it goes
    m_recent.push_back(std::move(statement));
    if (m_recent.size() <= kRecentStatements) return;
    PreparedStatement oldest = std::move(m_recent.front());
    m_recent.erase(m_recent.begin());
    if (m_idle.size() >= kIdleStatementLimit) return;  // finalized as it goes
    const QString key = oldest.sql();
    m_idle.emplace(key, std::move(oldest));
}

void HandleState::connectionDetached() {
    if (--m_connections <= 0) {
        m_connections = 0;
        letGoOfStatements();
    }
}

void HandleState::cursorReading(SqliteCursor *cursor) {
    if (std::find(m_readers.begin(), m_readers.end(), cursor) == m_readers.end()) m_readers.push_back(cursor);
}

void HandleState::cursorDone(SqliteCursor *cursor) {
    m_readers.erase(std::remove(m_readers.begin(), m_readers.end(), cursor), m_readers.end());
}

void HandleState::drainReaders(SqliteCursor *except) {
    const std::vector<SqliteCursor *> readers = m_readers;
    for (SqliteCursor *cursor : readers)
        if (cursor != except) cursor->bufferRemainingRows();
}

void HandleState::letGoOfStatements() {
    drainReaders();
    m_recent.clear();
    m_idle.clear();
    finalizeKeptStatements();
}

void HandleState::finalizeKeptStatements() {
    for (SqliteCursor *cursor : m_keepers) cursor->finalizeKeptStatement();
}

void HandleState::cursorGone(SqliteCursor *cursor) {
    m_keepers.erase(std::remove(m_keepers.begin(), m_keepers.end(), cursor), m_keepers.end());
}

void HandleState::setContext(const QString &nameSpace, const QString &name, const QVariant &value) {
    m_context.insert(contextKey(nameSpace, name), value);
    if (nameSpace.compare(QStringLiteral("USERENV"), Qt::CaseInsensitive) == 0) privilegesChanged();
}

QVariant HandleState::context(const QString &nameSpace, const QString &name) const {
    return m_context.value(contextKey(nameSpace, name));
}

void HandleState::clearSession() {
    m_context.clear();
    m_current.clear();
    privilegesChanged();
}

std::optional<qint64> HandleState::currentValue(const QString &sequence) const {
    const auto it = m_current.constFind(sequence);
    return it == m_current.constEnd() ? std::nullopt : std::optional<qint64>(*it);
}

SequenceLedger &HandleState::sequences() {
    if (!m_sequences) {
        const char *file = sqlite3_db_filename(m_db, "main");
        m_sequences = std::make_unique<SequenceLedger>(file ? QString::fromUtf8(file) : QString());
    }
    return *m_sequences;
}

qint64 HandleState::takeValue(const QString &sequence, qint64 floor, qint64 increment) {
    const qint64 value = sequences().next(sequence, floor, increment);
    m_current.insert(sequence, value);
    return value;
}

void HandleState::sequenceCreated(const QString &sequence) { sequences().forget(sequence); }

} // namespace nexor::db::sqlite
