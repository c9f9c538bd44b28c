/*
 * Builds three forms for return files. The list form shows each stored return in a read-only grid.
 * Its import button opens the detail form modally and reloads the list each time that form reports
 * an import. A double click opens the items form for the current return. The detail form takes an
 * account and a file, then runs the import with itself as the module's window, so its item grid
 * shows what was imported. The items form shows the stored items of one return, read only.
 */
#include "host/custody_return_window.h"

#include "core/db/data_source.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/text.h"
#include "core/ui/db_grid.h"
#include "core/ui/dialogs.h"
#include "erp/erp_session.h"
#include "host/custody_window_parts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nexor::host {

namespace {

// Used both as a field name of the list and as the parameter name of the item statement.
const QString kReturnId = QStringLiteral("ID_CUSTODIA_CHEQUE_RETORNO");

// Columns of the return list; its first field is the id that the double click opens.
QList<ui::GridColumn> returnColumns() {
    return {
        {.fieldName = kReturnId, .caption = QStringLiteral("Retorno"), .width = 70},
        {.fieldName = QStringLiteral("CONTA"), .caption = QStringLiteral("Conta Corrente"), .width = 280},
        {.fieldName = QStringLiteral("NOME_ARQUIVO"), .caption = QStringLiteral("Arquivo"), .width = 300},
        {.fieldName = QStringLiteral("DATA_PROCESSAMENTO"), .caption = QStringLiteral("Processamento"), .width = 130},
        {.fieldName = QStringLiteral("QTDE_ITENS"), .caption = QStringLiteral("Itens"), .width = 60},
    };
}

// Item columns, shared by the detail form and the items form.
QList<ui::GridColumn> itemColumns() {
    return {
        {.fieldName = QStringLiteral("ID_CUSTODIA_CHEQUE_ITEM"), .caption = QStringLiteral("Item Custódia"), .width = 100},
        {.fieldName = QStringLiteral("CODIGO_BARRA"), .caption = QStringLiteral("CMC-7"), .width = 260},
        {.fieldName = QStringLiteral("VALOR"), .caption = QStringLiteral("Valor"), .width = 110, .displayFormat = QStringLiteral(",0.00")},
        {.fieldName = QStringLiteral("VENCIMENTO"), .caption = QStringLiteral("Vencimento"), .width = 100},
    };
}

// Each grid gets the object name DBGrid1; each form holds only one grid, so the name is unique
// within its form.
ui::DbGrid *gridOn(db::DataSource *source, const QList<ui::GridColumn> &columns, QWidget *parent) {
    auto *grid = new ui::DbGrid(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setDataSource(source);
    grid->setColumns(columns);
    return grid;
}

} // namespace

TF_RetornoCustodiaCheque::TF_RetornoCustodiaCheque(ui::Application &application, erp::ErpSession &session, ModuleLoader &module,
                                                   QWidget *parent)
    : ui::Form(application, parent), m_session(session), m_module(module) {
    setObjectName(QStringLiteral("F_RetornoCustodiaCheque"));
    setWindowTitle(QStringLiteral("Arquivo de Retorno de Custódia de Cheque"));
    resize(900, 480);

    Q_MainTable.setObjectName(QStringLiteral("Q_MainTable"));
    Q_MainTable.setDatabaseName(session.database().databaseName());
    Q_MainTable.setSqlText(custodyReturnListStatement());
    DS_MainTable = new db::DataSource(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->setDataSet(&Q_MainTable);
    DBGrid1 = gridOn(DS_MainTable, returnColumns(), this);
    // Read only: the list is for picking a return, whose items the double click opens.
    DBGrid1->setReadOnly(true);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, guarded([this] { DBGrid1DblClick(); }));

    B_Importar = new QPushButton(QStringLiteral("&Importar Arquivo"), this);
    B_Importar->setObjectName(QStringLiteral("B_Importar"));
    connect(B_Importar, &QPushButton::clicked, this, guarded([this] { B_ImportarClick(); }));

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(B_Importar);
    buttonRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    B_Sair = addExitToolBar(*this, *layout);
    layout->addLayout(buttonRow);
    layout->addWidget(DBGrid1, 1);

    // Loads the list during construction; a database error leaves the constructor as an exception.
    refresh();
}

void TF_RetornoCustodiaCheque::B_ImportarClick() {
    // Lives on the stack: showModal runs until the form closes, and the connection below ends with
    // the form.
    TF_RetornoCustodiaChequeDetalhe detail(application(), m_session, m_module, this);
    // A successful import reloads the list while the detail form is still open, so the new return
    // appears at once.
    connect(&detail, &TF_RetornoCustodiaChequeDetalhe::imported, this, guarded([this] { refresh(); }));
    detail.showModal();
}

void TF_RetornoCustodiaCheque::DBGrid1DblClick() {
    // With no rows there is no current return id to open.
    if (Q_MainTable.isEmpty()) return;
    // The id is taken from the row the list query is on.
    TF_RetornoCustodiaChequeItens items(application(), m_session, Q_MainTable.fieldByName(kReturnId).asInteger(), this);
    items.showModal();
}

void TF_RetornoCustodiaCheque::refresh() {
    Q_MainTable.close();
    Q_MainTable.open();
}

TF_RetornoCustodiaChequeDetalhe::TF_RetornoCustodiaChequeDetalhe(ui::Application &application, erp::ErpSession &session,
                                                                 ModuleLoader &module, QWidget *parent)
    : ui::Form(application, parent), m_session(session), m_module(module), m_datasets(session) {
    setObjectName(QStringLiteral("F_RetornoCustodiaChequeDetalhe"));
    setWindowTitle(QStringLiteral("Processar Arquivo Retorno Inclusão Cheques em Custódia"));
    resize(720, 460);

    CB_ContaCorrente = new QComboBox(this);
    CB_ContaCorrente->setObjectName(QStringLiteral("CB_ContaCorrente"));
    CB_ContaCorrente->setPlaceholderText(QStringLiteral("(escolha a conta corrente)"));
    E_Arquivo = new QLineEdit(this);
    E_Arquivo->setObjectName(QStringLiteral("E_Arquivo"));
    B_Arquivo = new QPushButton(QStringLiteral("..."), this);
    B_Arquivo->setObjectName(QStringLiteral("B_Arquivo"));
    B_Arquivo->setToolTip(QStringLiteral("Escolher o arquivo de retorno"));
    B_Arquivo->setAutoDefault(false);
    B_ProcessarRetorno = new QPushButton(QStringLiteral("&Processar Retorno"), this);
    B_ProcessarRetorno->setObjectName(QStringLiteral("B_ProcessarRetorno"));
    connect(B_Arquivo, &QPushButton::clicked, this, guarded([this] { B_ArquivoClick(); }));
    // Enter in the file name does what the button does.
    connect(E_Arquivo, &QLineEdit::returnPressed, B_ProcessarRetorno, &QPushButton::click);
    connect(B_ProcessarRetorno, &QPushButton::clicked, this, guarded([this] { B_ProcessarRetornoClick(); }));

    DS_RetornoCustodia = new db::DataSource(this);
    DS_RetornoCustodia->setObjectName(QStringLiteral("DS_RetornoCustodia"));
    // The grid shows the datasets' item query, the same query the module fills, so imported items
    // appear here.
    DS_RetornoCustodia->setDataSet(&m_datasets.Q_RetornoCustodia());
    DBGrid1 = gridOn(DS_RetornoCustodia, itemColumns(), this);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(E_Arquivo, 1);
    fileRow->addWidget(B_Arquivo);
    auto *fileLabel = new QLabel(QStringLiteral("&Arquivo:"), this);
    fileLabel->setBuddy(E_Arquivo);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Conta Corrente:"), CB_ContaCorrente);
    form->addRow(fileLabel, fileRow);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(B_ProcessarRetorno);
    auto *layout = new QVBoxLayout(this);
    B_Sair = addExitToolBar(*this, *layout);
    layout->addLayout(form);
    layout->addLayout(buttonRow);
    layout->addWidget(DBGrid1, 1);

    // Fills the account box during construction; processing refuses to run until an account is
    // chosen.
    listAccounts();
}

void TF_RetornoCustodiaChequeDetalhe::listAccounts() {
    const auto accounts = m_session.query(custodyAccountListStatement());
    // Each account goes in with its name as text and its sequence number as item data, which the
    // import reads back. After the loop, a single account is selected at index 0. With none or
    // several, the index stays at -1 and the placeholder shows.
    for (accounts->open(); !accounts->eof(); accounts->next())
        CB_ContaCorrente->addItem(accounts->fieldByName(QStringLiteral("CONTA")).asString(),
                                  accounts->fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).asInteger());
    // With a choice to make, the user makes it.
    CB_ContaCorrente->setCurrentIndex(CB_ContaCorrente->count() == 1 ? 0 : -1);
}

