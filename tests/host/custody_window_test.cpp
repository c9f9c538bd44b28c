#include "custody_fixture.h"

#include "core/ui/application.h"
#include "core/ui/db_grid.h"
#include "core/ui/query_table_model.h"
#include "core/ui/scripted_dialogs.h"
#include "host/custody_features.h"
#include "host/demo_return_file.h"
#include "host/file_chooser.h"
#include "host/host_main_window.h"
#include "host/host_session.h"
#include "host/u_remessa_custodia_cheque.h"
#include "host/u_retorno_custodia_cheque.h"
#include "host/u_retorno_custodia_cheque_detalhe.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

using nexor::host::FileChoice;
using nexor::host::HostSession;
using nexor::ui::MessageKind;

// The host's session with the module bound, boxes answered by a script, files chosen by the
// test: each choice gives the next name of chosenFiles and records its kind.
class CustodyWindowTest : public CustodyFixture {
protected:
    void SetUp() override {
        CustodyFixture::SetUp();
        host = std::make_unique<HostSession>(database, QStringLiteral("NEXOR"), 1);
        host->start();
    }
    void TearDown() override {
        host.reset();
        CustodyFixture::TearDown();
    }

    static void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    static QString cell(nexor::ui::DbGrid *grid, int row, int column) { return grid->queryModel()->displayText(row, column); }
    void writeReturnFile(const QString &name) { nexor::host::writeDemoReturnFile(host->session(), kBatch, file(name)); }
    static void chooseAccount(nexor::host::TF_RetornoCustodiaChequeDetalhe &detail, int account) {
        detail.CB_ContaCorrente->setCurrentIndex(detail.CB_ContaCorrente->findData(account));
    }

    nexor::ui::ScriptedDialogs dialogs;
    nexor::ui::ScopedDialogs installedDialogs{dialogs};
    QStringList chosenFiles;
    QList<FileChoice> choices;
    nexor::host::ScopedFileChooser installedChooser{[this](QWidget *, FileChoice choice, const QString &, const QString &) {
        choices << choice;
        return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
    }};
    nexor::ui::Application application;
    std::unique_ptr<HostSession> host;
};

// The batch picked in the grid is written to the file chosen; a name the module refuses gets
// its message alone and no file.
TEST_F(CustodyWindowTest, RemittanceWritesThePickedBatch) {
    const struct {
        QString name;
        bool written;
    } cases[] = {
        {QStringLiteral("REMESSA3.TXT"), true},
        {QStringLiteral("REMESSA_DE_CUSTODIA.TXT"), false},
    };
    nexor::host::TF_RemessaCustodiaCheque window(application, host->session(), host->module());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Enviar Arquivo Cheques em Custódia"));
    ASSERT_EQ(window.DBGrid1->queryModel()->rowCount(), 3);
    window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(kBatch - 1, 0));
    EXPECT_EQ(window.Q_MainTable().fieldByName(QStringLiteral("ID_CUSTODIA_CHEQUE")).asInteger(), kBatch);
    EXPECT_EQ(cell(window.DBGrid1, kBatch - 1, 1), QStringLiteral("3391 / 0118432-0 - Bradesco - custódia de cheques"));
    EXPECT_EQ(cell(window.DBGrid1, kBatch - 1, 4), QString::number(kBatchCheques));

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        dialogs.clear();
        const QString path = file(c.name);
        chosenFiles = {path};
        click(window.B_Arquivo);
        EXPECT_EQ(window.E_Arquivo->text(), path);
        click(window.B_Gerar);
        EXPECT_EQ(QFile::exists(path), c.written);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        if (c.written) {
            EXPECT_EQ(dialogs.shown().front().kind, MessageKind::Information);
            EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("Arquivo gerado: %1").arg(path));
        } else {
            EXPECT_EQ(dialogs.shown().front().kind, MessageKind::Error);
            EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("O nome do arquivo não pode exceder 21 caracteres"));
        }
    }
    EXPECT_EQ(choices, (QList<FileChoice>{FileChoice::Save, FileChoice::Save}));
}

