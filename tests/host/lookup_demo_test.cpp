// The module's column-search lookup from the host's demonstration menu, with the module the
// build makes: reached by name, it searches the host's histories and gives the code picked.

#include "host_menu_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

class LookupDemoTest : public HostMenuFixture {
protected:
    LookupDemoTest() : HostMenuFixture(nexor::host::addLookupDemoFeatures) {}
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
