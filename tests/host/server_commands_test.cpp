#include "core/db/postgres/postgres_driver.h"
#include "host/command_line.h"
#include "host_fixture.h"
#include "support/test_server.h"

#include <libpq-fe.h>

#include <memory>

namespace {

class ServerCommands : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            server = std::make_unique<ServerTestDatabase>();
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
        environment.set("NEXOR_ROLE_PASSWORD", "SENHADETESTE123");
    }

    std::unique_ptr<ServerTestDatabase> server;
    ScopedEnvironment environment;
};

// A database that already holds the ERP's schemas is refused, as an existing file is, and
// keeps what it holds.
TEST_F(ServerCommands, InitDbRefusesADatabaseWithTheErpsSchemas) {
    server->exec("CREATE SCHEMA nexor_fin");
    server->exec("CREATE TABLE nexor_fin.guardado (n integer)");
    const CommandOutcome outcome = runHostCommand({QStringLiteral("init-db"), server->uri()});
    EXPECT_EQ(outcome.exitCode, nexor::host::kFailure);
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("já tem os esquemas do ERP e não será substituído"))) << outcome.err.toStdString();
    EXPECT_NO_THROW(server->exec("SELECT n FROM nexor_fin.guardado"));
}

// A creation that fails leaves the database as it was: the schemas are made in one
// transaction.
TEST_F(ServerCommands, AFailedInitDbLeavesNothingBehind) {
    const CommandOutcome outcome = runHostCommand({QStringLiteral("init-db"), server->uri(), QStringLiteral("--demo")});
    if (outcome.exitCode == nexor::host::kSuccess) GTEST_SUCCEED() << "the ERP was made on the server";
    else EXPECT_TRUE(outcome.err.contains(QStringLiteral("Não foi possível criar o ERP no servidor"))) << outcome.err.toStdString();
    if (outcome.exitCode != nexor::host::kSuccess) {
        pg_conn *conn = server->connect();
        PGresult *r = PQexec(conn, "SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'nexor%'");
        EXPECT_STREQ(PQgetvalue(r, 0, 0), "0");
        PQclear(r);
        PQfinish(conn);
    }
}

TEST(ServerUris, PasswordsStayOutOfWhatIsShownOrHandedOver) {
    using nexor::db::postgres::withoutPassword;
    const struct {
        const char *uri;
        const char *shown;
    } cases[] = {
        {"postgresql://clerk:s3cr3t@db.example/erp", "postgresql://clerk@db.example/erp"},
        {"postgres://clerk@db.example:5432/erp", "postgres://clerk@db.example:5432/erp"},
        {"postgresql:///erp?host=/tmp/s&password=s3cr3t", "postgresql:///erp?host=/tmp/s"},
        {"postgresql:///erp?password=s3cr3t&host=/tmp/s", "postgresql:///erp?host=/tmp/s"},
        {"postgresql://db.example/erp?user=a@b", "postgresql://db.example/erp?user=a@b"},
    };
    for (const auto &c : cases) EXPECT_EQ(withoutPassword(QString::fromUtf8(c.uri)).toStdString(), c.shown) << c.uri;
}

} // namespace
