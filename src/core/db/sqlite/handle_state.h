#pragma once

#include "core/db/sqlite/session_privileges.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/translator.h"
#include "core/db/sqlite/prepared_statement.h"
#include "core/db/sqlite/sequence_ledger.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace nexor::db::sqlite {

class SqliteCursor;

// Everything that belongs to one native handle rather than to one connection object: host
// and module work on the same handle through connections of their own, and share the
// catalog, the translations, the prepared statements, the cursors that still read, and the
// session (its context and the sequence numbers it took, which no rollback undoes).
//
// A state lives exactly as long as its handle: it is made when the handle is first prepared
// and SQLite drops it when the handle closes, whoever closes it. Only the registry that
// finds a handle's state is locked; a state, like its handle, is used by one thread at a time.
class HandleState {
public:
    explicit HandleState(sqlite3 *db) : m_db(db) {}
    HandleState(const HandleState &) = delete;
    HandleState &operator=(const HandleState &) = delete;

    // The state of the handle, made (and the dialect's SQL functions registered) on first use.
    static std::shared_ptr<HandleState> of(sqlite3 *db);
    // The state of the handle, or null when it has none.
    static std::shared_ptr<HandleState> find(sqlite3 *db);

    sqlite3 *db() const { return m_db; }

    std::shared_ptr<const Translation> translate(const QString &oracleSql);
    void catalogChanged();
    // Moves on whenever the catalog is forgotten: a translation made before may be out of date.
    quint64 catalogGeneration() const { return m_catalogGeneration; }
    // True when what was translated at that generation still holds, once the changes other
    // sessions committed are followed.
    bool stillCurrent(quint64 generation);
    // Forgets the catalog, the translations and the privileges when another session changed
    // the schema or the dictionary (sequences, routines, temporary tables, grants, roles):
    // SQLite tells that another connection committed, and only then is anything read.
    void followOtherSessions();

    // A prepared statement for the SQLite text: from the cache when one is idle.
    PreparedStatement acquire(const QString &sqliteSql);
    void release(PreparedStatement statement);  // reset, unbound and back to the cache

    // A connection working on the handle; when the last one goes the idle statements are
    // finalized, so that whoever owns the handle can close it.
    void connectionAttached() { ++m_connections; }
    void connectionDetached();

    // While a connection works on the handle, a cursor may keep its statement between runs;
    // the handle finalizes the kept statements when it lets go of the others.
    bool keepsStatements() const { return m_connections > 0; }
    void cursorKeepsStatement(SqliteCursor *cursor) { m_keepers.push_back(cursor); }
    void cursorGone(SqliteCursor *cursor);

    void cursorReading(SqliteCursor *cursor);
    void cursorDone(SqliteCursor *cursor);
    // Makes every reading cursor but except buffer its remaining rows and reset its
    // statement, so that a commit, a rollback or a write that commits on its own is not held
    // inside a read that is still open.
    void drainReaders(SqliteCursor *except = nullptr);
    // Drains the readers and finalizes the idle statements: the handle is about to close.
    void letGoOfStatements();

    // The session context (SYS_CONTEXT); names compared without regard to case.
    void setContext(const QString &nameSpace, const QString &name, const QVariant &value);
    QVariant context(const QString &nameSpace, const QString &name) const;
    void clearSession();  // context and CURRVAL, not the numbers already handed out

    // SET ROLE: enables the role (after checking it may be) or, for an empty role, none.
    void setRole(const RoleChange &change);
    // What the session may do; changes with its user, its role and the grants.
    const SessionPrivileges &privileges() const { return m_privileges; }

    // While one lives, the engine works on its own behalf (its dictionary, its sequences,
    // the session's settings): nothing it prepares is checked against the user's privileges.
    class EngineWork {
    public:
        explicit EngineWork(HandleState &state) : m_state(state) { ++m_state.m_engineWork; }
        ~EngineWork() { --m_state.m_engineWork; }
        EngineWork(const EngineWork &) = delete;
        EngineWork &operator=(const EngineWork &) = delete;

    private:
        HandleState &m_state;
    };

    // The last number this handle took from a sequence (CURRVAL).
    std::optional<qint64> currentValue(const QString &sequence) const;
    // The next number of a sequence, at least floor, never one handed out before (see
    // SequenceLedger); it becomes the sequence's CURRVAL.
    qint64 takeValue(const QString &sequence, qint64 floor, qint64 increment);
    // CREATE SEQUENCE: a sequence of an old name starts afresh.
    void sequenceCreated(const QString &sequence);

    qint64 statementsPrepared() const { return m_prepared; }

private:
    static int authorize(void *state, int action, const char *object, const char *detail, const char *, const char *inner);
    // What the catalog and the privileges are read from, as one number read now.
    std::size_t dictionaryStamp();
    // True (and the catalog forgotten) unless the dictionary is known to be the one the
    // catalog was read from: for a statement that failed on a name or a privilege it did not
    // know yet.
    bool dictionaryMovedOn();
    // Reads the privileges again and has every prepared statement checked again before it
    // next runs.
    void privilegesChanged();
    SequenceLedger &sequences();
    void finalizeKeptStatements();

    sqlite3 *m_db;
    SessionPrivileges m_privileges;
    int m_engineWork = 0;
    std::unique_ptr<OracleCatalog> m_catalog;
    quint64 m_catalogGeneration = 0;
    std::optional<unsigned int> m_dataVersion;  // the file's, when last looked at
    std::optional<std::size_t> m_stamp;         // the dictionary's, when taken
    QHash<QString, std::shared_ptr<const Translation>> m_translations;
    std::vector<PreparedStatement> m_recent;                     // the last released, newest last
    std::unordered_multimap<QString, PreparedStatement> m_idle;  // the others, by their SQLite text
    std::vector<SqliteCursor *> m_readers;
    std::vector<SqliteCursor *> m_keepers;
    int m_connections = 0;
    qint64 m_prepared = 0;
    QHash<QString, QVariant> m_context;
    QHash<QString, qint64> m_current;
    std::unique_ptr<SequenceLedger> m_sequences;  // made at the first NEXTVAL
};

} // namespace nexor::db::sqlite
