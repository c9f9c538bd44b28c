#include "core/db/native_handles.h"
#include "core/db/postgres/postgres_driver.h"
#include "server_fixture.h"

using nexor::db::Database;
using nexor::db::Query;

namespace {

class ServerSessions : public ServerFixture {};

// Attached to the host's session, the layer sees the host's uncommitted work, and detaching
// leaves the host's session open with its transaction.
TEST_F(ServerSessions, AttachedToAForeignSessionSeesItsUncommittedWork) {
    raw("CREATE TABLE \"T\" (\"N\" integer)");
    db->detach();
    raw("BEGIN");
    raw("INSERT INTO \"T\" VALUES (1)");
    db->attach(handle);
    EXPECT_TRUE(db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("t")), 1);
    EXPECT_NE(errorOf(QStringLiteral("INSERT INTO t VALUES ('x')")), "<no error>");
    exec(QStringLiteral("INSERT INTO t VALUES (2)"));  // the host's transaction survived the failure
    db->detach();
    EXPECT_EQ(PQstatus(handle), CONNECTION_OK);
    EXPECT_EQ(PQtransactionStatus(handle), PQTRANS_INTRANS);
    raw("ROLLBACK");
    EXPECT_EQ(rawValue("SELECT count(*) FROM \"T\""), "0");
}

// The engine is chosen by what names the database: a URI logs in to the server, as the
// server's role of the ERP's user; the handle it opened, passed on, attaches to the server.
TEST_F(ServerSessions, AServerUriLogsInAsTheUsersRole) {
    const QString clerk = server->createRole(QStringLiteral("clerk"));
    Database own(QStringLiteral("Servidor"));
    own.params().setLines({QStringLiteral("SERVER NAME=") + server->uri(QStringLiteral("nobody")),
                           QStringLiteral("USER NAME=") + clerk.toUpper()});
    own.open();
    ASSERT_TRUE(own.isConnected());
    EXPECT_NE(dynamic_cast<nexor::db::postgres::PostgresDriver *>(&own.driver()), nullptr);
    EXPECT_EQ(nexor::db::engineOfHandle(own.nativeHandle()), nexor::db::Engine::Server);

    Database borrower(QStringLiteral("Emprestado"));
    borrower.attach(own.nativeHandle());
    EXPECT_NE(dynamic_cast<nexor::db::postgres::PostgresDriver *>(&borrower.driver()), nullptr);
    Query q;
    q.setDatabaseName(QStringLiteral("Emprestado"));
    q.setSqlText(QStringLiteral("SELECT USER AS usuario FROM dual"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), clerk.toUpper());  // USER: the login, in upper case
    borrower.detach();
    own.close();
}

// Host and module take turns on one session (DBSync attaches, LibExit detaches): what one
// connection prepared on the server the next one finds, and nothing is prepared twice.
TEST_F(ServerSessions, ConnectionsTakingTurnsOnOneSession) {
    raw("CREATE TABLE \"T\" (\"N\" integer)");
    raw("INSERT INTO \"T\" VALUES (1), (2)");
    for (int turn = 0; turn < 3; ++turn) {
        db.reset();
        Database next(QStringLiteral("Data_Base"));
        next.attach(handle);
        for (int run = 0; run < 3; ++run) {
            EXPECT_EQ(count(QStringLiteral("t")), 2) << turn;
            Query q;
            q.setSqlText(QStringLiteral("SELECT n FROM t WHERE n = :n"));
            q.paramByName(QStringLiteral("n")).setAsInteger(2);
            q.open();
            EXPECT_EQ(q.field(0).asInteger(), 2) << turn;
        }
        next.detach();
    }
}

// A table changed under a statement the session prepared before: the statement is prepared
// again, its rows read with the table's new columns.
TEST_F(ServerSessions, StatementsPreparedBeforeATableChangedStillRun) {
    raw("CREATE TABLE t (a integer)");
    raw("INSERT INTO t VALUES (1)");
    const auto written = asWritten(QStringLiteral("Servidor"));
    written->attach(handle);
    auto columns = [] {
        Query q;
        q.setDatabaseName(QStringLiteral("Servidor"));
        q.setSqlText(QStringLiteral("SELECT * FROM t"));
        q.open();
        return q.fieldNames().join(u',');
    };
    for (int run = 0; run < 3; ++run) EXPECT_EQ(columns(), QStringLiteral("a"));
    raw("ALTER TABLE t ADD COLUMN b integer");
    EXPECT_EQ(columns(), QStringLiteral("a,b"));
    written->startTransaction();
    raw("ALTER TABLE t ADD COLUMN c integer");
    EXPECT_EQ(columns(), QStringLiteral("a,b,c"));
    written->commit();
    written->detach();
}

TEST_F(ServerSessions, AServerThatCannotBeReachedIsAClearError) {
    Database own(QStringLiteral("Servidor"));
    own.params().setLines({QStringLiteral("SERVER NAME=postgresql://eu:segredo@/nenhum?host=/nonexistent")});
    try {
        own.open();
        ADD_FAILURE() << "logged in to no server";
    } catch (const nexor::db::DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível conectar ao servidor de banco de dados")))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("segredo")));
    }
}

} // namespace

namespace {

// A session the layer opens waits 30 seconds at most for a row another session holds, unless
// the URI's options set another wait.
TEST(ServerLockWait, ThirtySecondsUnlessTheUriSaysOtherwise) {
    std::unique_ptr<ServerTestDatabase> server;
    try {
        server = std::make_unique<ServerTestDatabase>();
    } catch (const std::exception &e) {
        FAIL() << e.what();
    }
    const struct {
        QString uri;
        const char *wait;
    } cases[] = {
        {server->uri(), "30s"},
        {server->uri() + QStringLiteral("&options=-c%20lock_timeout%3D2s"), "2s"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uri.toStdString());
        pg_conn *conn = nexor::db::postgres::PostgresDriver::openHandle(c.uri);
        PGresult *shown = PQexec(conn, "SHOW lock_timeout");
        EXPECT_STREQ(PQgetvalue(shown, 0, 0), c.wait);
        PQclear(shown);
        nexor::db::postgres::PostgresDriver::closeHandle(conn);
    }
}

} // namespace
