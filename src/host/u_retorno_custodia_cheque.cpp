/*
 * Builds the window that lists imported custody return files. Q_MainTable runs
 * custodyReturnListStatement on the session's database, and DS_MainTable binds it to DBGrid1.
 * B_Importar opens the detail window modally. The list is read when the form is built and again
 * each time the detail window emits imported.
 */
#include "host/u_retorno_custodia_cheque.h"

#include "core/db/data_source.h"
#include "core/db/database.h"
#include "core/ui/db_grid.h"
#include "erp/erp_session.h"
#include "host/custody_statements.h"
#include "host/u_retorno_custodia_cheque_detalhe.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace nexor::host {

namespace {

// Each column names a field that the list statement returns, with the caption the user sees.
QList<ui::GridColumn> returnColumns() {
    return {
        {.fieldName = QStringLiteral("ID_CUSTODIA_CHEQUE_RETORNO"), .caption = QStringLiteral("Retorno"), .width = 70},
        {.fieldName = QStringLiteral("CONTA"), .caption = QStringLiteral("Conta Corrente"), .width = 280},
        {.fieldName = QStringLiteral("NOME_ARQUIVO"), .caption = QStringLiteral("Arquivo"), .width = 300},
        {.fieldName = QStringLiteral("DATA_PROCESSAMENTO"), .caption = QStringLiteral("Processamento"), .width = 130},
        {.fieldName = QStringLiteral("QTDE_ITENS"), .caption = QStringLiteral("Itens"), .width = 60},
    };
}

} // namespace

TF_RetornoCustodiaCheque::TF_RetornoCustodiaCheque(ui::Application &application, erp::ErpSession &session, ModuleLoader &module,
                                                   QWidget *parent)
    : ui::Form(application, parent), m_session(session), m_module(module) {
    setObjectName(QStringLiteral("F_RetornoCustodiaCheque"));
    setWindowTitle(QStringLiteral("Arquivo de Retorno de Custódia de Cheque"));
    resize(900, 480);

    Q_MainTable.setObjectName(QStringLiteral("Q_MainTable"));
    // The query is pointed at the session's database by its name, so it reads the same database
    // the session writes to.
    Q_MainTable.setDatabaseName(session.database().databaseName());
    Q_MainTable.setSqlText(custodyReturnListStatement());
    DS_MainTable = new db::DataSource(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->setDataSet(&Q_MainTable);
    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_MainTable);
    DBGrid1->setColumns(returnColumns());

    B_Importar = new QPushButton(QStringLiteral("&Importar Arquivo"), this);
    B_Importar->setObjectName(QStringLiteral("B_Importar"));
    connect(B_Importar, &QPushButton::clicked, this, guarded([this] { B_ImportarClick(); }));

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(B_Importar);
    buttonRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttonRow);
    layout->addWidget(DBGrid1, 1);

    // refresh runs last, after the grid is bound; a database error there leaves the constructor.
    refresh();
}

void TF_RetornoCustodiaCheque::B_ImportarClick() {
    // The detail window lives on the stack for the modal run, and its connection to refresh goes
    // with it.
    TF_RetornoCustodiaChequeDetalhe detail(application(), m_session, m_module, this);
    connect(&detail, &TF_RetornoCustodiaChequeDetalhe::imported, this, guarded([this] { refresh(); }));
    // showModal returns only when the detail window is left, so every import done there refreshes
    // the list through the signal.
    detail.showModal();
}

void TF_RetornoCustodiaCheque::refresh() {
    // Closing before opening makes the query run again, so a newly committed return appears.
    Q_MainTable.close();
    Q_MainTable.open();
}

} // namespace nexor::host
