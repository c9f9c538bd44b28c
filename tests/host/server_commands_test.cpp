#include "core/db/postgres/postgres_driver.h"
#include "host/command_line.h"
#include "host_fixture.h"
#include "support/test_server.h"

#include <libpq-fe.h>

#include <QFile>
#include <QTemporaryDir>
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
        PGresult *r = PQexec(conn, "SELECT count(*) FROM pg_namespace WHERE upper(nspname) LIKE 'NEXOR%'");
        EXPECT_STREQ(PQgetvalue(r, 0, 0), "0");
        PQclear(r);
        PQfinish(conn);
    }
}

// The same demo ERP on a file and on a server: the module writes the same remittance file
// byte for byte, the return import matches the same items, and a clerk logs in as his role.
TEST_F(ServerCommands, TheCustodyFilesAreTheSameOnBothEngines) {
    environment.set("NEXOR_PATCH_MODULE", NEXOR_PATCH_LIBRARY);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("demo.db"));
    const QString uri = server->uri();
    for (const QString &database : {file, uri}) {
        const CommandOutcome made = runHostCommand({QStringLiteral("init-db"), database, QStringLiteral("--demo")});
        ASSERT_EQ(made.exitCode, nexor::host::kSuccess) << made.err.toStdString();
    }
    auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QByteArray remittances[2];
    QString items[2];
    int i = 0;
    for (const QString &database : {file, uri}) {
        const QString out = folder.filePath(QStringLiteral("remessa%1.txt").arg(i));
        const CommandOutcome written = runHostCommand({QStringLiteral("remessa"), QStringLiteral("--db"), database, QStringLiteral("--batch"),
                                                       QStringLiteral("1"), QStringLiteral("--out"), out});
        ASSERT_EQ(written.exitCode, nexor::host::kSuccess) << written.err.toStdString();
        remittances[i] = read(out);
        const QString back = folder.filePath(QStringLiteral("retorno%1.txt").arg(i));
        ASSERT_EQ(runHostCommand({QStringLiteral("demo-retorno"), QStringLiteral("--db"), database, QStringLiteral("--batch"), QStringLiteral("1"),
                                  QStringLiteral("--out"), back})
                      .exitCode,
                  nexor::host::kSuccess);
        const CommandOutcome imported = runHostCommand({QStringLiteral("retorno"), QStringLiteral("--db"), database, QStringLiteral("--account"),
                                                        QStringLiteral("1"), QStringLiteral("--file"), back});
        ASSERT_EQ(imported.exitCode, nexor::host::kSuccess) << imported.err.toStdString();
        items[i] = runHostCommand({QStringLiteral("sql"), QStringLiteral("--db"), database,
                                   QStringLiteral("select i.id_custodia_cheque_item, i.id_custodia_cheque_retorno from "
                                                  "nexor_fin.custodia_cheque_retorno_item i order by 1")})
                       .out;
        ++i;
    }
    EXPECT_FALSE(remittances[0].isEmpty());
    EXPECT_EQ(remittances[0], remittances[1]);
    EXPECT_TRUE(items[0].count(u'\n') > 2) << items[0].toStdString();
    EXPECT_EQ(items[0], items[1]);

    const CommandOutcome clerk = runHostCommand({QStringLiteral("sql"), QStringLiteral("--db"), uri, QStringLiteral("--user"),
                                                 QStringLiteral("CONSULTA"), QStringLiteral("--role"),
                                                 QStringLiteral("select user, nvl(nexor.pkg_nexor.get_no_update, 0) nu from dual")});
    ASSERT_EQ(clerk.exitCode, nexor::host::kSuccess) << clerk.err.toStdString();
    EXPECT_EQ(clerk.out, QStringLiteral("USER\tNU\nCONSULTA\t1\n"));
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
