// Several clerks on one server at once, each a process of his own: the host's command line, or
// a clerk at the occurrence register (tests/support/clerk) logged in as his own login holding
// the application role.

#include "host/command_line.h"
#include "host_fixture.h"
#include "support/clerk/clerk_process.h"
#include "support/test_server.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <QUrlQuery>
#include <QUrl>
#include <memory>
#include <vector>

namespace {

const std::string kOk = "ok\t";

// The clerk's answer to a command, as text a failed check prints.
std::string say(ClerkProcess &clerk, const QStringList &command) { return clerk.run(command).toStdString(); }

class ClerksOnOneServer : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("NEXOR_ROLE_PASSWORD", "SENHADETESTE123");
        environment.set("NEXOR_PATCH_MODULE", NEXOR_PATCH_LIBRARY);
        environment.set("QT_QPA_PLATFORM", "offscreen");
        try {
            server = std::make_unique<ServerTestDatabase>();
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
        const CommandOutcome made = runHostCommand({QStringLiteral("init-db"), server->uri(), QStringLiteral("--demo")});
        ASSERT_EQ(made.exitCode, nexor::host::kSuccess) << made.err.toStdString();
    }

    // A clerk of the ERP who may insert, update and delete occurrences, with his own login.
    QString newClerk() {
        const int number = int(clerks.size()) + 1;
        const QString login = server->createRole(QStringLiteral("clerk%1").arg(number), "LOGIN NOINHERIT");
        server->exec(QStringLiteral("GRANT nexor_user TO %1").arg(login).toUtf8().constData());
        const QString user = login.toUpper();
        sql({QStringLiteral("INSERT INTO sys.user$ (user#, name, type#) VALUES (%1, '%2', 1)").arg(600 + number).arg(user),
             QStringLiteral("INSERT INTO sys.sysauth$ (grantee#, privilege#) VALUES (%1, 100)").arg(600 + number),
             QStringLiteral("INSERT INTO nexor.permissao_usuario (usuario, no_insert, no_update, no_delete) VALUES ('%1', 0, 0, 0)").arg(user)});
        clerks.push_back(user);
        return user;
    }

    // The bank's return file of the demo's custody batch 1 (account 1, 12 cheques).
    QString returnFileOfBatch1() {
        const QString file = folder.filePath(QStringLiteral("retorno.txt"));
        const CommandOutcome written = runHostCommand({QStringLiteral("demo-retorno"), QStringLiteral("--db"), server->uri(),
                                                       QStringLiteral("--batch"), QStringLiteral("1"), QStringLiteral("--out"), file});
        EXPECT_EQ(written.exitCode, nexor::host::kSuccess) << written.err.toStdString();
        return file;
    }

    // The URI with a lock wait of one second.
    QString withShortLockWait() const {
        QUrl uri(server->uri());
        QUrlQuery query(uri);
        query.addQueryItem(QStringLiteral("options"), QStringLiteral("-c lock_timeout=1s"));
        uri.setQuery(query);
        return uri.toString(QUrl::FullyEncoded);
    }

    // The clerk's register, ready for commands.
    std::unique_ptr<ClerkProcess> registerOf(const QString &user, const QString &uri = QString()) {
        auto clerk = std::make_unique<ClerkProcess>(uri.isEmpty() ? server->uri() : uri, user);
        EXPECT_EQ(clerk->answer().toStdString(), "ok\tready");
        return clerk;
    }

    QString sql(const QStringList &statements) {
        const CommandOutcome outcome = runHostCommand(QStringList{QStringLiteral("sql"), QStringLiteral("--db"), server->uri()} + statements);
        EXPECT_EQ(outcome.exitCode, nexor::host::kSuccess) << outcome.err.toStdString();
        return outcome.out;
    }

    std::string descriptionOf(int id) {
        return sql({QStringLiteral("SELECT descricao FROM nexor_fin.ocorrencia_pagar WHERE id_ocorrencia_pagar = %1").arg(id)})
            .section(u'\n', 1, 1)
            .toStdString();
    }

    ScopedEnvironment environment;
    QTemporaryDir folder;
    std::unique_ptr<ServerTestDatabase> server;
    QStringList clerks;
};

// What the register shows of one occurrence: its description.
std::string shownDescription(const std::string &rows, int id) {
    for (const QString &row : QString::fromStdString(rows).mid(qsizetype(kOk.size())).split(u';'))
        if (row.section(u'=', 0, 0).toInt() == id) return row.section(u'=', 1).toStdString();
    return "(not shown)";
}

