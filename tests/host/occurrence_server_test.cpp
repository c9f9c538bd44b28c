// The payables-occurrence register from the host's menu on an ERP database of a server, with
// the module the build makes: the same register as on the file, on the host's own session.

#include "core/ui/application.h"
#include "core/ui/scripted_dialogs.h"
#include "erp/erp_database.h"
#include "host/host_session.h"
#include "host/main_window.h"
#include "register_round_trip.h"
#include "support/erp_fixture.h"
#include "support/scoped_environment.h"
#include "support/test_server.h"

#include <QAction>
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


    ScopedEnvironment environment;
    std::unique_ptr<ServerTestDatabase> server;
    nexor::ui::ScriptedDialogs dialogs;
    nexor::ui::ScopedDialogs installed{dialogs};
    nexor::ui::Application application;
    std::unique_ptr<nexor::host::HostSession> host;
    std::unique_ptr<nexor::host::HostMainWindow> mainWindow;
};

TEST_F(OccurrenceOnServerTest, TheRegisterWorksOnTheHostsSession) {
    expectRegisterSharesTheHostsSession(*host, *mainWindow, dialogs);
}

} // namespace
