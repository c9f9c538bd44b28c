// The payables-occurrence register from the host's menu, with the module the build makes: it
// works on the host's own session, so each side sees what the other wrote.

#include "host_menu_fixture.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

class OccurrenceMenuTest : public HostMenuFixture {
protected:
    OccurrenceMenuTest() : HostMenuFixture(nexor::host::addOccurrenceFeatures) {}

    QAction *feature(const char *name) { return mainWindow->findChild<QAction *>(QLatin1String(name)); }
    qint64 occurrences() {
        auto count = host->session().query(QStringLiteral("SELECT COUNT(*) FROM nexor_fin.ocorrencia_pagar"));
        count->open();
        return count->field(0).asInteger();
    }
};

TEST_F(OccurrenceMenuTest, TheRegisterWorksOnTheHostsSession) {
    auto *finance = mainWindow->findChild<QMenu *>(QStringLiteral("MenuFinanceiro"));
    ASSERT_TRUE(finance);
    QStringList captions;
    for (const QAction *action : finance->actions()) captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Ocorrências &Pagar"), QStringLiteral("Ocorrências Pagar (&não modal)")}));

    host->session()
        .query(QStringLiteral("INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento) "
                              "VALUES (50, 'Lançada pelo host', 0)"))
        ->execSql();
    feature("ActionOcorrenciasPagarNaoModal")->trigger();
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
    EXPECT_TRUE(mainWindow->findChild<QAction *>(QStringLiteral("ActionOcorrenciasPagar"))->isEnabled());
}

} // namespace
