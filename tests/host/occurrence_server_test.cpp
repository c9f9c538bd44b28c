// The payables-occurrence register from the host's menu on an ERP database of a server, with
// the module the build makes: the same register as on the file, on the host's own session.

#include "core/ui/application.h"
#include "core/ui/scripted_dialogs.h"
#include "erp/erp_database.h"
#include "host/host_session.h"
#include "host/main_window.h"
#include "support/erp_fixture.h"
#include "support/scoped_environment.h"
#include "support/test_server.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QToolButton>
#include <memory>

namespace {

class OccurrenceOnServerTest : public ErpFixture {
protected:
    void SetUp() override {
        useTestDeployment();
        environment.set("NEXOR_PATCH_MODULE", NEXOR_PATCH_LIBRARY);
        try {
            server = std::make_unique<ServerTestDatabase>();
            nexor::erp::createErpDatabase(server->uri(), nexor::erp::DemoData::With);
        } catch (const nexor::Error &e) {
            FAIL() << e.message().toStdString();
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
        host = std::make_unique<nexor::host::HostSession>(server->uri(), QStringLiteral("NEXOR"), 1);
        host->start();
        mainWindow = std::make_unique<nexor::host::HostMainWindow>(application, host->session());
        nexor::host::addOccurrenceFeatures(*mainWindow, *host);
    }
    void TearDown() override {
        mainWindow.reset();
        host.reset();
        server.reset();
        ErpFixture::TearDown();
    }

    qint64 occurrences() {
        auto count = host->session().query(QStringLiteral("SELECT COUNT(*) FROM nexor_fin.ocorrencia_pagar"));
        count->open();
        return count->field(0).asInteger();
    }

    ScopedEnvironment environment;
    std::unique_ptr<ServerTestDatabase> server;
    nexor::ui::ScriptedDialogs dialogs;
    nexor::ui::ScopedDialogs installed{dialogs};
    nexor::ui::Application application;
    std::unique_ptr<nexor::host::HostSession> host;
    std::unique_ptr<nexor::host::HostMainWindow> mainWindow;
};

TEST_F(OccurrenceOnServerTest, TheRegisterWorksOnTheHostsSession) {
    host->session()
        .query(QStringLiteral("INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento) "
                              "VALUES (50, 'Lançada pelo host', 0)"))
        ->execSql();
    mainWindow->findChild<QAction *>(QStringLiteral("ActionOcorrenciasPagarNaoModal"))->trigger();
    QWidget *list = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_OcorrenciaPagar") && w->isVisible()) list = w;
    ASSERT_TRUE(list) << "the non-modal register stays open after the menu returns";
    auto *grid = list->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    const QAbstractItemModel &rows = *grid->model();
    ASSERT_EQ(rows.rowCount(), 11);
    EXPECT_EQ(rows.index(10, 1).data().toString(), QStringLiteral("Lançada pelo host"));

    grid->setCurrentIndex(rows.index(10, 0));
    dialogs.queueAnswer(nexor::ui::Answer::Yes);
    list->findChild<QToolButton *>(QStringLiteral("B_Exclui"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
    EXPECT_EQ(occurrences(), 10) << "the host sees the delete";
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
