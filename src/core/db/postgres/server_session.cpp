/*
 * Keeps one ServerSession per libpq connection in a process-wide registry and runs every command
 * through pipeline, which sends Steps, possibly in libpq pipeline mode, and collects wanted
 * results and the first failure into an Outcome. It tracks whose transaction is open (Block):
 * None, a Reading block opened only to hold cursors, the User's, or a Foreign one. Each statement
 * is wrapped in a savepoint inside a block, so a failure undoes only that statement. Prepared
 * statements and translations are cached per session, and the open ServerCursors are listed so
 * that commit, rollback and reconnect can mark them held, buffer their rows or tell them they are
 * lost. checkAlive must run before work; it reconnects and sets the session up again when allowed.
 */
#include "core/db/postgres/server_session.h"

#include "core/db/postgres/oracle_support.h"
#include "core/db/postgres/postgres_catalog.h"
#include "core/db/postgres/server_cursor.h"
#include "core/db/sql_tokenizer.h"

#include <QStringList>
#include <algorithm>
#include <libpq-fe.h>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace nexor::db::postgres {

void ResultDeleter::operator()(pg_result *result) const { PQclear(result); }

// For example, types {23, 0} give "23,0,". prepare prefixes this to the text, so the same text
// bound with other types gets its own prepared statement.
QByteArray BoundParams::typeSignature() const {
    QByteArray signature;
    for (unsigned int type : types) signature += QByteArray::number(type) + ',';
    return signature;
}

namespace {

constexpr unsigned int kTextOid = 25;
// Past this many cached prepared statements, prepare deallocates all of them and starts over.
constexpr qsizetype kMaxPrepared = 500;
constexpr char kLockWait[] = "30s";
// One savepoint name serves every wrap. Each wrapped step releases it before the next wrap sets it
// again.
const QByteArray kSavepoint = QByteArrayLiteral("SAVEPOINT nexor_statement");
const QByteArray kRelease = QByteArrayLiteral("RELEASE SAVEPOINT nexor_statement");
const QByteArray kRollbackTo = QByteArrayLiteral("ROLLBACK TO SAVEPOINT nexor_statement");

// The map's mutex guards only the lookup in of and the removal in forget, not work on the sessions
// themselves.
struct Registry {
    std::mutex mutex;
    // Kept until the handle is closed (forget): the server keeps the session's prepared
    // statements as long, whoever works on the handle in between.
    std::unordered_map<pg_conn *, std::shared_ptr<ServerSession>> sessions;
};

Registry &registry() {
    static Registry r;
    return r;
}

bool succeeded(const pg_result *r) {
    const ExecStatusType status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// A query a server cursor can hold: a SELECT (or WITH, VALUES) that locks no rows.
bool cursorable(const QByteArray &sql) {
    const SqlTokens tokens = tokenizeSql(QString::fromUtf8(sql));
    const SqlToken *first = nullptr;
    const SqlToken *previous = nullptr;
    for (const SqlToken &t : tokens) {
        if (t.isTrivia()) continue;
        if (!first) {
            first = &t;
            if (!(t.isWord(u"SELECT") || t.isWord(u"WITH") || t.isWord(u"VALUES"))) return false;
        }
        if (previous && previous->isWord(u"FOR") &&
            (t.isWord(u"UPDATE") || t.isWord(u"SHARE") || t.isWord(u"NO") || t.isWord(u"KEY")))
            return false;
        if (t.isWord(u"INSERT") || t.isWord(u"UPDATE") || t.isWord(u"DELETE")) return false;  // data-changing WITH
        previous = &t;
    }
    return first != nullptr;
}

// Reads the connection's own options string, so that a lock_timeout given there is not overridden
// in prepareSession.
bool optionsSetLockTimeout(pg_conn *conn) {
    PQconninfoOption *options = PQconninfo(conn);
    bool set = false;
    for (PQconninfoOption *o = options; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, "options") == 0 && o->val && QByteArray(o->val).contains("lock_timeout")) set = true;
    PQconninfoFree(options);
    return set;
}

} // namespace

