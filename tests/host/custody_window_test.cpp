/*
 * Drives the custody windows through Qt Test against a started host session: the remittance
 * window, the return list, its import detail, the items window and the main menu that opens them.
 * The fixture replaces message boxes with a script and replaces the file chooser with a lambda
 * that hands out names from chosenFiles and records each choice's kind, start folder and filter.
 * Modal windows are worked from zero-delay timers, which fire inside the nested event loop of the
 * window just opened. Results are checked on grids, on committed row counts and on the recorded
 * boxes.
 */
#include "custody_fixture.h"

#include "core/ui/application.h"
#include "core/ui/db_grid.h"
#include "core/ui/query_table_model.h"
#include "core/ui/scripted_dialogs.h"
#include "host/demo_return_file.h"
#include "host/custody_window_parts.h"
#include "host/main_window.h"
#include "host/host_session.h"
#include "host/custody_remittance_window.h"
#include "host/custody_return_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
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
    // The host session starts after the fixture's setup, because it opens the fixture's database.
    void SetUp() override {
        CustodyFixture::SetUp();
        host = std::make_unique<HostSession>(database, QStringLiteral("NEXOR"), 1);
        host->start();
    }
    void TearDown() override {
        // The host session is destroyed before the fixture's own teardown runs.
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
    // Declared after dialogs, so it is built after dialogs and destroyed before it.
    nexor::ui::ScopedDialogs installedDialogs{dialogs};
    QStringList chosenFiles;
    QList<FileChoice> choices;
    QStringList starts;
    QStringList filters;
    // When chosenFiles runs out, the chooser returns an empty name.
    nexor::host::ScopedFileChooser installedChooser{[this](QWidget *, FileChoice choice, const QString &, const QString &start,
                                                           const QString &filter) {
        choices << choice;
        starts << start;
        filters << filter;
        return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
    }};
    nexor::ui::Application application;
    std::unique_ptr<HostSession> host;
};

// The batch picked in the grid is written to the file chosen; a name the module refuses gets
// its message alone and no file.
TEST_F(CustodyWindowTest, RemittanceWritesThePickedBatch) {
    // REMESSA3.TXT has 12 characters; REMESSA_DE_CUSTODIA.TXT has 23, which is over the 21
    // allowed, so it is refused.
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
    // Row kBatch - 1 is taken as batch kBatch; the next check confirms it through the current
    // record.
    window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(kBatch - 1, 0));
    EXPECT_EQ(window.Q_MainTable().fieldByName(QStringLiteral("ID_CUSTODIA_CHEQUE")).asInteger(), kBatch);
    EXPECT_EQ(cell(window.DBGrid1, kBatch - 1, 1), QStringLiteral("3391 / 0118432-0 - Bradesco - custódia de cheques"));
    EXPECT_EQ(cell(window.DBGrid1, kBatch - 1, 4), QString::number(kBatchCheques));

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        dialogs.clear();
        const QString path = file(c.name);
        // Each click on B_Arquivo takes one name from the list.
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
    // Each click asked the chooser for a file to save.
    EXPECT_EQ(choices, (QList<FileChoice>{FileChoice::Save, FileChoice::Save}));
}

