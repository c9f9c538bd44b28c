#pragma once

#include "core/db/sqlite/translate/catalog.h"
#include "support/test_server.h"
#include "../sqlite/oracle_test_database.h"

#include <QVariantMap>
#include <memory>
#include <optional>

struct pg_conn;

namespace nexor::db::postgres::testing {

using sqlite::testing::QueryResult;

// A database of the test's own on the throw-away server with the schema nexor_ora, where
// Oracle statements run through the PostgreSQL writer, as a driver runs them: parameters
// sent untyped as text ('' as NULL), a block as one unit, the server's errors as the ERP's
// codes for the few the tests read, and a failed statement's contexts kept.
class ServerOracleDatabase {
public:
    ServerOracleDatabase();
    // Another session on the same database, logged in as the role given.
    ServerOracleDatabase(ServerOracleDatabase &database, const QString &role);
    ~ServerOracleDatabase();
    ServerOracleDatabase(const ServerOracleDatabase &) = delete;
    ServerOracleDatabase &operator=(const ServerOracleDatabase &) = delete;

    const sqlite::OracleCatalog &catalog();
    QueryResult run(const QString &oracleSql, const QVariantMap &parameters = {});
    void runAll(const QStringList &oracleStatements);
    QVariant value(const QString &oracleSql, const QVariantMap &parameters = {});
    QString errorOf(const QString &oracleSql, const QVariantMap &parameters = {});
    // Translates and prepares (without running); returns the complaint.
    QString prepareError(const QString &oracleSql);

    // Runs server SQL as it is, as the database's owner.
    void execNative(const QString &sql);
    ServerTestDatabase &server() { return *m_server; }

private:
    std::unique_ptr<ServerTestDatabase> m_own;
    ServerTestDatabase *m_server;
    pg_conn *m_conn = nullptr;
    std::optional<sqlite::OracleCatalog> m_catalog;
};

} // namespace nexor::db::postgres::testing
