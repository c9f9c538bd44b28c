/*
 * Defines the window that lists and prints the accounting inconsistencies. One query,
 * Q_Inconsistencia, on the "Data_Base" database feeds both the grid, through DS_Inconsistencia,
 * and the report, through a query pipeline, so the printed rows are the listed ones. The
 * constructor only sets the statement; the caller opens the query, as the error dialog does.
 * FormCreate computes the company name and period. The print button sends the report to the
 * printer, and the beforePrint hook copies those two texts into the report's labels first.
 */
#include "module/errors/inconsistency_window.h"

#include "core/db/data_source.h"
#include "core/db/query.h"
#include "core/db/format_settings.h"
#include "core/report/query_pipeline.h"
#include "core/report/report.h"
#include "core/report/report_output.h"
#include "core/report/static_text.h"
#include "core/ui/column_summary.h"
#include "core/ui/grid_column.h"
#include "core/ui/toolkit_grid.h"
#include "core/ui/toolkit_grid_view.h"
#include "module/errors/inconsistency_report.h"
#include "module/session/database_routines.h"

#include <QIcon>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace nexor::patch {

namespace {
// The sixth column, DESCRICAO, has no width; index 5 is passed to setRestColumn below. DESCRICAO
// is the 250-character cut made by InconsistenciaSql.
QList<ui::GridColumn> gridColumns() {
    const Qt::Alignment centred = Qt::AlignCenter;
    return {
        {.fieldName = QStringLiteral("CODIGO_EMPRESA"), .caption = QStringLiteral("Empresa"), .headerAlignment = centred, .width = 76},
        {.fieldName = QStringLiteral("DATA"), .caption = QStringLiteral("Data"), .headerAlignment = centred, .width = 74},
        {.fieldName = QStringLiteral("CHAVE"), .caption = QStringLiteral("Chave"), .headerAlignment = centred, .width = 69},
        {.fieldName = QStringLiteral("ESPECIE"), .caption = QStringLiteral("Espécie"), .headerAlignment = centred, .width = 126},
        {.fieldName = QStringLiteral("DOCUMENTO"), .caption = QStringLiteral("Documento"), .headerAlignment = centred, .width = 146},
        {.fieldName = QStringLiteral("DESCRICAO"), .caption = QStringLiteral("Descrição"), .headerAlignment = centred},
    };
}
} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(ui::Application &application,
                                                                                   const ModuleContext &context,
                                                                                   QWidget *parent)
    : TF_Single_Form5(application, context, parent), m_relatorio(std::make_unique<report::Report>()) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    toolBar()->addSeparator();
    m_printButton = addToolButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"),
                              QIcon::fromTheme(QStringLiteral("document-print"),
                                               style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    connect(m_printButton, &QToolButton::clicked, this, guarded([this] { printClicked(); }));

    // Parented to the window, so Qt deletes it with the window's children. That happens after the
    // member destructors have already released the pipeline and report that refer to it.
    Q_Inconsistencia = new db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Inconsistencia->setSql(InconsistenciaSql());
    m_source = new db::DataSource(this);
    m_source->setObjectName(QStringLiteral("DS_Inconsistencia"));
    m_source->setDataSet(Q_Inconsistencia);

    m_grid = new ui::ToolkitGrid(QStringLiteral("cxGrid1DBTableView1"), clientArea());
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    ui::ToolkitGridView *view = m_grid->view();
    view->setDataSource(m_source);
    view->setColumns(gridColumns());
    view->setRestColumn(5);
    // A count summary on the first column (Empresa) totals the rows listed.
    view->setSummary(0, ui::ColumnSummary{ui::SummaryKind::Count, QStringLiteral("Total:,0")});
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    buildInconsistencyReport(*m_relatorio);
    // The pipeline reads the same query object as the grid.
    m_pipeline = std::make_unique<report::QueryPipeline>(*Q_Inconsistencia);
    m_relatorio->setPipeline(m_pipeline.get());
    // The hook runs the window's beforePrint, which fills the company and period labels just
    // before output.
    m_relatorio->beforePrint = [this](report::Report &) { beforePrint(); };
}

// Defined here, where Report and DataPipeline are complete types. The unique_ptr members hold
// types that the header only forward-declares.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    TF_Single_Form5::FormCreate();
    // The period runs from the server's date to the same date, both formatted by dateToStr.
    sEmpresaContabil = GetNomeEmpresa(GetEmpresaAtual().toDouble());
    sPeriodoContabil = dateToStr(GetDataServidor()) + QStringLiteral(" a ") + dateToStr(GetDataServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::printClicked() {
    report::outputReport(*m_relatorio, report::OutputDevice::Printer, this);
}

void TF_ProcessarContabilizacaoInconsistencia::beforePrint() {
    // The labels are looked up by the names buildInconsistencyReport gave them; renaming either
    // there breaks this lookup.
    m_relatorio->findElement<report::StaticText>(QStringLiteral("pplbEmpresa"))->setText(sEmpresaContabil);
    m_relatorio->findElement<report::StaticText>(QStringLiteral("pplbPeriodo"))->setText(sPeriodoContabil);
}

// The substr column gives the grid a 250-character DESCRICAO. i.* still carries the full
// DESCRICAO_ERRO that the report prints. Rows come ordered by date, then kind.
QStringList TF_ProcessarContabilizacaoInconsistencia::InconsistenciaSql() {
    return {
        QStringLiteral("select i.*,"),
        QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("  from nexor_fis.inconsistencia_contabilizacao i"),
        QStringLiteral("order by i.data,"),
        QStringLiteral("         i.especie"),
    };
}

} // namespace nexor::patch
