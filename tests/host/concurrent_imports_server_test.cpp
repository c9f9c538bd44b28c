// Clerks at once on one server, each a process of the host's command line of his own.

#include "host/command_line.h"
#include "host_fixture.h"
#include "support/test_server.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace {

// Each test gets a server database of its own, filled with the demo data by the host's init-db
// command; the variables are set before any host command runs.
class ConcurrentClerks : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("NEXOR_ROLE_PASSWORD", "SENHADETESTE123");
        environment.set("NEXOR_PATCH_MODULE", NEXOR_PATCH_LIBRARY);
        environment.set("QT_QPA_PLATFORM", "offscreen");
        try {
            server = std::make_unique<ServerTestDatabase>();
        } catch (const std::exception &e) {
            // FAIL() returns from SetUp, so when the database cannot be made, init-db is never run
            // on a null server.
            FAIL() << e.what();
        }
        const CommandOutcome made = runHostCommand({QStringLiteral("init-db"), server->uri(), QStringLiteral("--demo")});
        ASSERT_EQ(made.exitCode, nexor::host::kSuccess) << made.err.toStdString();
    }

    // Each call runs the host's sql command, which prints a header line and then tab-separated
    // rows, as in "COUNT(*)\n1\n"; a failing statement fails the test.
    QString sql(const QString &statement) {
        const CommandOutcome outcome = runHostCommand({QStringLiteral("sql"), QStringLiteral("--db"), server->uri(), statement});
        EXPECT_EQ(outcome.exitCode, nexor::host::kSuccess) << outcome.err.toStdString();
        return outcome.out;
    }

    ScopedEnvironment environment;
    std::unique_ptr<ServerTestDatabase> server;
};

// The same return file imported by two clerks at the same moment: one import is stored, the
// other waits for it and is refused with the module's message, whichever comes first.
TEST_F(ConcurrentClerks, TwoImportsOfTheSameReturnFileStoreOne) {
    // QTemporaryDir removes the folder and the return file when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("retorno.txt"));
    ASSERT_EQ(runHostCommand({QStringLiteral("demo-retorno"), QStringLiteral("--db"), server->uri(), QStringLiteral("--batch"),
                              QStringLiteral("1"), QStringLiteral("--out"), file})
                  .exitCode,
              nexor::host::kSuccess);
    const QStringList import{QStringLiteral("retorno"), QStringLiteral("--db"), server->uri(), QStringLiteral("--account"), QStringLiteral("1"),
                             QStringLiteral("--file"), file, QStringLiteral("--user"), QStringLiteral("OPERADOR")};
    // Repeating the race twenty times gives both orders of arrival a chance to occur.
    for (int pair = 1; pair <= 20; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        QProcess clerks[2];
        // Both processes start before either is waited on, so the two imports overlap.
        for (QProcess &clerk : clerks) clerk.start(QStringLiteral(NEXOR_HOST_EXECUTABLE), import);
        int stored = 0;
        int refused = 0;
        for (QProcess &clerk : clerks) {
            // ASSERT ends the test when a process runs past two minutes, rather than reading its
            // output while it is still running.
            ASSERT_TRUE(clerk.waitForFinished(120000)) << "an import never ended";
            const QString err = QString::fromUtf8(clerk.readAllStandardError());
            // Any exit code other than success counts as a refusal, and every refusal must carry
            // the duplicate-import message.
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
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM nexor_fin.custodia_cheque_retorno")), QStringLiteral("COUNT(*)\n1\n"));
        // The difference is zero only when no custody item appears twice among the stored return
        // items.
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT id_custodia_cheque_item) FROM nexor_fin.custodia_cheque_retorno_item")),
                  QStringLiteral("COUNT(*)-COUNT(DISTINCTID_CUSTODIA_CHEQUE_ITEM)\n0\n"));
        // Deleting the items before their returns empties both tables again, so each pair starts
        // from the same state as the first.
        sql(QStringLiteral("BEGIN DELETE nexor_fin.custodia_cheque_retorno_item; DELETE nexor_fin.custodia_cheque_retorno; END;"));
    }
}

} // namespace