// One step of a round trip.
struct ServerSession::Step {
    enum class Op { Query, Execute, Prepare, Describe };
    Op op = Op::Query;
    QByteArray sql;  // the text; for Prepare also the name in name
    QByteArray name;
    const BoundParams *params = nullptr;
    const std::vector<unsigned int> *types = nullptr;
    StatementKind kind = StatementKind::Other;
    // Only results of steps with wanted set end up in Outcome.wanted; the savepoint, release and
    // commit results are dropped.
    bool wanted = false;

    static Step query(QByteArray sql) { return Step{Op::Query, std::move(sql), {}, nullptr, nullptr, StatementKind::Other, false}; }
};

// wanted holds results in step order, up to the first failure. failure is the first error that is
// not a pipeline abort. lost means the connection went and no result is reliable.
struct ServerSession::Outcome {
    std::vector<Result> wanted;
    Result failure;
    StatementKind kind = StatementKind::Other;
    bool lost = false;

    // Returns normally when nothing failed. A lost connection wins over a failure, since the
    // failure's text could be libpq's own.
    void raise(pg_conn *conn, Fault lostFault) const {
        if (lost) throwServerError(conn, nullptr, StatementKind::Other, lostFault);
        if (failure) throwServerError(conn, failure.get(), kind, lostFault);
    }
    QString sqlState() const {
        const char *s = failure ? PQresultErrorField(failure.get(), PG_DIAG_SQLSTATE) : nullptr;
        return s ? QString::fromLatin1(s) : QString();
    }
};

ServerSession::ServerSession(pg_conn *conn) : m_conn(conn), m_backendPid(PQbackendPID(conn)) {}

std::shared_ptr<ServerSession> ServerSession::of(pg_conn *conn) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<ServerSession> &session = r.sessions[conn];
    // The same handle with a different backend process, for example after a reset done elsewhere,
    // gets a fresh session, so cached prepared statements and cursors of the old backend are
    // dropped.
    if (!session || session->m_backendPid != PQbackendPID(conn)) session = std::make_shared<ServerSession>(conn);
    return session;
}

void ServerSession::forget(pg_conn *conn) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.sessions.find(conn);
    if (found == r.sessions.end()) return;
    if (found->second) found->second->connectionClosed();
    r.sessions.erase(found);
}

// While setUpAgain runs, only a dead connection throws. This stops prepareSession's own checkAlive
// from starting the setup again inside itself. A live session not yet set up is set up first. A
// dead one fails unless reconnecting is allowed, and fails with TransactionLost during the user's
// transaction, since the server has undone it.
void ServerSession::checkAlive() {
    if (!m_conn) fail(Fault::ConnectionClosed);
    if (m_reconnecting) {
        if (PQstatus(m_conn) == CONNECTION_BAD) throwServerError(m_conn, nullptr, StatementKind::Other, lostFault());
        return;
    }
    if (PQstatus(m_conn) != CONNECTION_BAD) {
        if (!m_setUp) setUpAgain();
        return;
    }
    if (!m_reconnects) throwServerError(m_conn, nullptr, StatementKind::Other, lostFault());
    if (m_ownBlock == Block::User) fail(Fault::TransactionLost);
    reconnect();
}

void ServerSession::allowReconnect(std::function<void()> afterReconnect) {
    m_reconnects = true;
    m_afterReconnect = std::move(afterReconnect);
}

// TransactionLost is chosen for the user's transaction, because reconnecting would silently lose
// its uncommitted work.
Fault ServerSession::lostFault() const {
    if (!m_reconnects) return Fault::ConnectionLost;
    return m_ownBlock == Block::User ? Fault::TransactionLost : Fault::ConnectionLostReconnects;
}

// PQreset reconnects the same handle. The new backend has none of the old one's cursors or
// prepared statements, so they are forgotten, and the backend pid is refreshed so that of keeps
// returning this session.
void ServerSession::reconnect() {
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString reason = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed().section(u'\n', 0, 0);
        fail(Fault::CannotReconnect, reason.isEmpty() ? QStringLiteral("sem resposta do servidor") : reason);
    }
    m_backendPid = PQbackendPID(m_conn);
    forgetServerState(QStringLiteral("A consulta foi fechada porque a conexão com o servidor de banco de dados foi perdida; "
                                     "abra-a de novo"));
    m_setUp = false;
    setUpAgain();
}

