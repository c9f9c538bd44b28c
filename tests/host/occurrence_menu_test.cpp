// The payables-occurrence register from the host's menu, with the module the build makes: it
// works on the host's own session, so each side sees what the other wrote.

#include "host_menu_fixture.h"
#include "register_round_trip.h"

#include <QAction>
#include <QMenu>
#include <memory>

namespace {

class OccurrenceMenuTest : public HostMenuFixture {
protected:
    OccurrenceMenuTest() : HostMenuFixture(nexor::host::addOccurrenceFeatures) {}
};

TEST_F(OccurrenceMenuTest, TheRegisterWorksOnTheHostsSession) {
    auto *finance = mainWindow->findChild<QMenu *>(QStringLiteral("MenuFinanceiro"));
    ASSERT_TRUE(finance);
    QStringList captions;
    for (const QAction *action : finance->actions()) captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Ocorrências &Pagar"), QStringLiteral("Ocorrências Pagar (&não modal)")}));

    expectRegisterSharesTheHostsSession(*host, *mainWindow, dialogs);
    EXPECT_TRUE(mainWindow->findChild<QAction *>(QStringLiteral("ActionOcorrenciasPagar"))->isEnabled());
}

} // namespace
