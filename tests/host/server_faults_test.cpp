// Faults of the server under a running host: the server restarted while the host is open, and
// the host's session ended by the server in the middle of a return import.
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "erp/erp_session.h"
#include "host/command_line.h"
#include "host/custody_exchange.h"
#include "host/host_session.h"
#include "host_fixture.h"
#include "support/test_server.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

using nexor::Error;

const QString kLost = QStringLiteral("A conexão com o servidor de banco de dados foi perdida");

// A throw-away server of the test's own, which the test restarts without disturbing the other
// server tests on the shared one.
class OwnServer {
public:
    OwnServer() : m_dir(QStringLiteral("/tmp/nexor-pgfaults-%1").arg(getpid())) { run("start"); }
    ~OwnServer() {
        try {
            run("stop");
        } catch (const std::exception &) {
            // The folder is the test's own; a server left behind is stopped by the next start.
        }
    }
    OwnServer(const OwnServer &) = delete;
    OwnServer &operator=(const OwnServer &) = delete;

    void restart() { run("restart"); }
    QString uri(const QString &database) const {
        return QStringLiteral("postgresql:///%1?host=%2&user=postgres").arg(database, m_dir);
    }

private:
    void run(const char *action) const {
        QProcess script;
        script.start(QStringLiteral(NEXOR_TEST_SERVER_SCRIPT), {QString::fromLatin1(action), m_dir});
        if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
            throw std::runtime_error("test server " + std::string(action) + " failed: " + script.readAllStandardError().toStdString());
    }

    QString m_dir;
};

void execute(const QString &uri, const char *sql) {
    PGconn *conn = PQconnectdb(uri.toUtf8().constData());
    PGresult *r = PQexec(conn, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const std::string message = ok ? std::string() : std::string(PQerrorMessage(conn));
    PQclear(r);
    PQfinish(conn);
    if (!ok) throw std::runtime_error(std::string(sql) + ": " + message);
}

QString value(nexor::erp::ErpSession &session, const QString &sql) {
    const auto query = session.query(sql);
    query->open();
    return query->field(0).asString();
}

// A demo ERP on the server at uri, and the bank's return file for custody batch 1 in folder.
QString demoErpWithReturnFile(const QString &uri, const QTemporaryDir &folder) {
    const CommandOutcome made = runHostCommand({QStringLiteral("init-db"), uri, QStringLiteral("--demo")});
    if (made.exitCode != nexor::host::kSuccess) throw std::runtime_error("init-db: " + made.err.toStdString());
    const QString file = folder.filePath(QStringLiteral("retorno.txt"));
    const CommandOutcome written = runHostCommand(
        {QStringLiteral("demo-retorno"), QStringLiteral("--db"), uri, QStringLiteral("--batch"), QStringLiteral("1"), QStringLiteral("--out"), file});
    if (written.exitCode != nexor::host::kSuccess) throw std::runtime_error("demo-retorno: " + written.err.toStdString());
    return file;
}

const QString kReturnsOfFile = QStringLiteral(
    "SELECT COUNT(1) FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO WHERE NOME_ARQUIVO = '%1'");
const QString kItemsOfFile = QStringLiteral(
    "SELECT COUNT(1) FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM I, NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO R"
    " WHERE I.ID_CUSTODIA_CHEQUE_RETORNO = R.ID_CUSTODIA_CHEQUE_RETORNO AND R.NOME_ARQUIVO = '%1'");

class ServerRestart : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("NEXOR_ROLE_PASSWORD", "SENHADETESTE123");
        environment.set("NEXOR_PATCH_MODULE", NEXOR_PATCH_LIBRARY);
        ASSERT_TRUE(folder.isValid());
        try {
            server = std::make_unique<OwnServer>();
            execute(server->uri(QStringLiteral("postgres")), "CREATE DATABASE erp");
            uri = server->uri(QStringLiteral("erp"));
            file = demoErpWithReturnFile(uri, folder);
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
    }

    ScopedEnvironment environment;
    QTemporaryDir folder;
    std::unique_ptr<OwnServer> server;
    QString uri;
    QString file;
};

