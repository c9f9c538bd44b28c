/*
 * The detail window of a payable occurrence. Its data-aware controls edit the current row of the
 * list window that makes it. On the "Geral" page, three titled boxes are nested: Complemento,
 * Atualiza Título, Contabilizar. Ticking or unticking any of them runs down the chain
 * complementToggled, titleUpdateToggled, accountingToggled, RestringePeloCampo, which switches the
 * inner controls on or off and unticks the boxes below. Leaving the commitment or history edit
 * checks the code and fetches its description; the "..." lookups use the shared search dialog of
 * the module context. The "Usuário" page lists the occurrence's users from its own query, with
 * immediate inserts and deletes. Exit and close refuse a row restricted to users that has none
 * listed.
 */
#include "module/occurrences/occurrence_detail_window.h"

#include "core/db/data_source.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/ui/check_box_frame.h"
#include "core/ui/control_look.h"
#include "core/ui/db_check_box.h"
#include "core/ui/db_combo_box.h"
#include "core/ui/db_edit.h"
#include "core/ui/db_grid.h"
#include "core/ui/db_radio_group.h"
#include "core/ui/db_text.h"
#include "core/ui/dialogs.h"
#include "core/ui/page_control.h"
#include "core/ui/popup_menu.h"
#include "module/occurrences/occurrence_checks.h"
#include "module/occurrences/occurrence_codes.h"
#include "module/occurrences/occurrence_statements.h"
#include "module/framework/lookups/statement_lookup.h"
#include "module/occurrences/occurrence_list_window.h"
#include "module/session/database_routines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace nexor::patch {