// Until the session is set up as its opener had it, no action runs on it: a session that
// failed to enable its role, say, tries again at the next action.
void ServerSession::setUpAgain() {
    m_reconnecting = true;
    // The guard clears m_reconnecting on return and on a throw alike. If setup throws, m_setUp
    // stays false, so the next checkAlive tries again.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_reconnecting};
    prepareSession();
    if (m_afterReconnect) m_afterReconnect();
    m_setUp = true;
}

// Lost cursors keep the rows they already fetched and throw why only once those are read. This is
// also why m_open is cleared here, without a CLOSE.
void ServerSession::forgetServerState(const QString &why) {
    m_ownBlock = Block::None;
    m_readingCursors = 0;
    for (ServerCursor *c : m_cursors) {
        c->m_open = false;
        c->lose(why);
    }
    m_cursors.clear();
    m_prepared.clear();
}

void ServerSession::prepareSession() {
    // Called from setUpAgain while m_reconnecting is set, so this check only fails on a dead
    // connection.
    checkAlive();
    if (PQclientEncoding(m_conn) != pg_char_to_encoding("UTF8") && PQsetClientEncoding(m_conn, "UTF8") != 0)
        throwServerError(m_conn, nullptr);
    const char *dateStyle = PQparameterStatus(m_conn, "DateStyle");
    QByteArrayList settings;
    if (!dateStyle || !QByteArray(dateStyle).startsWith("ISO")) settings << "SET DateStyle = 'ISO, YMD'";
    settings << "SET extra_float_digits = 3";
    // A row another clerk holds is waited for this long at most, then ORA-00054, unless the
    // connection's options (options=-c lock_timeout=... in the URI) say otherwise.
    if (!optionsSetLockTimeout(m_conn)) settings << "SET lock_timeout = '" + QByteArray(kLockWait) + "'";
    // The server compiles a statement whose whole result it estimates costly (a grid's query
    // over a large table) before its first row: some 30 ms that a grid, which reads only the
    // rows it shows, never wins back. Plans stay the same.
    settings << "SET jit = off";
    // Each setting runs as its own statement, inside a savepoint if a block is open.
    for (const QByteArray &sql : settings) runStatement(Command{sql}, false);
}

ServerSession::Block ServerSession::block() const {
    if (!m_conn) return Block::None;
    switch (PQtransactionStatus(m_conn)) {
    case PQTRANS_IDLE:
        return Block::None;
    case PQTRANS_INTRANS:
    case PQTRANS_INERROR:
        // A transaction the session did not open itself, for example one the host began on the
        // handle, is Foreign, and the session never commits or rolls it back.
        return m_ownBlock == Block::None ? Block::Foreign : m_ownBlock;
    case PQTRANS_ACTIVE:
        return Block::Foreign;
    default:  // the connection is gone: the next command tells; the caller's transaction is still the caller's to end
        return m_ownBlock == Block::User ? Block::User : Block::None;
    }
}

bool ServerSession::inTransaction() const {
    const Block b = block();
    return b == Block::User || b == Block::Foreign;
}

// The failed statement is undone with the session settings it made; Oracle's contexts are
// not. The error of an application error carries the session's contexts: set them again.
void ServerSession::keepContextOf(const pg_result *failure) {
    const char *detail = PQresultErrorField(failure, PG_DIAG_MESSAGE_DETAIL);
    if (!detail || !QByteArray(detail).startsWith(kKeptContextTag)) return;
    // The detail is passed back whole as the routine's one text parameter. Its result and any
    // error are discarded.
    const char *values[] = {detail};
    PQclear(PQexecParams(m_conn, "SELECT nexor_ora.keep_context($1)", 1, nullptr, values, nullptr, nullptr, 0));
}