// On another account the return file is refused with the module's message and nothing is
// committed; on the batch's account it is committed and its items shown.
TEST_F(CustodyWindowTest, ReturnDetailCommitsOnlyAcceptedFiles) {
    const struct {
        int account;
        int items;
        // nullptr means that no box may be shown at all.
        const char *box;  // a phrase of the only box shown, when one is
    } cases[] = {
        {kOtherAccount, 0, "pertence a outra Agência"},
        {kBatchAccount, kBatchCheques, nullptr},
    };
    writeReturnFile(QStringLiteral("RET3.TXT"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.account);
        dialogs.clear();
        // A new detail window for each case, so the first case leaves no state behind for the
        // second.
        nexor::host::TF_RetornoCustodiaChequeDetalhe detail(application, host->session(), host->module());
        QSignalSpy imported(&detail, &nexor::host::TF_RetornoCustodiaChequeDetalhe::imported);
        detail.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&detail));
        chooseAccount(detail, c.account);
        chosenFiles = {file(QStringLiteral("RET3.TXT"))};
        click(detail.B_Arquivo);
        click(detail.B_ProcessarRetorno);

        // A refused file leaves no return header and no items committed.
        EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(1) FROM nexor_fin.custodia_cheque_retorno")), c.items ? 1 : 0);
        EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(1) FROM nexor_fin.custodia_cheque_retorno_item")), c.items);
        EXPECT_EQ(detail.DBGrid1->queryModel()->rowCount(), c.items);
        // The imported signal fires once, and only when the import is accepted.
        EXPECT_EQ(imported.count(), c.items ? 1 : 0);
        // Whether the import is accepted or refused, no cached item update is left pending.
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
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Enviar Arquivo Cheques em Custódia"),
                                     QStringLiteral("Arquivo de &Retorno de Custódia de Cheque")}));

    QStringList titles;
    QString listed;
    // Records the title of the modal window that is open, then closes it, so that the blocking
    // trigger returns.
    const auto closeModal = [&] {
        QWidget *modal = QApplication::activeModalWidget();
        titles << modal->windowTitle();
        modal->close();
    };
    // The timer fires inside the remittance window's modal loop, once the trigger has opened it.
    QTimer::singleShot(0, closeModal);
    finance->actions().front()->trigger();

    chosenFiles = {file(QStringLiteral("RET3.TXT"))};
    // Runs inside the list's modal loop; it schedules the next step before clicking B_Importar,
    // which blocks in the detail's own loop.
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
            // Taken after the import, while the list is still open, to show that the list
            // refreshed: column 2 holds the file and column 4 the item count.
            listed = cell(list->DBGrid1, 0, 2) + u' ' + cell(list->DBGrid1, 0, 4);
            detail->close();
            list->close();
        });
        click(list->B_Importar);
    });
    // The last action is the return list.
    finance->actions().back()->trigger();

    EXPECT_EQ(titles, (QStringList{QStringLiteral("Enviar Arquivo Cheques em Custódia"), QStringLiteral("Arquivo de Retorno de Custódia de Cheque"),
                                   QStringLiteral("Processar Arquivo Retorno Inclusão Cheques em Custódia")}));
    EXPECT_EQ(listed, file(QStringLiteral("RET3.TXT")) + u' ' + QString::number(kBatchCheques));
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// The detail offers the accounts of the custody service, none picked when there are several;
// its labels lead to their fields; the remittance's file field writes on Enter; each file
// choice starts in the folder of the last one and offers the file kind's patterns.
TEST_F(CustodyWindowTest, WindowsAreWorkedFromTheKeyboardAndRememberTheFolder) {
    nexor::host::TF_RetornoCustodiaChequeDetalhe detail(application, host->session(), host->module());
    QList<int> accounts;
    for (int i = 0; i < detail.CB_ContaCorrente->count(); ++i) {
        accounts << detail.CB_ContaCorrente->itemData(i).toInt();
        EXPECT_TRUE(detail.CB_ContaCorrente->itemText(i).startsWith(QStringLiteral("237 - "))) << i;
    }
    EXPECT_EQ(accounts, (QList<int>{kOtherAccount, kBatchAccount})) << "the accounts with custody codes";
    // With two accounts offered, none is picked; -1 is the combo's index for no selection.
    EXPECT_EQ(detail.CB_ContaCorrente->currentIndex(), -1);
    QHash<QString, QWidget *> buddies;
    // Maps each label's text to its buddy widget, to check that each & shortcut leads to its
    // field.
    for (const QLabel *label : detail.findChildren<QLabel *>()) buddies.insert(label->text(), label->buddy());
    EXPECT_EQ(buddies.value(QStringLiteral("&Arquivo:")), detail.E_Arquivo);
    EXPECT_EQ(buddies.value(QStringLiteral("&Conta Corrente:")), detail.CB_ContaCorrente);
    ASSERT_TRUE(detail.B_Sair);
    EXPECT_EQ(detail.B_Sair->text(), QStringLiteral("&Sair"));

    nexor::host::TF_RemessaCustodiaCheque remittance(application, host->session(), host->module());
    remittance.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&remittance));
    remittance.DBGrid1->setCurrentIndex(remittance.DBGrid1->model()->index(kBatch - 1, 0));
    const QString path = file(QStringLiteral("CUST0003.REM"));
    chosenFiles = {path};
    click(remittance.B_Arquivo);
    // Enter in the file field writes the file without a click on B_Gerar.
    remittance.E_Arquivo->setFocus();
    QTest::keyClick(remittance.E_Arquivo, Qt::Key_Return);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Arquivo gerado: %1").arg(path)});

    // This is the second file choice, made from the detail after the remittance saved
    // CUST0003.REM.
    click(detail.B_Arquivo);
    ASSERT_EQ(starts.size(), 2);
    // The detail's chooser starts in the folder where the remittance saved its file.
    EXPECT_EQ(starts[1], QFileInfo(path).absolutePath());
    ASSERT_EQ(filters.size(), 2);
    // The remittance offered *.REM and the return detail *.RET.
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.REM"))) << filters[0].toStdString();
    EXPECT_TRUE(filters[1].contains(QStringLiteral("*.RET"))) << filters[1].toStdString();
}

// A double click on an imported file in the list shows its items.
TEST_F(CustodyWindowTest, ADoubleClickOnAReturnFileShowsItsItems) {
    writeReturnFile(QStringLiteral("RET3.TXT"));
    {
        // The block scope destroys the detail once the file is imported, before the list opens.
        nexor::host::TF_RetornoCustodiaChequeDetalhe detail(application, host->session(), host->module());
        chooseAccount(detail, kBatchAccount);
        // Setting the name directly bypasses the chooser, so no file choice is recorded.
        detail.E_Arquivo->setText(file(QStringLiteral("RET3.TXT")));
        click(detail.B_ProcessarRetorno);
    }
    nexor::host::TF_RetornoCustodiaCheque list(application, host->session(), host->module());
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_EQ(list.DBGrid1->queryModel()->rowCount(), 1);
    int items = -1;
    QString title;
    // Runs inside the items window's modal loop; B_Sair closes it, so that the double click
    // returns.
    QTimer::singleShot(0, [&] {
        auto *shown = qobject_cast<nexor::host::TF_RetornoCustodiaChequeItens *>(QApplication::activeModalWidget());
        ASSERT_TRUE(shown);
        title = shown->windowTitle();
        items = shown->DBGrid1->queryModel()->rowCount();
        shown->B_Sair->click();
    });
    const QModelIndex first = list.DBGrid1->model()->index(0, 1);
    // A press comes before the double click, on the same cell.
    QTest::mousePress(list.DBGrid1->viewport(), Qt::LeftButton, {}, list.DBGrid1->visualRect(first).center());
    QTest::mouseDClick(list.DBGrid1->viewport(), Qt::LeftButton, {}, list.DBGrid1->visualRect(first).center());
    // The items window showed every cheque of the imported batch.
    EXPECT_EQ(items, kBatchCheques);
    EXPECT_TRUE(title.startsWith(QStringLiteral("Itens do Arquivo de Retorno"))) << title.toStdString();
    EXPECT_EQ(dialogs.texts(), QStringList());
}

} // namespace
