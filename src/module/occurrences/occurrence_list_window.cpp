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

QPointer<TF_OcorrenciaPagar> F_OcorrenciaPagar;

namespace {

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

TF_OcorrenciaPagar::TF_OcorrenciaPagar(ui::Application &application, QWidget *parent) : TF_EntryGrid2(application, parent) {
    setObjectName(QStringLiteral("F_OcorrenciaPagar"));
    setWindowTitle(QStringLiteral("Ocorrências Pagar"));
    resize(754, 419);

    Q_Ocorrencia_Pagar = new db::Query(this);
    Q_Ocorrencia_Pagar->setObjectName(QStringLiteral("Q_Ocorrencia_Pagar"));
    Q_Ocorrencia_Pagar->setSql(ocorrenciaPagarSelect());
    Q_Ocorrencia_Pagar->setCachedUpdates(true);
    Upd_Ocorrencia_Pagar = new db::UpdateSql(this);
    Upd_Ocorrencia_Pagar->setObjectName(QStringLiteral("Upd_Ocorrencia_Pagar"));
    Upd_Ocorrencia_Pagar->setModifySql(ocorrenciaPagarModify());
    Upd_Ocorrencia_Pagar->setInsertSql(ocorrenciaPagarInsert());
    Upd_Ocorrencia_Pagar->setDeleteSql(ocorrenciaPagarDelete());
    Q_Ocorrencia_Pagar->setUpdateObject(Upd_Ocorrencia_Pagar);
    Q_Ocorrencia_Pagar->afterInsert = [this](db::Query &) { Q_Ocorrencia_PagarAfterInsert(); };
    Q_Ocorrencia_Pagar->beforePost = [this](db::Query &) { Q_Ocorrencia_PagarBeforePost(); };
    DS_Ocorrencia_Pagar = new db::DataSource(this);
    DS_Ocorrencia_Pagar->setObjectName(QStringLiteral("DS_Ocorrencia_Pagar"));
    DS_Ocorrencia_Pagar->setDataSet(Q_Ocorrencia_Pagar);

    B_Print->setEnabled(true);

    DBGrid1 = new ui::DbGrid(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Ocorrencia_Pagar);
    DBGrid1->setColumns(occurrenceColumns());
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, guarded([this] { DBGrid1DblClick(); }));
    bindTitleClick(DBGrid1);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1);
}

TF_OcorrenciaPagar::~TF_OcorrenciaPagar() {
    FormDestroy();
    delete F_OcorrenciaPagarDetalhe.data();
}

void TF_OcorrenciaPagar::FormCreate() {
    TF_EntryGrid2::FormCreate();
    MainTable = Q_Ocorrencia_Pagar;
    // Owned by this window: it goes when the list goes.
    auto *detail = new TF_OcorrenciaPagarDetalhe(application(), this);
    detail->FormCreate();
    F_OcorrenciaPagarDetalhe = detail;
}

void TF_OcorrenciaPagar::B_NovoClick() { F_OcorrenciaPagarDetalhe->NovoRegistro(*Q_Ocorrencia_Pagar); }

void TF_OcorrenciaPagar::B_AlteraClick() {
    TF_EntryGrid2::B_AlteraClick();
    F_OcorrenciaPagarDetalhe->AlteraRegistro(*Q_Ocorrencia_Pagar);
}

void TF_OcorrenciaPagar::B_ExcluiClick() {
    TF_EntryGrid2::B_ExcluiClick();
    F_OcorrenciaPagarDetalhe->ExcluiRegistro(*Q_Ocorrencia_Pagar);
}

void TF_OcorrenciaPagar::DBGrid1DblClick() {
    if (B_Altera->isEnabled()) B_Altera->click();
}

void TF_OcorrenciaPagar::B_PrintClick() {
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick();
}

void TF_OcorrenciaPagar::showNonModal() {
    setAttribute(Qt::WA_QuitOnClose, false);
    const auto baseClose = onClose();
    setOnClose([this, baseClose](ui::CloseAction &action) {
        if (baseClose) baseClose(action);
        if (action != ui::CloseAction::None && !isShowingModal()) action = ui::CloseAction::Free;
    });
    show();
}

void TF_OcorrenciaPagar::Q_Ocorrencia_PagarAfterInsert() {
    using namespace ocorrencia;
    db::Query &q = *Q_Ocorrencia_Pagar;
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
    db::Query &q = *Q_Ocorrencia_Pagar;
    const DerivedCodes derived = deriveOccurrenceCodes({
        .complemento = q.fieldByName(Complemento).value(),
        .atualizaTitulo = q.fieldByName(AtualizaTitulo).value(),
        .contabilizar = q.fieldByName(CONTABILIZAR).value(),
        .descricaoTipoComplemento = q.fieldByName(DescricaoTipoComplemento).asString(),
        .descricaoCampoModificacao = q.fieldByName(DescricaoCampoModificacao).asString(),
        .descricaoTipoModificacao = q.fieldByName(DescricaoTipoModificacao).asString(),
    });
    for (const FieldAssignment &assignment : derived.assignments) q.fieldByName(assignment.field).setValue(assignment.value);
    if (derived.lookUpHistory) q.fieldByName(ID_HISTORICO).setValue(IdHistoricoDoCodigo(q.fieldByName(Historico).value()));
}

} // namespace nexor::patch