// The action that meets the restarted server fails with a message that says what happened
// and what comes next; the action after connects again, as the same user with his role and
// company, and the module's import on that session is stored whole.
TEST_F(ServerRestart, TheNextActionFailsClearlyAndTheOneAfterConnectsAgain) {
    nexor::host::HostSession host(uri, QStringLiteral("NEXOR"), 1);
    host.start();
    const QString company = value(host.session(), QStringLiteral("SELECT NEXOR.PKG_NEXOR.GET_EMPRESA FROM DUAL"));
    nexor::host::CustodyReturnDatasets returned(host.session());
    server->restart();

    try {
        nexor::host::CustodyReturnImport(host.session(), host.module()).run(returned, 1, file);
        ADD_FAILURE() << "the import on a restarted server did not fail";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(kLost)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("a próxima operação conecta de novo"))) << e.message().toStdString();
    }

    const nexor::host::CustodyReturnResult imported = nexor::host::CustodyReturnImport(host.session(), host.module()).run(returned, 1, file);
    EXPECT_GT(imported.items, 0);
    EXPECT_EQ(value(host.session(), kReturnsOfFile.arg(file)), QStringLiteral("1"));
    EXPECT_EQ(value(host.session(), kItemsOfFile.arg(file)), QString::number(imported.items));
    EXPECT_EQ(value(host.session(), QStringLiteral("SELECT USER FROM DUAL")), QStringLiteral("NEXOR"));
    EXPECT_EQ(value(host.session(), QStringLiteral("SELECT NEXOR.PKG_NEXOR.GET_EMPRESA FROM DUAL")), company);
}

// A restart in the middle of the caller's transaction: nothing of it is stored, every action
// says so until the caller ends it, and a commit fails rather than report success. Then the
// session connects again and a clerk's role is enabled again.
TEST_F(ServerRestart, ATransactionCutByARestartStoresNothing) {
    nexor::erp::ErpSession session(uri, QStringLiteral("NEXOR"));
    const QString before = value(session, QStringLiteral("SELECT COUNT(1) FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO"));
    const auto insert = session.query(QStringLiteral(
        "INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO (ID_CUSTODIA_CHEQUE_RETORNO, SEQUENCIAL_CONTA_CORRENTE, NOME_ARQUIVO)\n"
        "VALUES (NEXOR_FIN.SQ_CUSTODIA_CHEQUE_RETORNO.NEXTVAL, 1, 'cortado')"));
    {
        nexor::db::Transaction transaction(session.database());
        insert->execSql();
        server->restart();
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                insert->execSql();
                ADD_FAILURE() << "a statement of a transaction cut by a restart did not fail";
            } catch (const Error &e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("durante a transação: nada dela foi gravado"))) << e.message().toStdString();
            }
        }
        EXPECT_THROW(transaction.commit(), Error);
    }
    EXPECT_EQ(value(session, QStringLiteral("SELECT COUNT(1) FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO")), before);
    EXPECT_EQ(value(session, kReturnsOfFile.arg(QStringLiteral("cortado"))), QStringLiteral("0"));

    nexor::erp::ErpSession clerk(uri, QStringLiteral("CONSULTA"));
    ASSERT_TRUE(clerk.enableApplicationRole());
    const QString roles = QStringLiteral("SELECT NVL(NEXOR.PKG_NEXOR.GET_NO_UPDATE, 0) FROM DUAL");
    const QString asEnabled = value(clerk, roles);
    server->restart();
    EXPECT_THROW(value(clerk, roles), Error);
    EXPECT_EQ(value(clerk, roles), asEnabled);
}