// A row one clerk saved shows in another's register when he reads it again; what a clerk has
// typed and not saved, nobody else sees.
TEST_F(ClerksOnOneServer, ACommittedRowShowsAtTheOthersNextRefresh) {
    const auto first = registerOf(newClerk());
    const auto second = registerOf(newClerk());
    EXPECT_EQ(say(*first, {QStringLiteral("type"), QStringLiteral("3"), QStringLiteral("Prorrogação pedida pelo fornecedor")}), kOk);
    EXPECT_EQ(say(*second, {QStringLiteral("refresh")}), kOk);
    EXPECT_EQ(shownDescription(say(*second, {QStringLiteral("rows")}), 3), "Prorrogação de vencimento");
    EXPECT_EQ(descriptionOf(3), "Prorrogação de vencimento");

    // Nor what a clerk's session has changed and not committed; reading it waits for nothing.
    EXPECT_EQ(say(*first, {QStringLiteral("cancel")}), kOk);
    EXPECT_EQ(say(*first, {QStringLiteral("hold"), QStringLiteral("3"), QStringLiteral("Alterada e não confirmada")}), kOk);
    EXPECT_EQ(say(*second, {QStringLiteral("refresh")}), kOk);
    EXPECT_EQ(shownDescription(say(*second, {QStringLiteral("rows")}), 3), "Prorrogação de vencimento");
    EXPECT_EQ(say(*first, {QStringLiteral("release")}), kOk);

    EXPECT_EQ(say(*first, {QStringLiteral("type"), QStringLiteral("3"), QStringLiteral("Prorrogação pedida pelo fornecedor")}), kOk);
    EXPECT_EQ(say(*first, {QStringLiteral("save")}), kOk);
    const std::string added = say(*first, {QStringLiteral("new"), QStringLiteral("Lançada pelo primeiro")});
    ASSERT_EQ(added.rfind(kOk, 0), 0u) << added;
    EXPECT_EQ(say(*second, {QStringLiteral("refresh")}), kOk);
    const std::string rows = say(*second, {QStringLiteral("rows")});
    EXPECT_EQ(shownDescription(rows, 3), "Prorrogação pedida pelo fornecedor");
    EXPECT_EQ(shownDescription(rows, std::stoi(added.substr(kOk.size()))), "Lançada pelo primeiro");
}

// Eight clerks press New and save at the same moment: each row gets an id of its own from the
// sequence and is stored once.
TEST_F(ClerksOnOneServer, EightClerksAddingAtOnceStoreEveryRowOnce) {
    std::vector<std::unique_ptr<ClerkProcess>> registers;
    for (int i = 0; i < 8; ++i) registers.push_back(registerOf(newClerk()));
    for (size_t i = 0; i < registers.size(); ++i)
        registers[i]->send({QStringLiteral("new"), QStringLiteral("Nova do escriturário %1").arg(i + 1)});
    QSet<int> ids;
    for (auto &clerk : registers) {
        const std::string answer = clerk->answer().toStdString();
        ASSERT_EQ(answer.rfind(kOk, 0), 0u) << answer;
        ids.insert(std::stoi(answer.substr(kOk.size())));
    }
    EXPECT_EQ(ids.size(), 8) << "distinct ids";
    EXPECT_EQ(sql({QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT descricao) FROM nexor_fin.ocorrencia_pagar "
                                  "WHERE descricao LIKE 'Nova do escriturário %'")}),
              QStringLiteral("COUNT(*)\tCOUNT(DISTINCTDESCRICAO)\n8\t8\n"));
    for (int id : ids) EXPECT_EQ(descriptionOf(id).rfind("Nova do escriturário ", 0), 0u) << id;
}

// Two clerks editing the same occurrence: the register's update goes by the key, so the last
// save wins, and neither waits for the other.
TEST_F(ClerksOnOneServer, TheLastOfTwoSavesOfOneOccurrenceWins) {
    const auto first = registerOf(newClerk());
    const auto second = registerOf(newClerk());
    EXPECT_EQ(say(*first, {QStringLiteral("type"), QStringLiteral("5"), QStringLiteral("Juros do primeiro")}), kOk);
    EXPECT_EQ(say(*second, {QStringLiteral("type"), QStringLiteral("5"), QStringLiteral("Juros do segundo")}), kOk);
    EXPECT_EQ(say(*first, {QStringLiteral("save")}), kOk);
    EXPECT_EQ(say(*second, {QStringLiteral("save")}), kOk);
    EXPECT_EQ(descriptionOf(5), "Juros do segundo");
    EXPECT_EQ(say(*first, {QStringLiteral("refresh")}), kOk);
    EXPECT_EQ(shownDescription(say(*first, {QStringLiteral("rows")}), 5), "Juros do segundo");
}

