/*
 * Opens, adopts and closes libpq connections for the server engine, and routes transactions and
 * statement preparation through each connection's ServerSession. openHandle builds libpq's keyword
 * list, connects, silences notices, prepares the session and registers the native handle, and
 * closeHandle undoes those steps in reverse. login owns the handle it opens, while attach borrows
 * one. m_borrowed decides whether close finishes the connection or only drops the driver's
 * references to it. prepare translates the text with the chosen StatementTranslator and gives the
 * result to a ServerCursor that shares the session.
 */
#include "core/db/postgres/postgres_driver.h"

#include "core/db/connection_params.h"
#include "core/db/native_handles.h"
#include "core/db/postgres/server_cursor.h"
#include "core/db/postgres/server_errors.h"
#include "core/db/postgres/server_session.h"
#include "core/text.h"

#include <QRegularExpression>
#include <libpq-fe.h>
#include <utility>

namespace nexor::db::postgres {

namespace {

// Discards the server's notices, which libpq would otherwise print to standard error.
void ignoreNotice(void *, const char *) {}

} // namespace

QString withoutPassword(const QString &uri) {
    QString result = uri;
    const qsizetype scheme = uri.indexOf(QStringLiteral("://"));
    if (scheme < 0) return result;
    // user:password@ in the authority
    qsizetype authorityEnd = uri.indexOf(u'/', scheme + 3);
    if (authorityEnd < 0) authorityEnd = uri.indexOf(u'?', scheme + 3);
    if (authorityEnd < 0) authorityEnd = uri.size();
    // The search for the last @ stays within the authority, which ends at the first / or ? after
    // the scheme.
    const qsizetype at = uri.lastIndexOf(u'@', authorityEnd - 1);
    const qsizetype colon = uri.indexOf(u':', scheme + 3);
    // The password is cut only when the first colon comes before that @. A host:port with no
    // password, as in user@host:5432, is left untouched.
    if (at > scheme && colon >= 0 && colon < at) result = uri.left(colon) + uri.mid(at);
    // password=... among the parameters
    static const QRegularExpression inQuery(QStringLiteral("([?&])password=[^&]*(&|$)"), QRegularExpression::CaseInsensitiveOption);
    // The leading ? or & is kept and the trailing & is consumed, so "?password=x&a=1" becomes
    // "?a=1".
    result.replace(inQuery, QStringLiteral("\\1"));
    static const QRegularExpression trailing(QStringLiteral("[?&]$"));
    // Removes a ? or & left at the end, as after "db?password=x".
    return result.remove(trailing);
}

bool isServerUri(const QString &name) { return engineForName(name) == Engine::Server; }

namespace {

// The server engine offers its driver to the database layer as soon as its library is loaded.
[[maybe_unused]] const bool offered = (registerEngine(Engine::Server, [] () -> std::unique_ptr<Driver> {
    // The comma expression makes the registration run during static initialisation, as the
    // initializer of a bool.
    return std::make_unique<PostgresDriver>();
}), true);

} // namespace

PostgresDriver::~PostgresDriver() {
    try {
        // close may throw through detach or closeHandle.
        close();
    } catch (...) {
        // A destructor has no one to tell.
    }
}

pg_conn *PostgresDriver::openHandle(const QString &uri, const QString &user, const QString &password) {
    if (!isServerUri(uri)) fail(Fault::NotAServerUri, withoutPassword(uri));
    const QByteArray dbname = trimBlanks(uri).toUtf8();
    const QByteArray role = user.toUtf8();
    const QByteArray secret = password.toUtf8();
    // A server that does not answer is an error after a while, not a window that hangs; the
    // URI may say otherwise (key words later in the list override earlier ones).
    std::vector<const char *> keys{"connect_timeout", "dbname"};
    // The keys and values lists are parallel. Only pointers go in, so the QByteArrays must outlive
    // the PQconnectdbParams call.
    std::vector<const char *> values{"15", dbname.constData()};
    // Later key words override what the URI says.
    if (!role.isEmpty()) {
        keys.push_back("user");
        values.push_back(role.constData());
    }
    if (!secret.isEmpty()) {
        keys.push_back("password");
        values.push_back(secret.constData());
    }
    keys.push_back("client_encoding");
    values.push_back("UTF8");
    keys.push_back("application_name");
    values.push_back("nexor");
    // libpq reads both lists up to this terminating null.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 (expand_dbname) makes libpq parse the dbname value as the connection URI.
    pg_conn *conn = PQconnectdbParams(keys.data(), values.data(), 1);
    // A null conn means libpq could not even allocate the connection object. A non-null one is
    // finished before the failure is reported.
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const QString reason = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("sem memória");
        PQfinish(conn);
        fail(Fault::CannotConnect, reason);
    }
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    // If session preparation fails, both the session entry and the connection are discarded before
    // rethrowing, so no half-prepared handle escapes.
    try {
        ServerSession::of(conn)->prepareSession();
    } catch (...) {
        ServerSession::forget(conn);
        PQfinish(conn);
        throw;
    }
    // The handle is registered only once it is fully prepared, and closeHandle unregisters it
    // before finishing.
    registerNativeHandle(conn, Engine::Server);
    return conn;
}