void TF_RetornoCustodiaChequeDetalhe::B_ArquivoClick() {
    // Asks for a file to read, starting from the name already typed.
    const QString chosen = chooseFile(this, FileChoice::Open, QStringLiteral("Arquivo de retorno"), E_Arquivo->text(),
                                      QStringLiteral("Arquivos de retorno (*.RET *.ret *.TXT *.txt)"));
    if (!chosen.isEmpty()) E_Arquivo->setText(chosen);
}

void TF_RetornoCustodiaChequeDetalhe::B_ProcessarRetornoClick() {
    // -1 is the placeholder state that listAccounts leaves when there is not exactly one account.
    if (CB_ContaCorrente->currentIndex() < 0) {
        ui::showWarning(QStringLiteral("Informe a conta corrente."));
        // SilentAbort ends the click once the warning has been shown.
        throw SilentAbort();
    }
    // Blanks are trimmed, so a name made only of spaces counts as empty.
    const QString fileName = trimBlanks(E_Arquivo->text());
    if (fileName.isEmpty()) {
        ui::showWarning(QStringLiteral("Informe o arquivo de retorno."));
        throw SilentAbort();
    }
    const qint64 account = CB_ContaCorrente->currentData().toLongLong();
    // The form itself is the module's window. The path is made absolute against the current
    // directory, because run stores it as the file name. Example: "ret.txt" typed while the
    // current directory is /data becomes /data/ret.txt.
    const CustodyReturnResult result = CustodyReturnImport(m_session, m_module).run(*this, account, QFileInfo(fileName).absoluteFilePath());
    // Reached only when run returns, so a refusal or an error reloads nothing in the list.
    emit imported(result.id);
}

