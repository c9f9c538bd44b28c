#pragma once

#include "server_oracle_database.h"
#include "../sqlite/oracle_test_database.h"

#include <QVariantMap>
#include <memory>
#include <string>
#include <vector>

namespace nexor::db::testing {

using sqlite::testing::QueryResult;

// One engine under the Oracle dialect: the embedded one or the server through its writer.
class OracleEngine {
public:
    virtual ~OracleEngine() = default;
    virtual const char *name() const = 0;
    virtual QueryResult run(const QString &oracleSql, const QVariantMap &parameters = {}) = 0;

    void runAll(const QStringList &statements) {
        for (const QString &sql : statements) run(sql);
    }
    QVariant value(const QString &oracleSql, const QVariantMap &parameters = {}) {
        const QueryResult result = run(oracleSql, parameters);
        return result.rows.isEmpty() ? QVariant() : result.rows.front().value(0);
    }
    // The message the statement fails with; empty when it succeeds.
    QString errorOf(const QString &oracleSql, const QVariantMap &parameters = {});
};

class EmbeddedEngine final : public OracleEngine {
public:
    const char *name() const override { return "embedded"; }
    QueryResult run(const QString &oracleSql, const QVariantMap &parameters = {}) override { return m_db.run(oracleSql, parameters); }
    sqlite::testing::OracleTestDatabase &database() { return m_db; }

private:
    sqlite::testing::OracleTestDatabase m_db;
};

class ServerEngine final : public OracleEngine {
public:
    const char *name() const override { return "server"; }
    QueryResult run(const QString &oracleSql, const QVariantMap &parameters = {}) override { return m_db.run(oracleSql, parameters); }
    postgres::testing::ServerOracleDatabase &database() { return m_db; }

private:
    postgres::testing::ServerOracleDatabase m_db;
};

// Both engines, each with the statements given already run.
std::vector<std::unique_ptr<OracleEngine>> bothEngines(const QStringList &setup = {});

} // namespace nexor::db::testing