void PostgresDriver::closeHandle(pg_conn *conn) {
    if (!conn) return;
    unregisterNativeHandle(conn);
    ServerSession::forget(conn);
    PQfinish(conn);
}

void PostgresDriver::login(const ConnectionParams &params) {
    // A second login replaces the current connection instead of leaking it.
    close();
    const QString uri = trimBlanks(params.valueOr(QStringLiteral("SERVER NAME"), QString()));
    if (uri.isEmpty()) fail(Fault::NoServerName);
    // The server's role of the ERP's user: the ERP's user names are upper case, the roles lower.
    const QString user = trimBlanks(params.valueOr(QStringLiteral("USER NAME"), QString())).toLower();
    const QString password = params.valueOr(QStringLiteral("PASSWORD"), QString());
    m_conn = openHandle(uri, user, password);
    m_borrowed = false;
    m_session = ServerSession::of(m_conn);
    // A hook given earlier through setAfterReconnect is handed to the new session here.
    m_session->allowReconnect(m_afterReconnect);
}

void PostgresDriver::allowReconnect(pg_conn *conn, std::function<void()> afterReconnect) {
    ServerSession::of(conn)->allowReconnect(std::move(afterReconnect));
}

void PostgresDriver::attach(void *nativeHandle) {
    // The handle is validated before close, so a bad handle leaves the current connection open.
    if (!nativeHandle) fail(Fault::InvalidSession);
    auto *conn = static_cast<pg_conn *>(nativeHandle);
    if (PQstatus(conn) != CONNECTION_OK) fail(Fault::InvalidSession);
    close();
    auto session = ServerSession::of(conn);
    // Unlike login, this path gives the borrowed session no reconnect hook.
    session->prepareSession();
    m_conn = conn;
    m_borrowed = true;
    m_session = std::move(session);
}

void PostgresDriver::detach() {
    // On an owned connection, detach means close.
    if (!m_borrowed) {
        close();
        return;
    }
    m_conn = nullptr;
    m_borrowed = false;
    m_session.reset();
}

void PostgresDriver::close() {
    if (!m_conn) return;
    if (m_borrowed) {
        detach();
        return;
    }
    // m_conn is cleared before the handle is finished, so the driver reads as closed even if
    // closeHandle throws.
    pg_conn *conn = std::exchange(m_conn, nullptr);
    m_session.reset();
    closeHandle(conn);
}

void PostgresDriver::checkOpen() const {
    if (!m_conn) fail(Fault::ConnectionClosed);
}

// Returns false when closed, without touching the null session.
bool PostgresDriver::inTransaction() const { return m_conn && m_session->inTransaction(); }

void PostgresDriver::startTransaction() {
    checkOpen();
    m_session->startTransaction();
}

void PostgresDriver::commit() {
    checkOpen();
    m_session->commit();
}

void PostgresDriver::rollback() {
    checkOpen();
    m_session->rollback();
}

std::unique_ptr<Cursor> PostgresDriver::prepare(const QString &sql) {
    checkOpen();
    // The session is checked before translation, and the cursor keeps its own shared reference to
    // the session.
    m_session->checkAlive();
    return std::make_unique<ServerCursor>(m_session, m_session->translate(sql, m_translator));
}

} // namespace nexor::db::postgres