// The host's session ended by the server (pg_terminate_backend) while the module's import
// waits to store its items: the host process tells it and ends normally, and nothing of the
// import is stored; the same file imports whole afterwards.
TEST(SessionEnded, AnImportEndedMidwayStoresNothing) {
    ScopedEnvironment environment;
    environment.set("NEXOR_ROLE_PASSWORD", "SENHADETESTE123");
    environment.set("NEXOR_PATCH_MODULE", NEXOR_PATCH_LIBRARY);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<ServerTestDatabase> server;
    QString file;
    try {
        server = std::make_unique<ServerTestDatabase>();
        file = demoErpWithReturnFile(server->uri(), folder);
    } catch (const std::exception &e) {
        FAIL() << e.what();
    }
    // The lock is held in a transaction of admin; watcher, outside any transaction, sees the
    // server's activity as it is now (a transaction keeps what it first read of it).
    const std::unique_ptr<PGconn, decltype(&PQfinish)> adminSession(server->connect(), PQfinish);
    const std::unique_ptr<PGconn, decltype(&PQfinish)> watcherSession(server->connect(), PQfinish);
    PGconn *admin = adminSession.get();
    PGconn *watcher = watcherSession.get();
    auto singleOn = [](PGconn *conn, const QByteArray &sql) {
        PGresult *r = PQexec(conn, sql.constData());
        const QString text = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                                                                                       : QString();
        PQclear(r);
        return text;
    };
    auto single = [&](const QByteArray &sql) { return singleOn(admin, sql); };
    const QString itemsBefore = single("SELECT count(*) FROM \"NEXOR_FIN\".\"CUSTODIA_CHEQUE_RETORNO_ITEM\"");
    // Reading goes on; storing the items waits for this lock.
    single("BEGIN");
    single("LOCK TABLE \"NEXOR_FIN\".\"CUSTODIA_CHEQUE_RETORNO_ITEM\" IN EXCLUSIVE MODE");

    const QStringList import{QStringLiteral("retorno"), QStringLiteral("--db"), server->uri(), QStringLiteral("--account"),
                             QStringLiteral("1"), QStringLiteral("--file"), file};
    QProcess host;
    host.start(QStringLiteral(NEXOR_HOST_EXECUTABLE), import);
    ASSERT_TRUE(host.waitForStarted(30000));
    const QByteArray waiting = "SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND application_name = 'nexor' "
                               "AND wait_event_type = 'Lock'";
    QString pid;
    for (QDeadlineTimer deadline(60000); pid.isEmpty() && !deadline.hasExpired() && host.state() == QProcess::Running;) {
        pid = singleOn(watcher, waiting);
        if (pid.isEmpty()) host.waitForFinished(20);
    }
    ASSERT_FALSE(pid.isEmpty()) << "the import never waited for the lock: " << host.readAllStandardError().toStdString();
    EXPECT_EQ(single("SELECT count(*) FROM \"NEXOR_FIN\".\"CUSTODIA_CHEQUE_RETORNO\" WHERE \"NOME_ARQUIVO\" = '" + file.toUtf8() + "'"),
              QStringLiteral("0"));  // the import's own rows are not committed yet
    EXPECT_EQ(single("SELECT pg_terminate_backend(" + pid.toUtf8() + ")"), QStringLiteral("t"));
    single("ROLLBACK");

    ASSERT_TRUE(host.waitForFinished(60000));
    const QString err = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), nexor::host::kFailure) << err.toStdString();
    EXPECT_TRUE(err.contains(kLost)) << err.toStdString();
    EXPECT_EQ(single("SELECT count(*) FROM \"NEXOR_FIN\".\"CUSTODIA_CHEQUE_RETORNO\" WHERE \"NOME_ARQUIVO\" = '" + file.toUtf8() + "'"),
              QStringLiteral("0"));
    EXPECT_EQ(single("SELECT count(*) FROM \"NEXOR_FIN\".\"CUSTODIA_CHEQUE_RETORNO_ITEM\""), itemsBefore);

    const CommandOutcome again = runHostProcess(QStringLiteral(NEXOR_HOST_EXECUTABLE), import);
    EXPECT_EQ(again.exitCode, nexor::host::kSuccess) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("ITENS="))) << again.out.toStdString();
    EXPECT_NE(single("SELECT count(*) FROM \"NEXOR_FIN\".\"CUSTODIA_CHEQUE_RETORNO_ITEM\""), itemsBefore);
}

} // namespace