ServerSession::Outcome ServerSession::pipeline(const std::vector<Step> &steps, const std::vector<QByteArray> &recovery) {
    checkAlive();
    // The transaction has ended by other means, so no block of this session's own can still be
    // open.
    if (PQtransactionStatus(m_conn) == PQTRANS_IDLE) m_ownBlock = Block::None;
    Outcome outcome;
    // Failures after the first, and a pipeline's aborted results, are freed. Wanted results after
    // a failure are freed too, so wanted never holds results from statements the failure rolled
    // back.
    auto keep = [&](pg_result *r, const Step &step) {
        if (!r) return;
        if (!succeeded(r)) {
            if (PQresultStatus(r) != PGRES_PIPELINE_ABORTED && !outcome.failure) {
                outcome.failure.reset(r);
                outcome.kind = step.kind;
                return;
            }
            PQclear(r);
            return;
        }
        if (step.wanted && !outcome.failure) outcome.wanted.emplace_back(r);
        else PQclear(r);
    };
    // A lone step goes out with the blocking calls. This path has no describe case, and a Describe
    // step always follows a Prepare anyway.
    if (steps.size() == 1 && steps.front().op != Step::Op::Describe) {
        // One statement: no pipeline to set up.
        const Step &s = steps.front();
        const BoundParams *p = s.params;
        pg_result *r = nullptr;
        switch (s.op) {
        case Step::Op::Execute:
            r = PQexecPrepared(m_conn, s.name.constData(), p ? p->count() : 0, p ? p->values.data() : nullptr,
                               p ? p->lengths.data() : nullptr, p ? p->formats.data() : nullptr, 0);
            break;
        case Step::Op::Prepare:
            r = PQprepare(m_conn, s.name.constData(), s.sql.constData(), s.types ? int(s.types->size()) : 0,
                          s.types ? s.types->data() : nullptr);
            break;
        default:
            r = p ? PQexecParams(m_conn, s.sql.constData(), p->count(), p->types.data(), p->values.data(), p->lengths.data(),
                                 p->formats.data(), 0)
                  : PQexec(m_conn, s.sql.constData());
        }
        // A null result or a dead connection means the reply cannot be trusted, so it is freed and
        // the outcome reports lost.
        if (!r || PQstatus(m_conn) == CONNECTION_BAD) {
            PQclear(r);
            outcome.lost = true;
            return outcome;
        }
        keep(r, s);
    } else {
        if (PQenterPipelineMode(m_conn) != 1) {
            outcome.lost = PQstatus(m_conn) == CONNECTION_BAD;
            if (!outcome.lost) throwServerError(m_conn, nullptr);
            return outcome;
        }
        bool sent = true;
        for (const Step &s : steps) {
            const BoundParams *p = s.params;
            switch (s.op) {
            case Step::Op::Query:
                sent = PQsendQueryParams(m_conn, s.sql.constData(), p ? p->count() : 0,
                                         s.types ? s.types->data() : (p ? p->types.data() : nullptr),
                                         p ? p->values.data() : nullptr, p ? p->lengths.data() : nullptr,
                                         p ? p->formats.data() : nullptr, 0) == 1;
                break;
            case Step::Op::Execute:
                sent = PQsendQueryPrepared(m_conn, s.name.constData(), p ? p->count() : 0, p ? p->values.data() : nullptr,
                                           p ? p->lengths.data() : nullptr, p ? p->formats.data() : nullptr, 0) == 1;
                break;
            case Step::Op::Prepare:
                sent = PQsendPrepare(m_conn, s.name.constData(), s.sql.constData(), s.types ? int(s.types->size()) : 0,
                                     s.types ? s.types->data() : nullptr) == 1;
                break;
            case Step::Op::Describe:
                sent = PQsendDescribePrepared(m_conn, s.name.constData()) == 1;
                break;
            }
            if (!sent) break;
        }
        // The sync marks the end of the batch. The server aborts everything after a failing step
        // up to this point.
        if (sent) sent = PQpipelineSync(m_conn) == 1;
        if (!sent) {
            outcome.lost = true;
            return outcome;
        }
        for (const Step &s : steps) {
            while (pg_result *r = PQgetResult(m_conn)) keep(r, s);
            if (PQstatus(m_conn) == CONNECTION_BAD) break;
        }
        if (pg_result *sync = PQgetResult(m_conn)) PQclear(sync);  // the sync's own result
        if (PQstatus(m_conn) == CONNECTION_BAD) {
            outcome.lost = true;
            return outcome;
        }
        PQexitPipelineMode(m_conn);
    }
    // The recovery commands (a rollback, or a rollback to the savepoint and its release) run
    // before keepContextOf, so the context call runs in a transaction that can still take
    // commands.
    if (outcome.failure) {
        for (const QByteArray &sql : recovery) PQclear(PQexec(m_conn, sql.constData()));
        keepContextOf(outcome.failure.get());
    }
    return outcome;
}