// A save that meets a row another session keeps locked waits no longer than the lock wait
// (here the URI's one second), fails with the module's explanation, and the clerk's next save
// works on the same session.
TEST_F(ClerksOnOneServer, ASaveThatMeetsALockFailsAfterTheLockWaitAndTheSessionGoesOn) {
    const auto holder = registerOf(newClerk());
    const auto waiting = registerOf(newClerk(), withShortLockWait());
    EXPECT_EQ(say(*holder, {QStringLiteral("hold"), QStringLiteral("4")}), kOk);
    const std::string refused = say(*waiting, {QStringLiteral("edit"), QStringLiteral("4"), QStringLiteral("Desconto do segundo")});
    EXPECT_EQ(refused.rfind("error\t", 0), 0u) << refused;
    EXPECT_EQ(say(*waiting, {QStringLiteral("cancel")}), kOk) << "the detail window kept what was typed";
    EXPECT_EQ(say(*waiting, {QStringLiteral("edit"), QStringLiteral("6"), QStringLiteral("Observação do segundo")}), kOk);
    EXPECT_EQ(descriptionOf(6), "Observação do segundo");
    EXPECT_EQ(say(*holder, {QStringLiteral("release")}), kOk);
    EXPECT_EQ(say(*waiting, {QStringLiteral("edit"), QStringLiteral("4"), QStringLiteral("Desconto do segundo")}), kOk);
    EXPECT_EQ(descriptionOf(4), "Desconto do segundo");
}

// An import whose items meet a custody item another session keeps locked fails after the lock
// wait with nothing stored; once the lock is gone the same clerk imports the same file.
TEST_F(ClerksOnOneServer, AnImportThatMeetsALockFailsWholeAndTheSessionGoesOn) {
    const QString file = returnFileOfBatch1();
    const auto clerk = registerOf(newClerk(), withShortLockWait());
    pg_conn *locker = server->connect();
    PQclear(PQexec(locker, "BEGIN"));
    PGresult *locked = PQexec(locker, R"(SELECT 1 FROM "NEXOR_FIN"."CUSTODIA_CHEQUE_ITEM" WHERE "ID_CUSTODIA_CHEQUE_ITEM" =
                                           (SELECT max("ID_CUSTODIA_CHEQUE_ITEM") FROM "NEXOR_FIN"."CUSTODIA_CHEQUE_ITEM"
                                             WHERE "ID_CUSTODIA_CHEQUE" = 1) FOR UPDATE)");
    EXPECT_EQ(PQntuples(locked), 1);
    PQclear(locked);
    const std::string refused = say(*clerk, {QStringLiteral("import"), QStringLiteral("1"), file});
    EXPECT_EQ(refused.rfind("error\t", 0), 0u) << refused;
    EXPECT_EQ(sql({QStringLiteral("SELECT COUNT(*) FROM nexor_fin.custodia_cheque_retorno")}), QStringLiteral("COUNT(*)\n0\n"));
    EXPECT_EQ(sql({QStringLiteral("SELECT COUNT(*) FROM nexor_fin.custodia_cheque_retorno_item")}), QStringLiteral("COUNT(*)\n0\n"));
    PQclear(PQexec(locker, "ROLLBACK"));
    PQfinish(locker);
    EXPECT_EQ(say(*clerk, {QStringLiteral("import"), QStringLiteral("1"), file}), "ok\t12");
    EXPECT_EQ(say(*clerk, {QStringLiteral("edit"), QStringLiteral("6"), QStringLiteral("Depois da importação")}), kOk);
}

// The same return file imported by two clerks at the same moment: one import is stored, the
// other waits for it and is refused with the module's message, whichever comes first.
TEST_F(ClerksOnOneServer, TwoImportsOfTheSameReturnFileStoreOne) {
    const QString file = returnFileOfBatch1();
    const QStringList import{QStringLiteral("retorno"), QStringLiteral("--db"), server->uri(), QStringLiteral("--account"), QStringLiteral("1"),
                             QStringLiteral("--file"), file, QStringLiteral("--user"), QStringLiteral("OPERADOR")};
    for (int pair = 1; pair <= 20; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        QProcess clerks[2];
        for (QProcess &clerk : clerks) clerk.start(QStringLiteral(NEXOR_HOST_EXECUTABLE), import);
        int stored = 0;
        int refused = 0;
        for (QProcess &clerk : clerks) {
            ASSERT_TRUE(clerk.waitForFinished(120000)) << "an import never ended";
            const QString err = QString::fromUtf8(clerk.readAllStandardError());
            if (clerk.exitCode() == nexor::host::kSuccess) {
                ++stored;
            } else {
                ++refused;
                EXPECT_TRUE(err.contains(QStringLiteral("Não foi possível importar os dados do arquivo selecionado! "
                                                        "Existem registros que já foram importados anteriormente")))
                    << err.toStdString();
            }
        }
        EXPECT_EQ(stored, 1);
        EXPECT_EQ(refused, 1);
        EXPECT_EQ(sql({QStringLiteral("SELECT COUNT(*) FROM nexor_fin.custodia_cheque_retorno")}), QStringLiteral("COUNT(*)\n1\n"));
        EXPECT_EQ(sql({QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT id_custodia_cheque_item) FROM nexor_fin.custodia_cheque_retorno_item")}),
                  QStringLiteral("COUNT(*)-COUNT(DISTINCTID_CUSTODIA_CHEQUE_ITEM)\n0\n"));
        sql({QStringLiteral("BEGIN DELETE nexor_fin.custodia_cheque_retorno_item; DELETE nexor_fin.custodia_cheque_retorno; END;")});
    }
}

} // namespace
