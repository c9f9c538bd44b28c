#pragma once

#include "core/db/database.h"
#include "core/db/database_error.h"
#include "core/db/native_handles.h"
#include "core/db/postgres/oracle_support.h"
#include "core/db/postgres/postgres_driver.h"
#include "core/db/postgres/server_sql.h"
#include "core/db/query.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>

// A database of the test's own on the test server, a session on it owned by the test (as
// the host owns its session), and the connection "Data_Base" attached to that session.
// Tables are made through the session itself, in the server's own SQL, named as the
// Oracle dialect names them on the server (quoted, in upper case).
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            server = std::make_unique<ServerTestDatabase>();
            handle = server->connect();
            // What an ERP database on a server holds for the translated statements.
            nexor::db::postgres::installOracleSupport(handle);
        } catch (const nexor::db::DatabaseError &e) {
            FAIL() << e.message().toStdString();
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
        // A session the layer did not open is declared as the server's by whoever opened it.
        nexor::db::registerNativeHandle(handle, nexor::db::Engine::Server);
        db = std::make_unique<nexor::db::Database>(QStringLiteral("Data_Base"));
        db->attach(handle);
    }

    void TearDown() override {
        db.reset();
        if (handle) {
            nexor::db::unregisterNativeHandle(handle);
            PQfinish(handle);
        }
        server.reset();
    }

    // A connection on the server whose statements are the server's own SQL, run as written:
    // for what the driver does whatever the translation makes of a statement.
    static std::unique_ptr<nexor::db::Database> asWritten(const QString &name) {
        return std::make_unique<nexor::db::Database>(
            name, std::make_unique<nexor::db::postgres::PostgresDriver>(nexor::db::postgres::serverSqlAsWritten));
    }

    // Runs server SQL on the test's session, outside the database layer.
    void raw(const char *sql) {
        PGresult *r = PQexec(handle, sql);
        const ExecStatusType status = PQresultStatus(r);
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        ASSERT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << ": " << message;
    }

    // The first value of a query run outside the layer; "<null>" for NULL.
    std::string rawValue(const char *sql) {
        PGresult *r = PQexec(handle, sql);
        std::string value = PQresultStatus(r) != PGRES_TUPLES_OK ? "<error: " + std::string(PQresultErrorMessage(r)) + ">"
                            : PQntuples(r) == 0                  ? "<no row>"
                            : PQgetisnull(r, 0, 0)               ? "<null>"
                                                                 : PQgetvalue(r, 0, 0);
        PQclear(r);
        return value;
    }

    void exec(const QString &sql) {
        nexor::db::Query q;
        q.setSqlText(sql);
        q.execSql();
    }

    // The message of the error the statement gives through the layer, or "<no error>".
    std::string errorOf(const QString &sql) {
        try {
            nexor::db::Query q;
            q.setSqlText(sql);
            q.run();
            if (q.isActive()) q.recordCount();
        } catch (const nexor::db::DatabaseError &e) {
            return e.message().toStdString();
        }
        return "<no error>";
    }

    qint64 count(const QString &table) {
        nexor::db::Query q;
        q.setSqlText(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        q.open();
        return q.field(0).asInteger();
    }

    std::unique_ptr<ServerTestDatabase> server;
    PGconn *handle = nullptr;
    std::unique_ptr<nexor::db::Database> db;
};