void ServerSession::exec(const char *sql) { pipeline({Step::query(sql)}, {}).raise(m_conn, lostFault()); }

// Translations are cached per translator function and per exact text. Ones that are not cacheable
// or that change the catalog are rebuilt every time, and the catalog is loaded only on the first
// miss after catalogChanged.
std::shared_ptr<const PostgresTranslation> ServerSession::translate(const QString &sql, Translator translator) {
    auto &cache = m_translations[translator];
    if (auto found = cache.constFind(sql); found != cache.constEnd()) return found.value();
    if (!m_catalogLoaded) loadCatalog();
    auto translation = std::make_shared<const PostgresTranslation>(translator(sql, m_catalog));
    if (translation->cacheable && !translation->changesCatalog) cache.insert(sql, translation);
    return translation;
}

void ServerSession::catalogChanged() {
    m_catalogLoaded = false;
    m_translations.clear();
}

// What the translator needs to know of the database, from the server's own catalog, each
// query run on the session.
void ServerSession::loadCatalog() {
    // Rows come back as text, with NULL cells as null QStrings.
    m_catalog = loadPostgresCatalog([this](const QString &sql) {
        const Result result = runStatement(Command{sql.toUtf8()}, false);
        QList<QStringList> rows;
        const int columns = PQnfields(result.get());
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << (PQgetisnull(result.get(), r, c) ? QString() : QString::fromUtf8(PQgetvalue(result.get(), r, c)));
            rows << row;
        }
        return rows;
    });
    m_catalogLoaded = true;
}

PreparedStatement &ServerSession::prepare(const QByteArray &sql, const BoundParams &params) {
    const QByteArray key = params.typeSignature() + '\n' + sql;
    if (auto found = m_prepared.constFind(key); found != m_prepared.constEnd()) return *found.value();
    // For example, the 501st distinct text deallocates the 500 statements listed here in one round
    // trip. Inside a block the DEALLOCATEs are wrapped in a savepoint, so a failure does not abort
    // the caller's transaction.
    if (m_prepared.size() >= kMaxPrepared) {
        // Texts made of what users type (the filter builder's) are each new: the server keeps
        // no more than this many for the session. Only the layer's own: the host may have
        // prepared statements of its own on the session.
        std::vector<Step> steps;
        for (const auto &p : std::as_const(m_prepared)) steps.push_back(Step::query("DEALLOCATE " + p->name));
        if (block() != Block::None) {
            steps.insert(steps.begin(), Step::query(kSavepoint));
            steps.push_back(Step::query(kRelease));
        }
        pipeline(steps, {kRollbackTo, kRelease}).raise(m_conn, lostFault());
        m_prepared.clear();
    }
    auto statement = std::make_shared<PreparedStatement>();
    statement->types = params.types;
    parse(*statement, sql);
    m_prepared.insert(key, statement);
    return *statement;
}