// On another account the return file is refused with the module's message and nothing is
// committed; on the batch's account it is committed and its items shown.
TEST_F(CustodyWindowTest, ReturnDetailCommitsOnlyAcceptedFiles) {
    const struct {
        int account;
        int items;
        const char *box;  // a phrase of the only box shown, when one is
    } cases[] = {
        {kOtherAccount, 0, "pertence a outra Agência"},
        {kBatchAccount, kBatchCheques, nullptr},
    };
    writeReturnFile(QStringLiteral("RET3.TXT"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.account);
        dialogs.clear();
        nexor::host::TF_RetornoCustodiaChequeDetalhe detail(application, host->session(), host->module());
        QSignalSpy imported(&detail, &nexor::host::TF_RetornoCustodiaChequeDetalhe::imported);
        detail.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&detail));
        chooseAccount(detail, c.account);
        chosenFiles = {file(QStringLiteral("RET3.TXT"))};
        click(detail.B_Arquivo);
        click(detail.B_ProcessarRetorno);

        EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(1) FROM nexor_fin.custodia_cheque_retorno")), c.items ? 1 : 0);
        EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(1) FROM nexor_fin.custodia_cheque_retorno_item")), c.items);
        EXPECT_EQ(detail.DBGrid1->queryModel()->rowCount(), c.items);
        EXPECT_EQ(imported.count(), c.items ? 1 : 0);
        EXPECT_FALSE(detail.Q_RetornoCustodia().updatesPending());
        if (c.box) {
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_TRUE(dialogs.shown().front().text.contains(QString::fromUtf8(c.box))) << dialogs.shown().front().text.toStdString();
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList());
            EXPECT_EQ(cell(detail.DBGrid1, 0, 0), batchItems().front());
        }
    }
    EXPECT_EQ(choices, (QList<FileChoice>{FileChoice::Open, FileChoice::Open}));
}

// From the main window's menu to the list, to the detail that imports, and back to the list
// that shows the new file.
TEST_F(CustodyWindowTest, MenuOpensTheWindowsAndTheListShowsTheImport) {
    writeReturnFile(QStringLiteral("RET3.TXT"));
    nexor::host::HostMainWindow mainWindow(application, host->session());
    nexor::host::addCustodyFeatures(mainWindow, application, *host);
    const auto *finance = mainWindow.findChild<QMenu *>(QStringLiteral("MenuFinanceiro"));
    ASSERT_TRUE(finance);
    QStringList captions;
    for (const QAction *action : finance->actions()) captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Enviar Arquivo Cheques em Custódia"),
                                     QStringLiteral("Arquivo de Retorno de Custódia de Cheque")}));

    QStringList titles;
    QString listed;
    const auto closeModal = [&] {
        QWidget *modal = QApplication::activeModalWidget();
        titles << modal->windowTitle();
        modal->close();
    };
    QTimer::singleShot(0, closeModal);
    finance->actions().front()->trigger();

    chosenFiles = {file(QStringLiteral("RET3.TXT"))};
    QTimer::singleShot(0, [&] {
        auto *list = qobject_cast<nexor::host::TF_RetornoCustodiaCheque *>(QApplication::activeModalWidget());
        ASSERT_TRUE(list);
        titles << list->windowTitle();
        QTimer::singleShot(0, [&, list] {
            auto *detail = qobject_cast<nexor::host::TF_RetornoCustodiaChequeDetalhe *>(QApplication::activeModalWidget());
            ASSERT_TRUE(detail);
            titles << detail->windowTitle();
            chooseAccount(*detail, kBatchAccount);
            click(detail->B_Arquivo);
            click(detail->B_ProcessarRetorno);
            listed = cell(list->DBGrid1, 0, 2) + u' ' + cell(list->DBGrid1, 0, 4);
            detail->close();
            list->close();
        });
        click(list->B_Importar);
    });
    finance->actions().back()->trigger();

    EXPECT_EQ(titles, (QStringList{QStringLiteral("Enviar Arquivo Cheques em Custódia"), QStringLiteral("Arquivo de Retorno de Custódia de Cheque"),
                                   QStringLiteral("Processar Arquivo Retorno Inclusão Cheques em Custódia")}));
    EXPECT_EQ(listed, file(QStringLiteral("RET3.TXT")) + u' ' + QString::number(kBatchCheques));
    EXPECT_EQ(dialogs.texts(), QStringList());
}

} // namespace
