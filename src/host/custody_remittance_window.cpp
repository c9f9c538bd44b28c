/*
 * Builds the remittance window: a grid over the batch list, a file name field with a chooser
 * button, and the generate button. The form itself is the CustodyRemittanceWindow the export
 * reads. Its batch and cheque queries come from the held datasets. Its output path is the field's
 * text at the moment of generating, so whatever the user typed last is what the module writes to.
 */
#include "host/custody_remittance_window.h"

#include "core/db/data_source.h"
#include "core/ui/db_grid.h"
#include "core/ui/dialogs.h"
#include "host/custody_window_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nexor::host {

namespace {

// Links each field of the batch list to the caption and width it has in the grid.
QList<ui::GridColumn> batchColumns() {
    return {
        {.fieldName = QStringLiteral("ID_CUSTODIA_CHEQUE"), .caption = QStringLiteral("Lote"), .width = 60},
        {.fieldName = QStringLiteral("CONTA"), .caption = QStringLiteral("Conta Corrente"), .width = 300},
        {.fieldName = QStringLiteral("RAZAO_SOCIAL"), .caption = QStringLiteral("Empresa"), .width = 240},
        {.fieldName = QStringLiteral("DATA_ENVIO"), .caption = QStringLiteral("Data Envio"), .width = 130},
        {.fieldName = QStringLiteral("QTDE_CHEQUES"), .caption = QStringLiteral("Cheques"), .width = 70},
    };
}

} // namespace

TF_RemessaCustodiaCheque::TF_RemessaCustodiaCheque(ui::Application &application, erp::ErpSession &session, ModuleLoader &module,
                                                   QWidget *parent)
    : ui::Form(application, parent), m_module(module), m_datasets(session) {
    setObjectName(QStringLiteral("F_RemessaCustodiaCheque"));
    setWindowTitle(QStringLiteral("Enviar Arquivo Cheques em Custódia"));
    resize(860, 480);

    // The grid shows the batch query through this data source; the export takes the batch id from
    // that query's current row.
    DS_MainTable = new db::DataSource(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->setDataSet(&m_datasets.Q_MainTable());
    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_MainTable);
    DBGrid1->setColumns(batchColumns());

    E_Arquivo = new QLineEdit(this);
    E_Arquivo->setObjectName(QStringLiteral("E_Arquivo"));
    B_Arquivo = new QPushButton(QStringLiteral("..."), this);
    B_Arquivo->setObjectName(QStringLiteral("B_Arquivo"));
    B_Arquivo->setToolTip(QStringLiteral("Escolher o arquivo de remessa"));
    // Kept from becoming the default button on focus, so that Enter does not open the chooser.
    B_Arquivo->setAutoDefault(false);
    B_Gerar = new QPushButton(QStringLiteral("&Gerar Arquivo"), this);
    B_Gerar->setObjectName(QStringLiteral("B_Gerar"));
    connect(B_Arquivo, &QPushButton::clicked, this, guarded([this] { B_ArquivoClick(); }));
    // Enter in the file name does what the button does.
    connect(E_Arquivo, &QLineEdit::returnPressed, B_Gerar, &QPushButton::click);
    connect(B_Gerar, &QPushButton::clicked, this, guarded([this] { B_GerarClick(); }));

    auto *fileRow = new QHBoxLayout;
    auto *fileLabel = new QLabel(QStringLiteral("&Arquivo:"), this);
    fileLabel->setBuddy(E_Arquivo);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(E_Arquivo, 1);
    fileRow->addWidget(B_Arquivo);
    fileRow->addWidget(B_Gerar);
    auto *layout = new QVBoxLayout(this);
    // The exit toolbar is added first, so it sits above the grid and the file row.
    B_Sair = addExitToolBar(*this, *layout);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(fileRow);

    // Opened last, once the grid is bound; a database error here leaves the constructor as an
    // exception.
    m_datasets.openBatches();
}

QString TF_RemessaCustodiaCheque::outputPath() const { return E_Arquivo->text(); }

// An empty result, as from a cancelled chooser, keeps the name already typed.
void TF_RemessaCustodiaCheque::B_ArquivoClick() {
    const QString chosen = chooseFile(this, FileChoice::Save, QStringLiteral("Arquivo de remessa"), E_Arquivo->text(),
                                      QStringLiteral("Arquivos de remessa (*.REM *.rem *.TXT *.txt)"));
    if (!chosen.isEmpty()) E_Arquivo->setText(chosen);
}

// Shown only after run returns normally; an error or a refusal leaves before it, so no success
// message follows a failure.
void TF_RemessaCustodiaCheque::B_GerarClick() {
    CustodyRemittanceExport(m_module).run(*this);
    ui::showInformation(QStringLiteral("Arquivo gerado: %1").arg(outputPath()));
}

} // namespace nexor::host
