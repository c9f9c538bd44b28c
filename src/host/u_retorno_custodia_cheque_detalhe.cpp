/*
 * Builds the return-processing window and runs its import. The account combo is filled from
 * currentAccountListStatement, with each account's SEQUENCIAL_CONTA_CORRENTE as item data, and the
 * file field is typed or filled through the file chooser. B_ProcessarRetornoClick hands the window
 * itself to CustodyReturnImport. m_datasets holds the queries the module reads through MainTable
 * and Q_RetornoCustodia, and the grid shows the return items of the second.
 */
#include "host/u_retorno_custodia_cheque_detalhe.h"

#include "core/db/data_source.h"
#include "core/errors.h"
#include "core/text.h"
#include "core/ui/db_grid.h"
#include "core/ui/dialogs.h"
#include "erp/erp_session.h"
#include "host/custody_return_import.h"
#include "host/custody_statements.h"
#include "host/file_chooser.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nexor::host {

namespace {

// Columns of the return items; only VALOR carries a display format.
QList<ui::GridColumn> itemColumns() {
    return {
        {.fieldName = QStringLiteral("ID_CUSTODIA_CHEQUE_ITEM"), .caption = QStringLiteral("Item Custódia"), .width = 100},
        {.fieldName = QStringLiteral("CODIGO_BARRA"), .caption = QStringLiteral("CMC-7"), .width = 260},
        {.fieldName = QStringLiteral("VALOR"), .caption = QStringLiteral("Valor"), .width = 110, .displayFormat = QStringLiteral(",0.00")},
        {.fieldName = QStringLiteral("VENCIMENTO"), .caption = QStringLiteral("Vencimento"), .width = 100},
    };
}

} // namespace

TF_RetornoCustodiaChequeDetalhe::TF_RetornoCustodiaChequeDetalhe(ui::Application &application, erp::ErpSession &session,
                                                                 ModuleLoader &module, QWidget *parent)
    : ui::Form(application, parent), m_session(session), m_module(module), m_datasets(session) {
    setObjectName(QStringLiteral("F_RetornoCustodiaChequeDetalhe"));
    setWindowTitle(QStringLiteral("Processar Arquivo Retorno Inclusão Cheques em Custódia"));
    resize(720, 460);

    CB_ContaCorrente = new QComboBox(this);
    CB_ContaCorrente->setObjectName(QStringLiteral("CB_ContaCorrente"));
    E_Arquivo = new QLineEdit(this);
    E_Arquivo->setObjectName(QStringLiteral("E_Arquivo"));
    B_Arquivo = new QPushButton(QStringLiteral("..."), this);
    B_Arquivo->setObjectName(QStringLiteral("B_Arquivo"));
    B_Arquivo->setToolTip(QStringLiteral("Escolher o arquivo de retorno"));
    B_ProcessarRetorno = new QPushButton(QStringLiteral("&Processar Retorno"), this);
    B_ProcessarRetorno->setObjectName(QStringLiteral("B_ProcessarRetorno"));
    connect(B_Arquivo, &QPushButton::clicked, this, guarded([this] { B_ArquivoClick(); }));
    connect(B_ProcessarRetorno, &QPushButton::clicked, this, guarded([this] { B_ProcessarRetornoClick(); }));

    DS_RetornoCustodia = new db::DataSource(this);
    DS_RetornoCustodia->setObjectName(QStringLiteral("DS_RetornoCustodia"));
    DS_RetornoCustodia->setDataSet(&m_datasets.Q_RetornoCustodia());
    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_RetornoCustodia);
    DBGrid1->setColumns(itemColumns());

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(E_Arquivo, 1);
    fileRow->addWidget(B_Arquivo);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Conta Corrente:"), CB_ContaCorrente);
    form->addRow(QStringLiteral("&Arquivo:"), fileRow);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(B_ProcessarRetorno);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow);
    layout->addWidget(DBGrid1, 1);

    // listAccounts runs last; a database error there leaves the constructor.
    listAccounts();
}

void TF_RetornoCustodiaChequeDetalhe::listAccounts() {
    const auto accounts = m_session.query(currentAccountListStatement());
    // Accounts are added in the order the statement returns them; with none the combo stays empty
    // at index -1, which the process button refuses.
    for (accounts->open(); !accounts->eof(); accounts->next())
        CB_ContaCorrente->addItem(accounts->fieldByName(QStringLiteral("CONTA")).asString(),
                                  accounts->fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).asInteger());
}

void TF_RetornoCustodiaChequeDetalhe::B_ArquivoClick() {
    const QString chosen = chooseFile(this, FileChoice::Open, QStringLiteral("Arquivo de retorno"), E_Arquivo->text());
    // An empty result leaves the field as it was.
    if (!chosen.isEmpty()) E_Arquivo->setText(chosen);
}

void TF_RetornoCustodiaChequeDetalhe::B_ProcessarRetornoClick() {
    // Each refusal shows its own warning and then ends the click with SilentAbort, before anything
    // reaches the module.
    if (CB_ContaCorrente->currentIndex() < 0) {
        ui::showWarning(QStringLiteral("Informe a conta corrente."));
        throw SilentAbort();
    }
    // Blanks around the name are trimmed, so a field of only spaces counts as empty.
    const QString fileName = trimBlanks(E_Arquivo->text());
    if (fileName.isEmpty()) {
        ui::showWarning(QStringLiteral("Informe o arquivo de retorno."));
        throw SilentAbort();
    }
    // The item data is the SEQUENCIAL_CONTA_CORRENTE stored by listAccounts.
    const qint64 account = CB_ContaCorrente->currentData().toLongLong();
    // The name is made absolute against the current directory, so a relative name such as
    // retorno.txt reaches the import as a full path; *this is the CustodyReturnWindow that the
    // module reads.
    const CustodyReturnResult result = CustodyReturnImport(m_session, m_module).run(*this, account, QFileInfo(fileName).absoluteFilePath());
    // imported is emitted only when run returns; a throw from the import skips it, so the list
    // window refreshes only after a finished import.
    emit imported(result.id);
}

} // namespace nexor::host
