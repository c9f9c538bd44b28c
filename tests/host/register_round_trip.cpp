#include "register_round_trip.h"

#include "core/db/query.h"
#include "core/ui/scripted_dialogs.h"
#include "host/host_session.h"
#include "host/main_window.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

qint64 occurrences(nexor::host::HostSession &host) {
    auto count = host.session().query(QStringLiteral("SELECT COUNT(*) FROM nexor_fin.ocorrencia_pagar"));
    count->open();
    return count->field(0).asInteger();
}

} // namespace

void expectRegisterSharesTheHostsSession(nexor::host::HostSession &host, nexor::host::HostMainWindow &mainWindow,
                                         nexor::ui::ScriptedDialogs &dialogs) {
    host.session()
        .query(QStringLiteral("INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento) "
                              "VALUES (50, 'Lançada pelo host', 0)"))
        ->execSql();
    mainWindow.findChild<QAction *>(QStringLiteral("ActionOcorrenciasPagarNaoModal"))->trigger();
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
    EXPECT_EQ(occurrences(host), 10) << "the host sees the delete";
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
