#pragma once

#include "core/db/field_type.h"
#include "core/db/postgres/postgres_translation.h"
#include "core/db/postgres/server_errors.h"
#include "core/db/sqlite/translate/catalog.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

namespace nexor::db::postgres {

struct ResultDeleter {
    void operator()(pg_result *result) const;
};
using Result = std::unique_ptr<pg_result, ResultDeleter>;

// The parameter values of one execution in libpq's form. Values go as text with no type, so
// that the server takes each as its context needs (as the ERP's server converts: '5' into a
// number column, a key compared with an integer column through its index); the translation
// casts a parameter where nothing around it tells. Bytes go typed, in binary.
struct BoundParams {
    std::vector<QByteArray> data;
    std::vector<const char *> values;  // null for NULL
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<unsigned int> types;   // Oid
    int count() const { return int(values.size()); }
    QByteArray typeSignature() const;
};

// A statement prepared once on the session by name.
struct PreparedStatement {
    QByteArray name;
    std::vector<unsigned int> types;  // the parameters' types (Oid) it was prepared with
    int columns = 0;       // 0: the statement gives no rows
    bool cursorable = false;  // a query that a server cursor can hold
    // Its results so far fitted in one batch: it runs without a cursor, read at once.
    bool smallResults = false;
};

// One command of a round trip: SQL text with the parameters, or a prepared statement.
struct Command {
    QByteArray sql;
    const BoundParams *params = nullptr;
    PreparedStatement *prepared = nullptr;
    StatementKind kind = StatementKind::Other;
};

class ServerCursor;

// Everything that belongs to one server session (one PGconn*) rather than to one connection
// object: host and module work on the same session through connections of their own, and
// share its prepared statements, translations, catalog, open cursors and the transaction the
// driver keeps for reading.
//
// Transactions. The server aborts a whole transaction on a failed statement; the ERP's server
// undoes only the statement. Inside a transaction each statement therefore runs between a
// savepoint and its release, rolled back to the savepoint when it fails.
//
// Cursors. A query runs as a server cursor declared WITH HOLD and is fetched in batches. When
// no transaction is open, the session opens one for reading ("reading block"), so that the
// cursor streams instead of being computed whole; the block ends when its last cursor closes,
// and before anything that must be committed on its own. On a commit the server keeps the
// rest of every held cursor, so queries stay open across commits.
class ServerSession {
public:
    enum class Block { None, Reading, User, Foreign };

    explicit ServerSession(pg_conn *conn);
    ServerSession(const ServerSession &) = delete;
    ServerSession &operator=(const ServerSession &) = delete;

    // The state of the session; made on first use and kept until forget() (when the layer
    // closes the handle), made anew when the handle holds another server session (a handle
    // the host closed and another opened at the same address).
    static std::shared_ptr<ServerSession> of(pg_conn *conn);
    static void forget(pg_conn *conn);

    pg_conn *conn() const { return m_conn; }
    // At the start of every action: throws when the session is closed or its connection lost,
    // or connects again (see allowReconnect).
    void checkAlive();
    // The handle was closed: whatever still holds the state finds it closed.
    void connectionClosed() { m_conn = nullptr; }

    // Losing the connection (a restart of the server, the session ended by an administrator)
    // fails the action that meets it. For a session whose opener allows it, the next action
    // connects again (PQreset: the same handle, a new server session), forgets what the old
    // server session held (prepared statements, open cursors), sets the session up again and
    // runs afterReconnect, which sets up what the opener had (role, company). Not while the
    // caller's transaction was under way: then every action fails until the caller ends it
    // (rollback, or a commit that fails), so that nothing of it is stored half.
    void allowReconnect(std::function<void()> afterReconnect);

    // Settings every session gets: UTF-8, ISO dates, exact floats.
    void prepareSession();

    using Translator = PostgresTranslation (*)(const QString &sql, const sqlite::OracleCatalog &catalog);
    std::shared_ptr<const PostgresTranslation> translate(const QString &sql, Translator translator);
    void catalogChanged();
    PreparedStatement &prepare(const QByteArray &sql, const BoundParams &params);

    Block block() const;
    bool inTransaction() const;  // a transaction of the caller's (ours or the host's)
    void startTransaction();
    void commit();
    void rollback();

    // Runs one statement with statement-level atomicity; gives its result.
    Result runStatement(const Command &command, bool commitsAlone, bool retried = false);
    // Runs several statements as one unit: all or nothing. Gives the rows they changed.
    qint64 runBlock(const std::vector<Command> &commands);

    // Declares a cursor and fetches its first batch: the result of the fetch.
    Result declareCursor(ServerCursor &cursor, const QByteArray &name, const PreparedStatement &statement,
                         const QByteArray &sql, const BoundParams &params, int firstBatch);
    Result fetch(ServerCursor &cursor, int rows);  // rows 0: every row left
    void closeCursor(ServerCursor &cursor);  // never throws
    QByteArray newCursorName();
    static QByteArray newName(const char *prefix);

private:
    struct Step;
    struct Outcome;
    static Step stepOf(const Command &command);  // a statement whose result is wanted
    void parse(PreparedStatement &statement, const QByteArray &sql);  // prepares and describes it
    bool preparedAgain(const Command &command, const Outcome &outcome, bool retried);
    // Sends every step in one round trip; on the first failure runs recovery (another round
    // trip) and gives that failure in the outcome.
    Outcome pipeline(const std::vector<Step> &steps, const std::vector<QByteArray> &recovery);
    void exec(const char *sql);
    Fault lostFault() const;  // how a lost connection is told: whether the next action connects again
    void reconnect();
    void setUpAgain();
    void forgetServerState(const QString &why);  // the server session is gone with all it held
    void blockCommitted();  // the cursors open until now are held by the server
    void loadCatalog();
    void keepContextOf(const pg_result *failure);

    pg_conn *m_conn;
    int m_backendPid = 0;
    Block m_ownBlock = Block::None;  // the block the session opened: Reading or User
    quint64 m_blockId = 0;
    int m_readingCursors = 0;  // open cursors declared in the current reading block
    std::vector<ServerCursor *> m_cursors;
    QHash<QByteArray, std::shared_ptr<PreparedStatement>> m_prepared;  // by type signature and text
    std::map<Translator, QHash<QString, std::shared_ptr<const PostgresTranslation>>> m_translations;
    sqlite::OracleCatalog m_catalog;
    bool m_catalogLoaded = false;
    std::function<void()> m_afterReconnect;
    bool m_reconnects = false;
    bool m_reconnecting = false;
    bool m_setUp = true;  // afterReconnect ran to its end since the last reconnect

    friend class ServerCursor;
};

} // namespace nexor::db::postgres
