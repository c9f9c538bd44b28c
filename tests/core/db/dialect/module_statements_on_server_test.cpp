#include "server_oracle_database.h"
#include "erp/erp_schema.h"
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

namespace {

// The same statements on the stand-in ERP's own schema, made on the server by its scripts.
TEST(ModuleStatementsOnServer, EveryStatementPreparesOnTheErpsSchema) {
    ServerOracleDatabase server;
    server.runAll(nexor::erp::erpTables() + nexor::erp::erpPackages() + nexor::erp::erpSecurity(QLatin1String(kTestRolePassword)));
    for (const ModuleStatement &statement : moduleStatements(QLatin1String(kTestRolePassword)))
        EXPECT_EQ(server.prepareError(statement.sql), QString()) << statement.use << "\n" << statement.sql.toStdString();
}

} // namespace