namespace {

const QString kPermissaoSemUsuario = QStringLiteral(
    "Atenção! Não é permitido gravar uma instrução que \"Utiliza Permissão Usuário\" sem informar um usuário. "
    "Por favor, verifique!");

// The enabled look: enabled with the window colour; the disabled look: disabled with the menu colour.
void giveLook(QWidget *control, bool enabled) {
    control->setEnabled(enabled);
    ui::setControlLook(control, enabled ? ui::ControlLook::Window : ui::ControlLook::Menu);
}

QLabel *label(const QString &name, const QString &caption, QWidget *parent) {
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// The button takes no focus, so tabbing skips it; F3 in the edit beside it does the same job.
QToolButton *lookupButton(const QString &name, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

ui::DbText *boldNavyText(const QString &name, QWidget *parent) {
    auto *text = new ui::DbText(parent);
    text->setObjectName(name);
    text->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    return text;
}

template <class Control>
Control *named(const QString &name, QWidget *parent) {
    auto *control = new Control(parent);
    control->setObjectName(name);
    return control;
}

// The box stores the text "1" or "0". deriveOccurrenceCodes and VerificaPermissaoUsuario read
// these values as numbers and compare them with 1.
ui::DbCheckBox *dataCheckBox(const QString &name, const QString &caption, QWidget *parent) {
    auto *box = new ui::DbCheckBox(caption, parent);
    box->setObjectName(name);
    box->setValueChecked(QStringLiteral("1"));
    box->setValueUnchecked(QStringLiteral("0"));
    return box;
}

// The check box becomes the frame's title; controls go into content(), which is where the nesting
// of the chain is built.
ui::CheckBoxFrame *titledFrame(const QString &name, QCheckBox *title, QWidget *parent) {
    auto *frame = new ui::CheckBoxFrame(title, parent);
    frame->setObjectName(name);
    return frame;
}

} // namespace

TF_OcorrenciaPagarDetalhe::TF_OcorrenciaPagarDetalhe(ui::Application &application, const ModuleContext &context, QWidget *parent)
    : TF_DetailGrid2(application, context, parent) {
    setObjectName(QStringLiteral("F_OcorrenciaPagarDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Ocorrência Pagar"));
    // The window is this size whatever the base allowed.
    setFixedSize(660, 438);

    // The users query has this window as its parent; AbreUsuarioPermissao binds it to the shown
    // occurrence and opens it.
    m_allowedUsers = new db::Query(this);
    m_allowedUsers->setObjectName(QStringLiteral("Q_UsuarioPermissao"));
    m_allowedUsers->setSql(usuariosDaOcorrencia());
    m_allowedUsersSource = new db::DataSource(this);
    m_allowedUsersSource->setObjectName(QStringLiteral("ds_UsuarioPermissao"));
    m_allowedUsersSource->setDataSet(m_allowedUsers);

    m_pages = new ui::PageControl(clientArea());
    m_pages->setObjectName(QStringLiteral("pgAbas"));
    m_generalPage = m_pages->addPage(QStringLiteral("tbsGeral"), QStringLiteral("Geral"));
    m_userPage = m_pages->addPage(QStringLiteral("tbsUsuario"), QStringLiteral("Usuário"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pages);
    // Page contents are built after both pages exist, so each builder only fills its own page.
    buildGeral();
    buildUsuario();
}

void TF_OcorrenciaPagarDetalhe::buildGeral() {
    auto *descriptionLabel = label(QStringLiteral("Label2"), QStringLiteral("Descrição"), m_generalPage);
    m_description = named<ui::DbEdit>(QStringLiteral("DBEdit1"), m_generalPage);

    // Made without a parent because titledFrame takes it as the frame's title.
    m_complement = dataCheckBox(QStringLiteral("DBCheckBox2"), QStringLiteral("Complemento"), nullptr);
    auto *complementFrame = titledFrame(QStringLiteral("GroupBox1"), m_complement, m_generalPage);
    QWidget *complement = complementFrame->content();
    auto *complementTypeLabel = label(QStringLiteral("Label3"), QStringLiteral("Tipo"), complement);
    m_complementType = named<ui::DbComboBox>(QStringLiteral("DBComboBox1"), complement);
    m_complementType->setItems(descriptionsOf(complementTypes()));

    m_titleUpdate = dataCheckBox(QStringLiteral("DBCheckBox3"), QStringLiteral("Atualiza Título"), nullptr);
    // The title-update frame lives inside the complement frame, and the accounting frame inside it
    // below, so the layout nests the way the chain does.
    auto *titleUpdateFrame = titledFrame(QStringLiteral("GroupBox2"), m_titleUpdate, complement);
    QWidget *titleUpdate = titleUpdateFrame->content();
    auto *titleFieldLabel = label(QStringLiteral("Label4"), QStringLiteral("Campo"), titleUpdate);
    m_titleField = named<ui::DbComboBox>(QStringLiteral("DBComboBox2"), titleUpdate);
    m_titleField->setItems(descriptionsOf(titleFields()));
    auto *modificationTypeLabel = label(QStringLiteral("Label5"), QStringLiteral("Operação"), titleUpdate);
    m_modificationType = named<ui::DbComboBox>(QStringLiteral("DBComboBox3"), titleUpdate);
    m_modificationType->setItems(descriptionsOf(modificationTypes()));

    m_accounted = dataCheckBox(QStringLiteral("DBCheckBox1"), QStringLiteral("Contabilizar"), nullptr);
    auto *accountingFrame = titledFrame(QStringLiteral("GroupBox3"), m_accounted, titleUpdate);
    QWidget *accounting = accountingFrame->content();
    // Kept as a member because FormShow sets its caption from the unified chart flag.
    m_commitmentLabel = label(QStringLiteral("Label6"), QStringLiteral("Empenho"), accounting);
    m_commitment = named<ui::DbEdit>(QStringLiteral("DBEdit2"), accounting);
    m_commitmentLookup = lookupButton(QStringLiteral("SpeedButton1"), accounting);
    m_commitmentDescription = boldNavyText(QStringLiteral("DBText2"), accounting);
    auto *historyLabel = label(QStringLiteral("Label7"), QStringLiteral("Histórico"), accounting);
    m_history = named<ui::DbEdit>(QStringLiteral("DBEdit3"), accounting);
    m_historyLookup = lookupButton(QStringLiteral("SpeedButton2"), accounting);
    m_historyDescription = boldNavyText(QStringLiteral("DBText3"), accounting);
    auto *operationLabel = label(QStringLiteral("Label8"), QStringLiteral("Operação"), accounting);
    m_operation = named<ui::DbRadioGroup>(QStringLiteral("cxDBRadioGroup1"), accounting);
    m_operation->setItems({QStringLiteral("Débito"), QStringLiteral("Crédito")});
    // Values pair with items by position: "Débito" stores "D" and "Crédito" stores "C".
    m_operation->setValues({QStringLiteral("D"), QStringLiteral("C")});
    m_operation->setColumns(2);

    // This box is outside the chain, so no toggle turns it off.
    m_needsApproval = dataCheckBox(QStringLiteral("DBCheckBox5"), QStringLiteral("Necessita Aprovação"), m_generalPage);

    auto *accountingGrid = new QGridLayout(accounting);
    accountingGrid->addWidget(m_commitmentLabel, 0, 0);
    accountingGrid->addWidget(m_commitment, 0, 1);
    accountingGrid->addWidget(m_commitmentLookup, 0, 2);
    accountingGrid->addWidget(m_commitmentDescription, 0, 3);
    accountingGrid->addWidget(historyLabel, 1, 0);
    accountingGrid->addWidget(m_history, 1, 1);
    accountingGrid->addWidget(m_historyLookup, 1, 2);
    accountingGrid->addWidget(m_historyDescription, 1, 3);
    accountingGrid->addWidget(operationLabel, 2, 0);
    accountingGrid->addWidget(m_operation, 2, 1, 1, 3);
    accountingGrid->setColumnMinimumWidth(1, 110);
    accountingGrid->setColumnStretch(3, 1);

    auto *titleGrid = new QGridLayout(titleUpdate);
    titleGrid->addWidget(titleFieldLabel, 0, 0);
    titleGrid->addWidget(m_titleField, 0, 1);
    titleGrid->addWidget(modificationTypeLabel, 0, 2);
    titleGrid->addWidget(m_modificationType, 0, 3);
    titleGrid->addWidget(accountingFrame, 1, 0, 1, 5);
    titleGrid->setColumnStretch(4, 1);

    auto *complementGrid = new QGridLayout(complement);
    complementGrid->addWidget(complementTypeLabel, 0, 0);
    complementGrid->addWidget(m_complementType, 0, 1);
    complementGrid->addWidget(titleUpdateFrame, 1, 0, 1, 3);
    complementGrid->setColumnStretch(2, 1);

    auto *page = new QGridLayout(m_generalPage);
    page->addWidget(descriptionLabel, 0, 0);
    page->addWidget(m_description, 0, 1);
    page->addWidget(complementFrame, 1, 0, 1, 2);
    page->addWidget(m_needsApproval, 2, 0, 1, 2);
    page->setRowStretch(3, 1);

    m_complement->setOnClick([this] { complementToggled(); });
    m_titleUpdate->setOnClick([this] { titleUpdateToggled(); });
    m_accounted->setOnClick([this] { accountingToggled(); });
    // Leaving an edit runs its check; on a bad code the check shows an error, puts the focus back
    // and ends with SilentAbort.
    m_commitment->setOnExit([this] { checkCommitment(); });
    m_history->setOnExit([this] { checkHistory(); });
    m_commitment->setOnKeyDown([this](QKeyEvent *event) { commitmentKeyDown(event); });
    m_history->setOnKeyDown([this](QKeyEvent *event) { historyKeyDown(event); });
    connect(m_commitmentLookup, &QToolButton::clicked, this, guarded([this] { lookUpCommitment(); }));
    connect(m_historyLookup, &QToolButton::clicked, this, guarded([this] { lookUpHistory(); }));
    // A new title field reruns the forced values and the restrictions.
    m_titleField->setOnChange([this] { titleFieldChanged(); });
}

void TF_OcorrenciaPagarDetalhe::buildUsuario() {
    m_restrictedToUsers =
        dataCheckBox(QStringLiteral("cbUtilizaPermissaoUsuario"), QStringLiteral("Utiliza Permissão Usuário"), m_userPage);
    m_users = named<ui::DbGrid>(QStringLiteral("grdPermissaoUsuario"), m_userPage);
    m_users->setDataSource(m_allowedUsersSource);
    // The grid has one column, USUARIO.
    m_users->setColumns({{.fieldName = QStringLiteral("USUARIO"), .caption = QStringLiteral("Usuário"), .width = 614}});
    m_addUserButton = new QPushButton(QStringLiteral("Adiciona"), m_userPage);
    m_addUserButton->setObjectName(QStringLiteral("btnAdiciona"));
    m_removeUserButton = new QPushButton(QStringLiteral("Exclui"), m_userPage);
    m_removeUserButton->setObjectName(QStringLiteral("btnExclui"));
    // Neither button becomes a default button that Enter would press.
    for (QPushButton *button : {m_addUserButton, m_removeUserButton}) button->setAutoDefault(false);

    auto *userMenu = new ui::PopupMenu(m_users);
    userMenu->setObjectName(QStringLiteral("PopupMenu3"));
    m_addUserItem = userMenu->addItem(QStringLiteral("MenuItem1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert),
                                    [this] { addUser(); });
    m_removeUserItem = userMenu->addItem(QStringLiteral("MenuItem3"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                    [this] { removeUser(); });
    // The "&Modifica" item has no action, and it is hidden and disabled.
    auto *changeUserItem = userMenu->addItem(QStringLiteral("MenuItem2"), QStringLiteral("&Modifica"), QKeySequence(), {});
    changeUserItem->setVisible(false);
    changeUserItem->setEnabled(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_addUserButton);
    buttons->addWidget(m_removeUserButton);
    buttons->addStretch(1);
    auto *body = new QHBoxLayout;
    body->addWidget(m_users, 1);
    body->addLayout(buttons);
    auto *page = new QVBoxLayout(m_userPage);
    page->addWidget(m_restrictedToUsers);
    page->addLayout(body, 1);

    m_restrictedToUsers->setOnClick([this] { restrictionToggled(); });
    connect(m_addUserButton, &QPushButton::clicked, this, guarded([this] { addUser(); }));
    connect(m_removeUserButton, &QPushButton::clicked, this, guarded([this] { removeUser(); }));
}

// Base creation runs first. When the parent is not the list, the controls stay unbound.
void TF_OcorrenciaPagarDetalhe::FormCreate() {
    TF_DetailGrid2::FormCreate();
    // The list that makes this window is its parent; its rows are what the controls edit.
    if (auto *list = qobject_cast<TF_OcorrenciaPagar *>(parent())) bindTo(list->occurrenceSource());
}

// The combo boxes are bound to the description fields, not to the code fields; the codes are
// derived from the descriptions by deriveOccurrenceCodes.
void TF_OcorrenciaPagarDetalhe::bindTo(db::DataSource *source) {
    using namespace ocorrencia;
    auto bind = [source](auto *control, const QString &field) {
        control->setDataSource(source);
        control->setDataField(field);
    };
    bind(m_description, Descricao);
    bind(m_complement, Complemento);
    bind(m_complementType, DescricaoTipoComplemento);
    bind(m_titleUpdate, AtualizaTitulo);
    bind(m_titleField, DescricaoCampoModificacao);
    bind(m_modificationType, DescricaoTipoModificacao);
    bind(m_accounted, CONTABILIZAR);
    bind(m_commitment, Empenho);
    bind(m_commitmentDescription, DescricaoEmpenho);
    bind(m_history, Historico);
    bind(m_historyDescription, DescricaoHistorico);
    bind(m_operation, Operacao);
    bind(m_needsApproval, NECESSITA_APROVACAO);
    bind(m_restrictedToUsers, UTILIZA_PERMISSAO_USUARIO);
}

void TF_OcorrenciaPagarDetalhe::FormShow() {
    // Set before the base's FormShow runs.
    setFirstTabField(m_description);
    TF_DetailGrid2::FormShow();
    // Brings enablement and ticks in line with the row now shown, down the whole chain.
    complementToggled();
    // The flag is read again on every show. checkCommitment, EmpenhoRecusado and lookUpCommitment
    // use this copy; a bad configuration value throws here.
    m_planoContasUnificado = PlanoContasUnificado();
    m_commitmentLabel->setText(m_planoContasUnificado != 0 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    AjustaCampoModificacao();
    // The list must be opened before restrictionToggled and VerificaPermissaoUsuario read it.
    AbreUsuarioPermissao();
    // The box keeps its state from the row shown before; the user page follows this row.
    restrictionToggled();
    m_pages->setCurrentWidget(m_generalPage);
}

// The users of an occurrence are part of it: a user who may only look at it changes neither.
bool TF_OcorrenciaPagarDetalhe::VisualizacaoSomente() const { return mayNotUpdate() && isReadOnlyView(); }

// Closing before binding makes each call a refresh; add and remove call it to show their change.
void TF_OcorrenciaPagarDetalhe::AbreUsuarioPermissao() {
    m_allowedUsers->close();
    m_allowedUsers->paramByName(QStringLiteral("id_ocorrencia_pagar"))
        .setAsFloat(MainTable->fieldByName(ocorrencia::ID_OCORRENCIA_PAGAR).asFloat());
    m_allowedUsers->open();
}

void TF_OcorrenciaPagarDetalhe::complementToggled() {
    if (m_complement->isChecked()) {
        // On a new row, ticking the complement ticks title update too, so the chain below opens at
        // once.
        if (MainTable && MainTable->state() == db::Query::State::Insert)
            MainTable->fieldByName(ocorrencia::AtualizaTitulo).setAsInteger(1);
        for (QWidget *list : {m_complementType, m_titleField, m_modificationType}) giveLook(list, true);
        m_titleUpdate->setEnabled(true);
    } else {
        for (QWidget *list : {m_complementType, m_titleField, m_modificationType}) giveLook(list, false);
        m_titleUpdate->setEnabled(false);
        // Unticking the complement unticks title update as well, and the change carries on down
        // through titleUpdateToggled.
        Desmarca(m_titleUpdate);
    }
    titleUpdateToggled();
}

void TF_OcorrenciaPagarDetalhe::titleUpdateToggled() {
    const bool updatesTitle = m_titleUpdate->isChecked() && m_complement->isChecked();
    giveLook(m_titleField, updatesTitle);
    giveLook(m_modificationType, updatesTitle);
    // RestringePeloCampo below can turn the accounting box off again for "Pagamento Antecipado
    // Liberado".
    m_accounted->setEnabled(updatesTitle);
    accountingToggled();
    RestringePeloCampo();
}

void TF_OcorrenciaPagarDetalhe::accountingToggled() {
    // The complement box is not read here, because an unticked complement has already unticked
    // title update.
    const bool accounted = m_titleUpdate->isChecked() && m_accounted->isChecked();
    giveLook(m_commitment, accounted);
    giveLook(m_history, accounted);
    for (QWidget *control : std::initializer_list<QWidget *>{m_commitmentLookup, m_historyLookup, m_operation})
        control->setEnabled(accounted);
    if (!accounted) Desmarca(m_accounted);
}

// A box that the chain unticks stores its unticked value too: the screen shows what will be
// stored, also when its parent box is ticked again.
void TF_OcorrenciaPagarDetalhe::Desmarca(ui::DbCheckBox *box) {
    // A box that is already unticked needs nothing.
    if (!box->isChecked()) return;
    db::Field *bound = box->field();
    const bool editing = MainTable && (MainTable->state() == db::Query::State::Edit || MainTable->state() == db::Query::State::Insert);
    // While the row is being edited the unticked value goes into the field; otherwise only the
    // screen is unticked and the row is left as it is.
    if (bound && editing)
        bound->setAsString(box->valueUnchecked());
    else
        box->setChecked(false);
}

void TF_OcorrenciaPagarDetalhe::AjustaCampoModificacao() {
    using namespace ocorrencia;
    const QString campo = m_titleField->currentText();
    // The forced values apply to a new row, and to a stored one only once its title field
    // really changed.
    auto forced = [this] {
        if (!MainTable) return false;
        if (MainTable->state() == db::Query::State::Insert) return true;
        if (MainTable->state() != db::Query::State::Edit) return false;
        const db::Field &field = MainTable->fieldByName(DescricaoCampoModificacao);
        return field.asString() != db::Field::textOf(field.oldValue(), field.dataType());
    };
    if (campo == QStringLiteral("Data Desconto")) {
        if (forced()) {
            MainTable->fieldByName(DescricaoTipoComplemento).setAsString(QStringLiteral("Data"));
            MainTable->fieldByName(DescricaoTipoModificacao).setAsString(QStringLiteral("Sobrepor"));
        }
    } else if (campo == QStringLiteral("Pagamento Antecipado Liberado")) {
        if (forced()) {
            MainTable->fieldByName(DescricaoTipoComplemento).setAsString(QStringLiteral("Caracter"));
            MainTable->fieldByName(DescricaoTipoModificacao).setAsString(QStringLiteral("Sobrepor"));
            // This matches RestringePeloCampo, which turns the accounting box off for this field.
            MainTable->fieldByName(CONTABILIZAR).setAsInteger(0);
        }
    }
    // Runs even when nothing was forced, so the look always follows the field shown.
    RestringePeloCampo();
}

// The title field fixes the complement and modification types of "Data Desconto" and
// "Pagamento Antecipado Liberado", and the latter is never accounted; within what the boxes
// above allow, the rest can be used. A control that cannot be used also looks so.
void TF_OcorrenciaPagarDetalhe::RestringePeloCampo() {
    // The title field's own combo box is left alone here. Example: with both boxes ticked and
    // "Data Desconto", both type lists are off and the accounting box stays on; with "Pagamento
    // Antecipado Liberado" the accounting box goes off too.
    const QString campo = m_titleField->currentText();
    const bool antecipado = campo == QStringLiteral("Pagamento Antecipado Liberado");
    const bool tiposFixos = antecipado || campo == QStringLiteral("Data Desconto");
    const bool complemento = m_complement->isChecked();
    const bool atualizaTitulo = complemento && m_titleUpdate->isChecked();
    giveLook(m_complementType, complemento && !tiposFixos);
    giveLook(m_modificationType, atualizaTitulo && !tiposFixos);
    m_accounted->setEnabled(atualizaTitulo && !antecipado);
}

void TF_OcorrenciaPagarDetalhe::titleFieldChanged() { AjustaCampoModificacao(); }

void TF_OcorrenciaPagarDetalhe::checkCommitment() {
    using namespace ocorrencia;
    const db::Field &empenho = MainTable->fieldByName(Empenho);
    // An empty code is not checked; its description is still fetched below.
    if (!empenho.isNull() && !EmpenhoCadastrado(empenho.value(), m_planoContasUnificado)) {
        // The description of the code before it would pass for this one's.
        MainTable->fieldByName(DescricaoEmpenho).clear();
        ui::showError(EmpenhoRecusado(m_planoContasUnificado));
        m_commitment->setFocus();
        // The focus has already gone back to the edit before this abort.
        throw SilentAbort();
    }
    MainTable->fieldByName(DescricaoEmpenho)
        .setValue(GetValorCampo(QStringLiteral("nexor_ger.empenho"), QStringLiteral("descricao"), QStringLiteral("codigo_empenho"),
                                QString(), empenho.asFloat()));
}

void TF_OcorrenciaPagarDetalhe::checkHistory() {
    using namespace ocorrencia;
    const db::Field &historico = MainTable->fieldByName(Historico);
    // The check uses the edit's text, bound as a string, while the description below is looked up
    // by the field as a number.
    if (!historico.isNull() && !HistoricoCadastrado(m_history->text())) {
        MainTable->fieldByName(DescricaoHistorico).clear();
        ui::showError(HistoricoRecusado());
        m_history->setFocus();
        throw SilentAbort();
    }
    MainTable->fieldByName(DescricaoHistorico)
        .setValue(GetValorCampo(QStringLiteral("nexor_fis.historico"), QStringLiteral("descricao"), QStringLiteral("codigo_historico"),
                                QString(), historico.asFloat()));
}

// Each call replaces the shared dialog's SQL. setParams runs after the SQL is set, so the
// parameters it fills already exist. The column resultField sets which value is returned. A null
// result means nothing was picked, and the callers return on it.
QVariant TF_OcorrenciaPagarDetalhe::pesquisa(const QStringList &sql, qint32 resultField,
                                             const std::function<void(db::Query &)> &setParams) {
    TF_PesquisaGlobal *dialog = context().F_PesquisaGlobal;
    // The context holds the dialog through a QPointer, which is null if the dialog was never set
    // or has been destroyed.
    if (!dialog) throw Error(QStringLiteral("A janela de pesquisa não foi criada."));
    dialog->Query->clearSql();
    for (const QString &line : sql) dialog->Query->addSql(line);
    if (setParams) setParams(*dialog->Query);
    dialog->ResultField = resultField;
    dialog->WordSearch = true;
    return dialog->Open();
}

// A code picked in a lookup goes into the field and is then checked as if it had been typed.
void TF_OcorrenciaPagarDetalhe::lookUpCommitment() {
    // The search statement follows the unified chart flag, like the check does.
    const QVariant codigo = pesquisa(empenhoPesquisa(m_planoContasUnificado), 2);
    if (codigo.isNull()) return;
    MainTable->fieldByName(ocorrencia::Empenho).setValue(codigo);
    // The exit handler may be empty, so it is tested before the call.
    if (const ui::ExitHandler exit = m_commitment->onExit()) exit();
}

void TF_OcorrenciaPagarDetalhe::lookUpHistory() {
    const QVariant codigo = pesquisa(historicoPesquisa(), 2);
    if (codigo.isNull()) return;
    MainTable->fieldByName(ocorrencia::Historico).setValue(codigo);
    if (const ui::ExitHandler exit = m_history->onExit()) exit();
}

// F3 is the key of the "..." button beside the edit: it does nothing while the button is
// off, as in the read-only view.
void TF_OcorrenciaPagarDetalhe::commitmentKeyDown(QKeyEvent *event) {
    if (event->key() != Qt::Key_F3) return;
    // The key is accepted even while the button is off, so it is used up in both cases.
    event->accept();
    if (m_commitmentLookup->isEnabled()) lookUpCommitment();
}

void TF_OcorrenciaPagarDetalhe::historyKeyDown(QKeyEvent *event) {
    if (event->key() != Qt::Key_F3) return;
    event->accept();
    if (m_historyLookup->isEnabled()) lookUpHistory();
}

void TF_OcorrenciaPagarDetalhe::restrictionToggled() {
    const bool restricted = m_restrictedToUsers->isChecked();
    // The grid only changes colour here; whether the user can change the list depends on the
    // buttons and menu items below.
    ui::setControlLook(m_users, restricted ? ui::ControlLook::Window : ui::ControlLook::ButtonFace);
    // In the read-only view the list can't be changed even when it is restricted.
    const bool changeable = restricted && !VisualizacaoSomente();
    for (QWidget *button : {static_cast<QWidget *>(m_addUserButton), static_cast<QWidget *>(m_removeUserButton)})
        button->setEnabled(changeable);
    m_addUserItem->setEnabled(changeable);
    m_removeUserItem->setEnabled(changeable);
}

// The occurrence must exist in the database before a user can be listed for it: a new or
// changed row is saved first, and a failed save lists nobody. The user goes in on the session
// at once, outside the list query's cached updates.
void TF_OcorrenciaPagarDetalhe::addUser() {
    if (VisualizacaoSomente()) throw SilentAbort();
    const db::Query::State state = MainTable->state();
    if (state == db::Query::State::Edit || state == db::Query::State::Insert) {
        // Grava runs first, then Altera; the id is read only after both, so a new row gives its
        // saved id.
        Grava();
        Altera();
    }
    const double idOcorrencia = MainTable->fieldByName(ocorrencia::ID_OCORRENCIA_PAGAR).asFloat();
    // The id is bound to the search, so the dialog offers users according to this occurrence.
    const QVariant usuario = pesquisa(usuariosPermitidosPesquisa(), 1, [idOcorrencia](db::Query &query) {
        query.paramByName(QStringLiteral("id_ocorrencia_pagar")).setAsFloat(idOcorrencia);
    });
    if (usuario.isNull()) return;
    db::Query insert;
    insert.setSql(usuarioDaOcorrenciaInsert());
    insert.paramByName(QStringLiteral("USUARIO")).setAsString(usuario.toString());
    insert.paramByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).setAsFloat(idOcorrencia);
    // The insert is run on the session at once; reopening the list then shows it.
    insert.execSql();
    AbreUsuarioPermissao();
}

void TF_OcorrenciaPagarDetalhe::removeUser() {
    if (VisualizacaoSomente()) throw SilentAbort();
    // With no user listed there is nothing to delete, so the call ends quietly.
    if (!m_allowedUsers->isActive() || m_allowedUsers->isEmpty()) throw SilentAbort();
    // The default answer is No, so only an explicit Yes deletes.
    if (ui::Dialogs::current().message(ui::MessageKind::Confirmation, QStringLiteral("Deseja excluir registro?"),
                                       {ui::Answer::Yes, ui::Answer::No}, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    db::Query remove;
    remove.setSql(usuarioDaOcorrenciaDelete());
    // Deletes the user row the users query is on.
    remove.paramByName(QStringLiteral("ID_OCORRENCIA_PAGAR_USUARIO"))
        .setAsFloat(m_allowedUsers->fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR_USUARIO")).asFloat());
    remove.execSql();
    AbreUsuarioPermissao();
}

void TF_OcorrenciaPagarDetalhe::VerificaPermissaoUsuario() {
    // Without an open main table there is no row to check.
    if (!MainTable || !MainTable->isActive()) return;
    const bool hasUser = m_allowedUsers->isActive() && !m_allowedUsers->isEmpty();
    // The flag is compared as a number, so only 1 needs a listed user; a flag of 0 or a listed
    // user passes.
    if (MainTable->fieldByName(ocorrencia::UTILIZA_PERMISSAO_USUARIO).asFloat() != 1 || hasUser) return;
    ui::showError(kPermissaoSemUsuario);
    // The focus is only moved to the box when it can take it.
    if (m_restrictedToUsers->isVisible() && m_restrictedToUsers->isEnabled()) m_restrictedToUsers->setFocus();
    Altera();
    throw SilentAbort();
}

void TF_OcorrenciaPagarDetalhe::exitClicked() {
    // The base's exit runs first, and the user check follows it.
    TF_DetailGrid2::exitClicked();
    VerificaPermissaoUsuario();
}

void TF_OcorrenciaPagarDetalhe::FormClose(ui::CloseAction &Action) {
    // As with exit, the base's close work comes before the user check.
    TF_DetailGrid2::FormClose(Action);
    VerificaPermissaoUsuario();
}

} // namespace nexor::patch
