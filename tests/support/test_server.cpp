/*
 * Gives each test its own uniquely named database on the shared server, made by copying a template
 * over a short-lived superuser connection to the maintenance URI. Roles made through createRole
 * are recorded. The destructor drops the database first and then the recorded roles. uri, connect
 * and exec reach the test's database itself rather than the maintenance one.
 */
#include "support/test_server.h"

#include <QUrlQuery>
#include <QUrl>
#include <atomic>
#include <libpq-fe.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// The server URI with another database and role.
QString withDatabase(const QString &server, const QString &database, const QString &role) {
    QUrl url(server);
    url.setPath(QLatin1Char('/') + database);
    QUrlQuery query(url);
    // Removing any existing user item first leaves exactly one user parameter, which then names
    // the role.
    query.removeAllQueryItems(QStringLiteral("user"));
    query.addQueryItem(QStringLiteral("user"), role);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

void run(pg_conn *conn, const QByteArray &sql) {
    PGresult *r = PQexec(conn, sql.constData());
    // Both outcomes count as success: commands give COMMAND_OK and row-returning statements give
    // TUPLES_OK.
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    // The message is copied before PQclear, which frees the result that owns its text.
    const std::string message = ok ? std::string() : std::string(PQresultErrorMessage(r));
    PQclear(r);
    if (!ok) throw std::runtime_error("test server: " + message);
}

pg_conn *connectTo(const QString &uri) {
    pg_conn *conn = PQconnectdb(uri.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("test server: cannot connect to " + uri.toStdString() + ": " + message);
    }
    // The empty processor silences server notices, such as those DROP ... IF EXISTS emits when
    // nothing exists.
    PQsetNoticeProcessor(conn, [](void *, const char *) {}, nullptr);
    return conn;
}

} // namespace

QString ServerTestDatabase::serverUri() {
    const QString uri = qEnvironmentVariable("NEXOR_TEST_SERVER");
    if (uri.isEmpty())
        throw std::runtime_error("NEXOR_TEST_SERVER is not set: server tests run under ctest, whose fixture "
                                 "pg_server starts the throw-away PostgreSQL server");
    return uri;
}

ServerTestDatabase::ServerTestDatabase() : ServerTestDatabase(Copying{}, QByteArrayLiteral("template0")) {}

std::unique_ptr<ServerTestDatabase> ServerTestDatabase::copyOf(const ServerTestDatabase &original) {
    return std::make_unique<ServerTestDatabase>(Copying{}, original.name().toUtf8());
}

ServerTestDatabase::ServerTestDatabase(Copying, const QByteArray &templateDatabase) {
    static std::atomic<int> counter{0};
    // The counter is shared by every instance and atomic across threads, and together with the
    // process id it keeps names distinct. For example, process 4211's second database is
    // nexor_test_4211_2.
    m_name = QStringLiteral("nexor_test_%1_%2").arg(getpid()).arg(++counter);
    pg_conn *admin = connectTo(serverUri());
    try {
        // Dropping first clears any leftover database that already has this name.
        run(admin, "DROP DATABASE IF EXISTS " + m_name.toUtf8() + " WITH (FORCE)");
        // C collation and UTF8 keep sorting and encoding independent of the server's defaults.
        run(admin, "CREATE DATABASE " + m_name.toUtf8() + " TEMPLATE " + templateDatabase + " ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
    } catch (...) {
        PQfinish(admin);
        throw;
    }
    PQfinish(admin);
}

ServerTestDatabase::~ServerTestDatabase() {
    try {
        pg_conn *admin = connectTo(serverUri());
        // Results are ignored so that the destructor never throws. The database goes before the
        // roles because a role that still owns objects cannot be dropped.
        PQclear(PQexec(admin, ("DROP DATABASE IF EXISTS " + m_name.toUtf8() + " WITH (FORCE)").constData()));
        for (const QString &role : m_roles) PQclear(PQexec(admin, ("DROP ROLE IF EXISTS " + role.toUtf8()).constData()));
        PQfinish(admin);
    } catch (...) {
        // The server goes with the fixture's cleanup in any case.
    }
}

QString ServerTestDatabase::createRole(const QString &base, const char *options) {
    // The prefix keeps roles of different test databases apart on the shared server, so base
    // "clerk" becomes nexor_test_4211_2_clerk.
    const QString role = m_name + u'_' + base;
    pg_conn *admin = connectTo(serverUri());
    try {
        run(admin, "DROP ROLE IF EXISTS " + role.toUtf8());
        run(admin, "CREATE ROLE " + role.toUtf8() + ' ' + options);
    } catch (...) {
        PQfinish(admin);
        throw;
    }
    PQfinish(admin);
    // The role is recorded only after CREATE ROLE succeeds.
    m_roles << role;
    return role;
}

QString ServerTestDatabase::uri(const QString &role) const { return withDatabase(serverUri(), m_name, role); }

pg_conn *ServerTestDatabase::connect() const { return connectTo(uri()); }

void ServerTestDatabase::exec(const char *sql) const {
    // Each call opens a fresh session, so session settings do not carry over between calls.
    pg_conn *conn = connect();
    try {
        run(conn, sql);
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    PQfinish(conn);
}