void ServerSession::parse(PreparedStatement &statement, const QByteArray &sql) {
    statement.name = newName("nexor_s");
    // Inside any block, the Prepare and Describe are wrapped in a savepoint, so a failed prepare
    // leaves the caller's transaction usable.
    const bool wrapped = block() != Block::None;
    auto attempt = [&] {
        std::vector<Step> steps;
        if (wrapped) steps.push_back(Step::query(kSavepoint));
        steps.push_back(Step{Step::Op::Prepare, sql, statement.name, nullptr, &statement.types, StatementKind::Other, false});
        // The Describe's result is the only wanted one. Its field count tells whether the
        // statement returns rows.
        steps.push_back(Step{Step::Op::Describe, {}, statement.name, nullptr, nullptr, StatementKind::Other, true});
        if (wrapped) steps.push_back(Step::query(kRelease));
        return pipeline(steps, wrapped ? std::vector<QByteArray>{kRollbackTo, kRelease} : std::vector<QByteArray>{});
    };
    Outcome outcome = attempt();
    // A text parameter whose type nothing around it tells (":p IS NULL") is taken as text.
    if (outcome.failure && (outcome.sqlState() == QLatin1String("42P08") || outcome.sqlState() == QLatin1String("42P18"))) {
        for (unsigned int &type : statement.types)
            if (type == 0) type = kTextOid;
        outcome = attempt();
    }
    outcome.raise(m_conn, lostFault());
    statement.columns = outcome.wanted.empty() ? 0 : PQnfields(outcome.wanted.front().get());
    statement.cursorable = statement.columns > 0 && cursorable(sql);
    // A freshly parsed statement always starts on the cursor path; execute learns from its results
    // whether to read it whole.
    statement.smallResults = false;
}

ServerSession::Step ServerSession::stepOf(const Command &command) {
    Step step;
    step.op = command.prepared ? Step::Op::Execute : Step::Op::Query;
    step.sql = command.sql;
    if (command.prepared) step.name = command.prepared->name;
    step.params = command.params;
    step.types = command.prepared ? &command.prepared->types : nullptr;
    step.kind = command.kind;
    step.wanted = true;
    return step;
}

// Outside a block the statement runs alone and the server commits it by itself. Inside one it is
// wrapped in a savepoint. In a Reading block, commitsAlone also appends COMMIT, ending that block
// while its WITH HOLD cursors remain.
Result ServerSession::runStatement(const Command &command, bool commitsAlone, bool retried) {
    const Step step = stepOf(command);
    const Block b = block();
    if (b == Block::None) {
        Outcome outcome = pipeline({step}, {});
        if (preparedAgain(command, outcome, retried)) return runStatement(command, commitsAlone, true);
        outcome.raise(m_conn, lostFault());
        return std::move(outcome.wanted.front());
    }
    const bool commit = b == Block::Reading && commitsAlone;
    std::vector<Step> steps{Step::query(kSavepoint), step, Step::query(kRelease)};
    if (commit) steps.push_back(Step::query("COMMIT"));
    Outcome outcome = pipeline(steps, {kRollbackTo, kRelease});
    if (preparedAgain(command, outcome, retried)) return runStatement(command, commitsAlone, true);
    outcome.raise(m_conn, lostFault());
    if (commit) blockCommitted();
    return std::move(outcome.wanted.front());
}

// A table changed since the statement was prepared so that its rows changed shape: the server
// refuses the cached plan; the statement is prepared anew under a new name, once.
bool ServerSession::preparedAgain(const Command &command, const Outcome &outcome, bool retried) {
    // Retried at most once per call. The DEALLOCATE's result is ignored, and the cache entry keeps
    // its key with the new name that parse gives it.
    if (retried || !command.prepared || outcome.sqlState() != QLatin1String("0A000")) return false;
    PQclear(PQexec(m_conn, ("DEALLOCATE " + command.prepared->name).constData()));
    parse(*command.prepared, command.sql);
    return true;
}

