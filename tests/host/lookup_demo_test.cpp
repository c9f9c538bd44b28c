// The module's column-search lookup from the host's demonstration menu, with the module the
// build makes: reached by name, it searches the host's histories and gives the code picked.

#include "custody_fixture.h"

#include "core/ui/application.h"
#include "core/ui/scripted_dialogs.h"
#include "host/host_session.h"
#include "host/main_window.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

class LookupDemoTest : public CustodyFixture {
protected:
    void SetUp() override {
        CustodyFixture::SetUp();
        host = std::make_unique<nexor::host::HostSession>(database, QStringLiteral("NEXOR"), 1);
        host->start();
        mainWindow = std::make_unique<nexor::host::HostMainWindow>(application, host->session());
        nexor::host::addLookupDemoFeatures(*mainWindow, *host);
    }
    void TearDown() override {
        mainWindow.reset();
        host.reset();
        CustodyFixture::TearDown();
    }

    nexor::ui::ScriptedDialogs dialogs;
    nexor::ui::ScopedDialogs installed{dialogs};
    nexor::ui::Application application;
    std::unique_ptr<nexor::host::HostSession> host;
    std::unique_ptr<nexor::host::HostMainWindow> mainWindow;
};

// A search that finds one row takes it at once.
TEST_F(LookupDemoTest, TheHistoryPickedIsTold) {
    int listedAtFirst = 0;
    QTimer::singleShot(0, [&] {
        QWidget *lookup = QApplication::activeModalWidget();
        ASSERT_TRUE(lookup);
        ASSERT_EQ(lookup->objectName(), QStringLiteral("F_PesquisaGlobal5"));
        listedAtFirst = lookup->findChild<QTableView *>(QStringLiteral("DBGrid1"))->model()->rowCount();
        lookup->findChild<QLineEdit *>(QStringLiteral("Word_Search"))->setText(QStringLiteral("juros"));
        lookup->findChild<QToolButton *>(QStringLiteral("B_Localiza"))->click();
    });
    auto *feature = mainWindow->findChild<QAction *>(QStringLiteral("ActionPesquisaDeHistoricosPorColuna"));
    ASSERT_TRUE(feature);
    feature->trigger();
    EXPECT_EQ(listedAtFirst, 10);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Histórico escolhido: 102")});
}

} // namespace
