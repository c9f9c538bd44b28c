/*
 * Builds the list window of payables occurrences. A query with cached updates is given an update
 * object that holds the modify, insert and delete statements, and a data source feeds that query
 * to the grid. FormCreate builds the detail window. New, Alter and Delete then pass the query to
 * the detail window; for Alter and Delete the base handler runs first. The query's after-insert
 * hook fills in the new key and the default codes. Its before-post hook turns the edited
 * descriptions into stored codes, so those handlers rely on FormCreate having run.
 */
#include "module/occurrences/occurrence_list_window.h"

#include "core/db/data_source.h"
#include "core/db/query.h"
#include "core/db/update_sql.h"
#include "core/ui/db_grid.h"
#include "core/ui/flat_tool_button.h"
#include "module/occurrences/occurrence_checks.h"
#include "module/occurrences/occurrence_codes.h"
#include "module/occurrences/occurrence_statements.h"
#include "module/occurrences/occurrence_detail_window.h"
#include "module/session/database_routines.h"

#include <QVBoxLayout>

namespace nexor::patch {

namespace {

// Each column is keyed by a query field name from ocorrencia, and every header is centred. Only
// three columns set a width (399, 122, 130); the code column and the description column set no
// caption or width in one case each.
QList<ui::GridColumn> occurrenceColumns() {
    const Qt::Alignment centred = Qt::AlignCenter;
    return {
        {.fieldName = ocorrencia::ID_OCORRENCIA_PAGAR, .caption = QStringLiteral("Código"), .headerAlignment = centred},
        {.fieldName = ocorrencia::Descricao, .headerAlignment = centred, .width = 399},
        {.fieldName = ocorrencia::DescricaoComplemento, .caption = QStringLiteral("Complemento"), .headerAlignment = centred, .width = 122},
        {.fieldName = ocorrencia::DescricaoAtualizaTitulo, .caption = QStringLiteral("Atualiza Titulo"), .headerAlignment = centred,
         .width = 130},
    };
}

} // namespace

TF_OcorrenciaPagar::TF_OcorrenciaPagar(ui::Application &application, const ModuleContext &context, QWidget *parent)
    : TF_EntryGrid2(application, context, parent) {
    setObjectName(QStringLiteral("F_OcorrenciaPagar"));
    setWindowTitle(QStringLiteral("Ocorrências Pagar"));
    resize(754, 419);

    m_occurrences = new db::Query(this);
    m_occurrences->setObjectName(QStringLiteral("Q_Ocorrencia_Pagar"));
    m_occurrences->setSql(ocorrenciaPagarSelect());
    // With cached updates on, rows are written by the statements of the update object set up
    // below, not by the select.
    m_occurrences->setCachedUpdates(true);
    auto *update = new db::UpdateSql(this);
    update->setObjectName(QStringLiteral("Upd_Ocorrencia_Pagar"));
    update->setModifySql(ocorrenciaPagarModify());
    update->setInsertSql(ocorrenciaPagarInsert());
    update->setDeleteSql(ocorrenciaPagarDelete());
    m_occurrences->setUpdateObject(update);
    // The hooks capture this. The query is a child of this window, so the hooks cannot outlive the
    // window they call.
    m_occurrences->afterInsert = [this](db::Query &) { Q_Ocorrencia_PagarAfterInsert(); };
    m_occurrences->beforePost = [this](db::Query &) { Q_Ocorrencia_PagarBeforePost(); };
    m_occurrenceSource = new db::DataSource(this);
    m_occurrenceSource->setObjectName(QStringLiteral("DS_Ocorrencia_Pagar"));
    m_occurrenceSource->setDataSet(m_occurrences);

    setPrintable(true);

    m_grid = new ui::DbGrid(clientArea());
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setDataSource(m_occurrenceSource);
    m_grid->setColumns(occurrenceColumns());
    // A double-click on the grid acts like Alter on the current row.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, guarded([this] { gridDoubleClicked(); }));
    bindTitleClick(m_grid);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

TF_OcorrenciaPagar::~TF_OcorrenciaPagar() {
    // FormDestroy runs before the detail window goes. m_detail is a QPointer, so if the detail was
    // already destroyed, data() is null and the delete does nothing.
    FormDestroy();
    delete m_detail.data();
}

void TF_OcorrenciaPagar::FormCreate() {
    TF_EntryGrid2::FormCreate();
    // MainTable is set only after the base FormCreate has run.
    MainTable = m_occurrences;
    // Owned by this window: it goes when the list goes.
    auto *detail = new TF_OcorrenciaPagarDetalhe(application(), context(), this);
    // The detail window is fully created before it is stored, so the handlers never reach a
    // half-built window.
    detail->FormCreate();
    m_detail = detail;
}

// New skips the base handler and goes straight to the detail window.
void TF_OcorrenciaPagar::newClicked() { m_detail->NovoRegistro(*m_occurrences); }

void TF_OcorrenciaPagar::changeClicked() {
    TF_EntryGrid2::changeClicked();
    m_detail->AlteraRegistro(*m_occurrences);
}

void TF_OcorrenciaPagar::deleteClicked() {
    TF_EntryGrid2::deleteClicked();
    m_detail->ExcluiRegistro(*m_occurrences);
}

void TF_OcorrenciaPagar::gridDoubleClicked() { changeCurrentRow(); }

void TF_OcorrenciaPagar::printClicked() {
    // Grid is assigned right before the base handler runs, so that handler works on this window's
    // grid.
    Grid = m_grid;
    TF_EntryGrid2::printClicked();
}

void TF_OcorrenciaPagar::showNonModal() {
    // Closing this window alone does not end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    const auto baseClose = onClose();
    // Any existing close handler runs first. Then, unless the close was cancelled (None) or the
    // window is showing modally, the action becomes Free, so a user's close destroys the window,
    // and its destructor takes the detail window.
    setOnClose([this, baseClose](ui::CloseAction &action) {
        if (baseClose) baseClose(action);
        if (action != ui::CloseAction::None && !isShowingModal()) action = ui::CloseAction::Free;
    });
    show();
}

void TF_OcorrenciaPagar::Q_Ocorrencia_PagarAfterInsert() {
    using namespace ocorrencia;
    db::Query &q = *m_occurrences;
    // The new key comes from a database sequence and is stored as a float. The flags start at 0,
    // and the type codes start at V, N and N.
    q.fieldByName(ID_OCORRENCIA_PAGAR).setAsFloat(GetProximoSequencial(QStringLiteral("nexor_fin.sq_ocorrencia_pagar")));
    q.fieldByName(Complemento).setAsInteger(0);
    q.fieldByName(AtualizaTitulo).setAsInteger(0);
    q.fieldByName(TipoComplemento).setAsString(QStringLiteral("V"));
    q.fieldByName(CampoModificacao).setAsString(QStringLiteral("N"));
    q.fieldByName(TipoModificacao).setAsString(QStringLiteral("N"));
    q.fieldByName(NECESSITA_APROVACAO).setAsInteger(0);
    q.fieldByName(UTILIZA_PERMISSAO_USUARIO).setAsInteger(0);
}

void TF_OcorrenciaPagar::Q_Ocorrencia_PagarBeforePost() {
    using namespace ocorrencia;
    db::Query &q = *m_occurrences;
    // The descriptions the user picked are mapped back to the stored codes, together with the
    // three flags.
    const DerivedCodes derived = deriveOccurrenceCodes({
        .complemento = q.fieldByName(Complemento).value(),
        .atualizaTitulo = q.fieldByName(AtualizaTitulo).value(),
        .contabilizar = q.fieldByName(CONTABILIZAR).value(),
        .descricaoTipoComplemento = q.fieldByName(DescricaoTipoComplemento).asString(),
        .descricaoCampoModificacao = q.fieldByName(DescricaoCampoModificacao).asString(),
        .descricaoTipoModificacao = q.fieldByName(DescricaoTipoModificacao).asString(),
    });
    for (const FieldAssignment &assignment : derived.assignments) q.fieldByName(assignment.field).setValue(assignment.value);
    // When the derivation asks for it, ID_HISTORICO is filled from the typed history code, because
    // only the id is written back to the table.
    if (derived.lookUpHistory) q.fieldByName(ID_HISTORICO).setValue(IdHistoricoDoCodigo(q.fieldByName(Historico).value()));
}

} // namespace nexor::patch