TF_RetornoCustodiaChequeItens::TF_RetornoCustodiaChequeItens(ui::Application &application, erp::ErpSession &session,
                                                             qint64 returnId, QWidget *parent)
    : ui::Form(application, parent) {
    setObjectName(QStringLiteral("F_RetornoCustodiaChequeItens"));
    setWindowTitle(QStringLiteral("Itens do Arquivo de Retorno %1").arg(returnId));
    resize(640, 400);

    Q_Itens.setObjectName(QStringLiteral("Q_Itens"));
    Q_Itens.setDatabaseName(session.database().databaseName());
    Q_Itens.setSqlText(custodyReturnItemsStatement());
    // The parameter is set now; the query opens last, once the grid is bound to it.
    Q_Itens.paramByName(kReturnId).setAsInteger(returnId);
    DS_Itens = new db::DataSource(this);
    DS_Itens->setObjectName(QStringLiteral("DS_Itens"));
    DS_Itens->setDataSet(&Q_Itens);
    DBGrid1 = gridOn(DS_Itens, itemColumns(), this);
    DBGrid1->setReadOnly(true);

    auto *layout = new QVBoxLayout(this);
    B_Sair = addExitToolBar(*this, *layout);
    layout->addWidget(DBGrid1, 1);
    Q_Itens.open();
}

} // namespace nexor::host