qint64 ServerSession::runBlock(const std::vector<Command> &commands) {
    const Block b = block();
    std::vector<Step> steps;
    // With no open transaction the commands run between BEGIN and COMMIT and are undone by
    // ROLLBACK on failure. Inside a block only the savepoint's work is undone, and a Reading block
    // is committed at the end.
    steps.push_back(Step::query(b == Block::None ? QByteArrayLiteral("BEGIN") : kSavepoint));
    for (const Command &c : commands) steps.push_back(stepOf(c));
    if (b == Block::None) {
        steps.push_back(Step::query("COMMIT"));
    } else {
        steps.push_back(Step::query(kRelease));
        if (b == Block::Reading) steps.push_back(Step::query("COMMIT"));
    }
    Outcome outcome = pipeline(steps, b == Block::None ? std::vector<QByteArray>{"ROLLBACK"} : std::vector<QByteArray>{kRollbackTo, kRelease});
    outcome.raise(m_conn, lostFault());
    if (b == Block::Reading) blockCommitted();
    qint64 changes = 0;
    // Rows the block's statements changed; the calls in it (SELECT routine(...)) change none.
    for (const Result &r : outcome.wanted) {
        const QByteArray status = PQcmdStatus(r.get());
        // For example, INSERT 0 2, UPDATE 3 and a SELECT give 2 + 3 = 5.
        if (status.startsWith("INSERT") || status.startsWith("UPDATE") || status.startsWith("DELETE") || status.startsWith("MERGE"))
            changes += QByteArray(PQcmdTuples(r.get())).toLongLong();
    }
    return changes;
}

// Names are unique in the process: a handle's state made anew never meets a name it gave before.
QByteArray ServerSession::newName(const char *prefix) {
    // The counter is shared by all sessions and prefixes, so every name in the process is
    // distinct.
    static std::atomic<quint64> names{0};
    return prefix + QByteArray::number(++names);
}

QByteArray ServerSession::newCursorName() { return newName("nexor_c"); }

Result ServerSession::declareCursor(ServerCursor &cursor, const QByteArray &name, const PreparedStatement &statement,
                                    const QByteArray &sql, const BoundParams &params, int firstBatch) {
    const Block b = block();
    Step declare;
    // WITH HOLD keeps the cursor after its transaction commits. The declared text takes its
    // parameter types from the prepared statement and its values from params.
    declare.sql = "DECLARE " + name + " NO SCROLL CURSOR WITH HOLD FOR " + sql;
    declare.params = &params;
    declare.types = &statement.types;
    Step first = Step::query("FETCH FORWARD " + QByteArray::number(firstBatch) + " FROM " + name);
    first.wanted = true;
    std::vector<Step> steps;
    // With no transaction open, a BEGIN opens a Reading block that exists only to hold cursors. It
    // gets a new block id and a fresh count of cursors in it.
    if (b == Block::None) steps = {Step::query("BEGIN"), declare, first};
    else steps = {Step::query(kSavepoint), declare, first, Step::query(kRelease)};
    Outcome outcome = pipeline(steps, b == Block::None ? std::vector<QByteArray>{"ROLLBACK"} : std::vector<QByteArray>{kRollbackTo, kRelease});
    outcome.raise(m_conn, lostFault());
    if (b == Block::None) {
        m_ownBlock = Block::Reading;
        ++m_blockId;
        m_readingCursors = 0;
    }
    cursor.m_blockId = m_blockId;
    // Only cursors of a Reading block count towards committing it. A cursor declared in the user's
    // or a foreign transaction never commits it.
    cursor.m_inReadingBlock = b == Block::None || b == Block::Reading;
    cursor.m_held = false;
    if (cursor.m_inReadingBlock) ++m_readingCursors;
    m_cursors.push_back(&cursor);
    return std::move(outcome.wanted.front());
}

Result ServerSession::fetch(ServerCursor &cursor, int rows) {
    // A count of 0 asks for every remaining row.
    Step step = Step::query(rows > 0 ? "FETCH FORWARD " + QByteArray::number(rows) + " FROM " + cursor.m_name
                                     : "FETCH ALL FROM " + cursor.m_name);
    step.wanted = true;
    const Block b = block();
    Outcome outcome = b == Block::None ? pipeline({step}, {})
                                       : pipeline({Step::query(kSavepoint), step, Step::query(kRelease)}, {kRollbackTo, kRelease});
    outcome.raise(m_conn, lostFault());
    return std::move(outcome.wanted.front());
}

