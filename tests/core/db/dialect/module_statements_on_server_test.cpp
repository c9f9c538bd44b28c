/*
 * Builds the ERP test schema on the server engine, then translates and prepares each of the
 * module's statements there. Each statement is its own expectation, so every one that fails is
 * reported with its use and SQL text.
 */
#include "server_oracle_database.h"
#include "support/module_statements.h"
#include "../sqlite/oracle_test_schema.h"

#include <gtest/gtest.h>

using namespace nexor::db::postgres::testing;
using namespace nexor::db::sqlite::testing;
using namespace nexor::testing;

namespace {

TEST(ModuleStatementsOnServer, EveryStatementTranslatesAndPrepares) {
    ServerOracleDatabase server;
    server.runAll(erpTestSchema());
    for (const ModuleStatement &statement : moduleStatements(QLatin1String(kTestRolePassword)))
        EXPECT_EQ(server.prepareError(statement.sql), QString()) << statement.use << "\n" << statement.sql.toStdString();
}

} // namespace