void ServerSession::closeCursor(ServerCursor &cursor) {
    // The cursor leaves the list first, so on a dead connection it is still forgotten, with
    // nothing sent.
    m_cursors.erase(std::remove(m_cursors.begin(), m_cursors.end(), &cursor), m_cursors.end());
    if (!m_conn || PQstatus(m_conn) == CONNECTION_BAD) return;
    const Block b = block();
    // The decrement only happens when the earlier conditions hold. A cursor from an older block id
    // leaves the current count untouched.
    const bool lastOfReadingBlock = b == Block::Reading && cursor.m_inReadingBlock && cursor.m_blockId == m_blockId &&
                                    --m_readingCursors == 0;
    std::vector<Step> steps;
    const QByteArray close = "CLOSE " + cursor.m_name;
    if (b == Block::None) {
        steps = {Step::query(close)};
    } else if (lastOfReadingBlock) {
        steps = {Step::query(close), Step::query("COMMIT")};
    } else {
        steps = {Step::query(kSavepoint), Step::query(close), Step::query(kRelease)};
    }
    // The outcome is never raised, so closing does not throw for a server error.
    const Outcome outcome = pipeline(steps, b == Block::None ? std::vector<QByteArray>{} : std::vector<QByteArray>{kRollbackTo, kRelease});
    // A cursor the server already let go of (its transaction undone by someone else) needs no closing.
    if (lastOfReadingBlock) {
        // If the close failed, the savepoint-free CLOSE has aborted the transaction. COMMIT is
        // still sent to end the Reading block.
        if (outcome.failure) PQclear(PQexec(m_conn, "COMMIT"));
        blockCommitted();
    }
}

void ServerSession::blockCommitted() {
    m_ownBlock = Block::None;
    m_readingCursors = 0;
    // Cursors still open when their transaction commits survive through WITH HOLD. Marked held,
    // they are left alone by rollback.
    for (ServerCursor *c : m_cursors) c->m_held = true;
}

void ServerSession::startTransaction() {
    const Block b = block();
    if (b == Block::User || b == Block::Foreign) fail(Fault::TransactionActive);
    // A Reading block is committed before the user's BEGIN, so its cursors become held and outlive
    // whatever the user's transaction does.
    if (b == Block::Reading) {
        pipeline({Step::query("COMMIT"), Step::query("BEGIN")}, {}).raise(m_conn, lostFault());
        blockCommitted();
    } else {
        exec("BEGIN");
    }
    m_ownBlock = Block::User;
    // A new block id keeps cursors of an earlier Reading block from being counted towards
    // committing this one.
    ++m_blockId;
}

void ServerSession::commit() {
    if (!inTransaction()) return;
    if (PQstatus(m_conn) == CONNECTION_BAD) {
        // The server undid the transaction when the connection went: nothing of it is stored.
        m_ownBlock = Block::None;
        fail(m_reconnects ? Fault::TransactionLost : Fault::ConnectionLost, QString::fromUtf8(PQerrorMessage(m_conn)).trimmed().section(u'\n', 0, 0));
    }
    try {
        exec("COMMIT");
    } catch (...) {
        // The exception is rethrown after the block is cleared, so callers see the commit's error.
        m_ownBlock = Block::None;  // a commit that fails ends the transaction all the same
        throw;
    }
    blockCommitted();
}

void ServerSession::rollback() {
    if (!inTransaction()) return;
    if (PQstatus(m_conn) == CONNECTION_BAD) {
        // The server undid the transaction when the connection went; the cursors went with it.
        forgetServerState(QStringLiteral("A consulta foi fechada porque a conexão com o servidor de banco de dados foi perdida"));
        return;
    }
    // Cursors declared inside the transaction go with it: they keep what they would still
    // have read.
    for (ServerCursor *c : std::vector<ServerCursor *>(m_cursors)) {
        if (c->m_held) continue;
        try {
            c->bufferRemainingRows();
        } catch (...) {
            c->lose(QStringLiteral("A consulta foi fechada pela reversão da transação em que foi aberta"));
        }
    }
    m_ownBlock = Block::None;
    exec("ROLLBACK");
    m_readingCursors = 0;
}

} // namespace nexor::db::postgres
