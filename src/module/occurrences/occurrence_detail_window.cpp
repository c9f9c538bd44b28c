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
#include "module/patch_module/patch_module.h"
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

// Read at each showing; one value for every instance.
int g_planoContasUnificado = 0;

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

ui::DbCheckBox *dataCheckBox(const QString &name, const QString &caption, QWidget *parent) {
    auto *box = new ui::DbCheckBox(caption, parent);
    box->setObjectName(name);
    box->setValueChecked(QStringLiteral("1"));
    box->setValueUnchecked(QStringLiteral("0"));
    return box;
}

ui::CheckBoxFrame *titledFrame(const QString &name, QCheckBox *title, QWidget *parent) {
    auto *frame = new ui::CheckBoxFrame(title, parent);
    frame->setObjectName(name);
    return frame;
}

} // namespace

TF_OcorrenciaPagarDetalhe::TF_OcorrenciaPagarDetalhe(ui::Application &application, QWidget *parent)
    : TF_DetailGrid2(application, parent) {
    setObjectName(QStringLiteral("F_OcorrenciaPagarDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Ocorrência Pagar"));
    setFixedSize(660, 438);

    Q_UsuarioPermissao = new db::Query(this);
    Q_UsuarioPermissao->setObjectName(QStringLiteral("Q_UsuarioPermissao"));
    Q_UsuarioPermissao->setSql(usuariosDaOcorrencia());
    ds_UsuarioPermissao = new db::DataSource(this);
    ds_UsuarioPermissao->setObjectName(QStringLiteral("ds_UsuarioPermissao"));
    ds_UsuarioPermissao->setDataSet(Q_UsuarioPermissao);

    pgAbas = new ui::PageControl(clientArea());
    pgAbas->setObjectName(QStringLiteral("pgAbas"));
    tbsGeral = pgAbas->addPage(QStringLiteral("tbsGeral"), QStringLiteral("Geral"));
    tbsUsuario = pgAbas->addPage(QStringLiteral("tbsUsuario"), QStringLiteral("Usuário"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pgAbas);
    buildGeral();
    buildUsuario();
}

void TF_OcorrenciaPagarDetalhe::buildGeral() {
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Descrição"), tbsGeral);
    DBEdit1 = named<ui::DbEdit>(QStringLiteral("DBEdit1"), tbsGeral);

    DBCheckBox2 = dataCheckBox(QStringLiteral("DBCheckBox2"), QStringLiteral("Complemento"), nullptr);
    GroupBox1 = titledFrame(QStringLiteral("GroupBox1"), DBCheckBox2, tbsGeral);
    QWidget *complement = GroupBox1->content();
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Tipo"), complement);
    DBComboBox1 = named<ui::DbComboBox>(QStringLiteral("DBComboBox1"), complement);
    DBComboBox1->setItems(descriptionsOf(complementTypes()));

    DBCheckBox3 = dataCheckBox(QStringLiteral("DBCheckBox3"), QStringLiteral("Atualiza Título"), nullptr);
    GroupBox2 = titledFrame(QStringLiteral("GroupBox2"), DBCheckBox3, complement);
    QWidget *titleUpdate = GroupBox2->content();
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("Campo"), titleUpdate);
    DBComboBox2 = named<ui::DbComboBox>(QStringLiteral("DBComboBox2"), titleUpdate);
    DBComboBox2->setItems(descriptionsOf(titleFields()));
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("Operação"), titleUpdate);
    DBComboBox3 = named<ui::DbComboBox>(QStringLiteral("DBComboBox3"), titleUpdate);
    DBComboBox3->setItems(descriptionsOf(modificationTypes()));

    DBCheckBox1 = dataCheckBox(QStringLiteral("DBCheckBox1"), QStringLiteral("Contabilizar"), nullptr);
    GroupBox3 = titledFrame(QStringLiteral("GroupBox3"), DBCheckBox1, titleUpdate);
    QWidget *accounting = GroupBox3->content();
    Label6 = label(QStringLiteral("Label6"), QStringLiteral("Empenho"), accounting);
    DBEdit2 = named<ui::DbEdit>(QStringLiteral("DBEdit2"), accounting);
    SpeedButton1 = lookupButton(QStringLiteral("SpeedButton1"), accounting);
    DBText2 = boldNavyText(QStringLiteral("DBText2"), accounting);
    Label7 = label(QStringLiteral("Label7"), QStringLiteral("Histórico"), accounting);
    DBEdit3 = named<ui::DbEdit>(QStringLiteral("DBEdit3"), accounting);
    SpeedButton2 = lookupButton(QStringLiteral("SpeedButton2"), accounting);
    DBText3 = boldNavyText(QStringLiteral("DBText3"), accounting);
    Label8 = label(QStringLiteral("Label8"), QStringLiteral("Operação"), accounting);
    cxDBRadioGroup1 = named<ui::DbRadioGroup>(QStringLiteral("cxDBRadioGroup1"), accounting);
    cxDBRadioGroup1->setItems({QStringLiteral("Débito"), QStringLiteral("Crédito")});
    cxDBRadioGroup1->setValues({QStringLiteral("D"), QStringLiteral("C")});
    cxDBRadioGroup1->setColumns(2);

    DBCheckBox5 = dataCheckBox(QStringLiteral("DBCheckBox5"), QStringLiteral("Necessita Aprovação"), tbsGeral);

    auto *accountingGrid = new QGridLayout(accounting);
    accountingGrid->addWidget(Label6, 0, 0);
    accountingGrid->addWidget(DBEdit2, 0, 1);
    accountingGrid->addWidget(SpeedButton1, 0, 2);
    accountingGrid->addWidget(DBText2, 0, 3);
    accountingGrid->addWidget(Label7, 1, 0);
    accountingGrid->addWidget(DBEdit3, 1, 1);
    accountingGrid->addWidget(SpeedButton2, 1, 2);
    accountingGrid->addWidget(DBText3, 1, 3);
    accountingGrid->addWidget(Label8, 2, 0);
    accountingGrid->addWidget(cxDBRadioGroup1, 2, 1, 1, 3);
    accountingGrid->setColumnMinimumWidth(1, 110);
    accountingGrid->setColumnStretch(3, 1);

    auto *titleGrid = new QGridLayout(titleUpdate);
    titleGrid->addWidget(Label4, 0, 0);
    titleGrid->addWidget(DBComboBox2, 0, 1);
    titleGrid->addWidget(Label5, 0, 2);
    titleGrid->addWidget(DBComboBox3, 0, 3);
    titleGrid->addWidget(GroupBox3, 1, 0, 1, 5);
    titleGrid->setColumnStretch(4, 1);

    auto *complementGrid = new QGridLayout(complement);
    complementGrid->addWidget(Label3, 0, 0);
    complementGrid->addWidget(DBComboBox1, 0, 1);
    complementGrid->addWidget(GroupBox2, 1, 0, 1, 3);
    complementGrid->setColumnStretch(2, 1);

    auto *page = new QGridLayout(tbsGeral);
    page->addWidget(Label2, 0, 0);
    page->addWidget(DBEdit1, 0, 1);
    page->addWidget(GroupBox1, 1, 0, 1, 2);
    page->addWidget(DBCheckBox5, 2, 0, 1, 2);
    page->setRowStretch(3, 1);

    DBCheckBox2->setOnClick([this] { DBCheckBox2Click(); });
    DBCheckBox3->setOnClick([this] { DBCheckBox3Click(); });
    DBCheckBox1->setOnClick([this] { DBCheckBox1Click(); });
    DBEdit2->setOnExit([this] { DBEdit2Exit(); });
    DBEdit3->setOnExit([this] { DBEdit3Exit(); });
    DBEdit2->setOnKeyDown([this](QKeyEvent *event) { DBEdit2KeyDown(event); });
    DBEdit3->setOnKeyDown([this](QKeyEvent *event) { DBEdit3KeyDown(event); });
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
    DBComboBox2->setOnChange([this] { DBComboBox2Change(); });
}

void TF_OcorrenciaPagarDetalhe::buildUsuario() {
    cbUtilizaPermissaoUsuario =
        dataCheckBox(QStringLiteral("cbUtilizaPermissaoUsuario"), QStringLiteral("Utiliza Permissão Usuário"), tbsUsuario);
    grdPermissaoUsuario = named<ui::DbGrid>(QStringLiteral("grdPermissaoUsuario"), tbsUsuario);
    grdPermissaoUsuario->setDataSource(ds_UsuarioPermissao);
    grdPermissaoUsuario->setColumns({{.fieldName = QStringLiteral("USUARIO"), .caption = QStringLiteral("Usuário"), .width = 614}});
    btnAdiciona = new QPushButton(QStringLiteral("Adiciona"), tbsUsuario);
    btnAdiciona->setObjectName(QStringLiteral("btnAdiciona"));
    btnExclui = new QPushButton(QStringLiteral("Exclui"), tbsUsuario);
    btnExclui->setObjectName(QStringLiteral("btnExclui"));
    for (QPushButton *button : {btnAdiciona, btnExclui}) button->setAutoDefault(false);

    PopupMenu3 = new ui::PopupMenu(grdPermissaoUsuario);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    MenuItem1 = PopupMenu3->addItem(QStringLiteral("MenuItem1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert),
                                    [this] { btnAdicionaClick(); });
    MenuItem3 = PopupMenu3->addItem(QStringLiteral("MenuItem3"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                    [this] { btnExcluiClick(); });
    MenuItem2 = PopupMenu3->addItem(QStringLiteral("MenuItem2"), QStringLiteral("&Modifica"), QKeySequence(), {});
    MenuItem2->setVisible(false);
    MenuItem2->setEnabled(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnAdiciona);
    buttons->addWidget(btnExclui);
    buttons->addStretch(1);
    auto *body = new QHBoxLayout;
    body->addWidget(grdPermissaoUsuario, 1);
    body->addLayout(buttons);
    auto *page = new QVBoxLayout(tbsUsuario);
    page->addWidget(cbUtilizaPermissaoUsuario);
    page->addLayout(body, 1);

    cbUtilizaPermissaoUsuario->setOnClick([this] { cbUtilizaPermissaoUsuarioClick(); });
    connect(btnAdiciona, &QPushButton::clicked, this, guarded([this] { btnAdicionaClick(); }));
    connect(btnExclui, &QPushButton::clicked, this, guarded([this] { btnExcluiClick(); }));
}

void TF_OcorrenciaPagarDetalhe::FormCreate() {
    TF_DetailGrid2::FormCreate();
    auto *list = qobject_cast<TF_OcorrenciaPagar *>(parent());
    if (!list) list = F_OcorrenciaPagar.data();
    if (list) bindTo(list->DS_Ocorrencia_Pagar);
}

void TF_OcorrenciaPagarDetalhe::bindTo(db::DataSource *source) {
    using namespace ocorrencia;
    auto bind = [source](auto *control, const QString &field) {
        control->setDataSource(source);
        control->setDataField(field);
    };
    bind(DBEdit1, Descricao);
    bind(DBCheckBox2, Complemento);
    bind(DBComboBox1, DescricaoTipoComplemento);
    bind(DBCheckBox3, AtualizaTitulo);
    bind(DBComboBox2, DescricaoCampoModificacao);
    bind(DBComboBox3, DescricaoTipoModificacao);
    bind(DBCheckBox1, CONTABILIZAR);
    bind(DBEdit2, Empenho);
    bind(DBText2, DescricaoEmpenho);
    bind(DBEdit3, Historico);
    bind(DBText3, DescricaoHistorico);
    bind(cxDBRadioGroup1, Operacao);
    bind(DBCheckBox5, NECESSITA_APROVACAO);
    bind(cbUtilizaPermissaoUsuario, UTILIZA_PERMISSAO_USUARIO);
}

void TF_OcorrenciaPagarDetalhe::FormShow() {
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow();
    DBCheckBox2Click();
    g_planoContasUnificado = PlanoContasUnificado();
    Label6->setText(g_planoContasUnificado != 0 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    AjustaCampoModificacao();
    AbreUsuarioPermissao();
    // The box keeps its state from the row shown before; the user page follows this row.
    cbUtilizaPermissaoUsuarioClick();
    pgAbas->setCurrentWidget(tbsGeral);
}

// The users of an occurrence are part of it: a user who may only look at it changes neither.
bool TF_OcorrenciaPagarDetalhe::VisualizacaoSomente() const { return NO_Update && (SaveObjectsNow || SavedObjectsCount > 0); }

void TF_OcorrenciaPagarDetalhe::AbreUsuarioPermissao() {
    Q_UsuarioPermissao->close();
    Q_UsuarioPermissao->paramByName(QStringLiteral("id_ocorrencia_pagar"))
        .setAsFloat(MainTable->fieldByName(ocorrencia::ID_OCORRENCIA_PAGAR).asFloat());
    Q_UsuarioPermissao->open();
}

void TF_OcorrenciaPagarDetalhe::DBCheckBox2Click() {
    if (DBCheckBox2->isChecked()) {
        if (MainTable && MainTable->state() == db::Query::State::Insert)
            MainTable->fieldByName(ocorrencia::AtualizaTitulo).setAsInteger(1);
        for (QWidget *list : {DBComboBox1, DBComboBox2, DBComboBox3}) giveLook(list, true);
        DBCheckBox3->setEnabled(true);
    } else {
        for (QWidget *list : {DBComboBox1, DBComboBox2, DBComboBox3}) giveLook(list, false);
        DBCheckBox3->setEnabled(false);
        Desmarca(DBCheckBox3);
    }
    DBCheckBox3Click();
}

void TF_OcorrenciaPagarDetalhe::DBCheckBox3Click() {
    const bool updatesTitle = DBCheckBox3->isChecked() && DBCheckBox2->isChecked();
    giveLook(DBComboBox2, updatesTitle);
    giveLook(DBComboBox3, updatesTitle);
    DBCheckBox1->setEnabled(updatesTitle);
    DBCheckBox1Click();
    RestringePeloCampo();
}

void TF_OcorrenciaPagarDetalhe::DBCheckBox1Click() {
    const bool accounted = DBCheckBox3->isChecked() && DBCheckBox1->isChecked();
    giveLook(DBEdit2, accounted);
    giveLook(DBEdit3, accounted);
    for (QWidget *control : std::initializer_list<QWidget *>{SpeedButton1, SpeedButton2, cxDBRadioGroup1}) control->setEnabled(accounted);
    if (!accounted) Desmarca(DBCheckBox1);
}

// A box that the chain unticks stores its unticked value too: the screen shows what will be
// stored, also when its parent box is ticked again.
void TF_OcorrenciaPagarDetalhe::Desmarca(ui::DbCheckBox *box) {
    if (!box->isChecked()) return;
    db::Field *bound = box->field();
    const bool editing = MainTable && (MainTable->state() == db::Query::State::Edit || MainTable->state() == db::Query::State::Insert);
    if (bound && editing)
        bound->setAsString(box->valueUnchecked());
    else
        box->setChecked(false);
}

void TF_OcorrenciaPagarDetalhe::AjustaCampoModificacao() {
    using namespace ocorrencia;
    const QString campo = DBComboBox2->currentText();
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
            MainTable->fieldByName(CONTABILIZAR).setAsInteger(0);
        }
    }
    RestringePeloCampo();
}

// The title field fixes the complement and modification types of "Data Desconto" and
// "Pagamento Antecipado Liberado", and the latter is never accounted; within what the boxes
// above allow, the rest can be used. A control that cannot be used also looks so.
void TF_OcorrenciaPagarDetalhe::RestringePeloCampo() {
    const QString campo = DBComboBox2->currentText();
    const bool antecipado = campo == QStringLiteral("Pagamento Antecipado Liberado");
    const bool tiposFixos = antecipado || campo == QStringLiteral("Data Desconto");
    const bool complemento = DBCheckBox2->isChecked();
    const bool atualizaTitulo = complemento && DBCheckBox3->isChecked();
    giveLook(DBComboBox1, complemento && !tiposFixos);
    giveLook(DBComboBox3, atualizaTitulo && !tiposFixos);
    DBCheckBox1->setEnabled(atualizaTitulo && !antecipado);
}

void TF_OcorrenciaPagarDetalhe::DBComboBox2Change() { AjustaCampoModificacao(); }

void TF_OcorrenciaPagarDetalhe::DBEdit2Exit() {
    using namespace ocorrencia;
    const db::Field &empenho = MainTable->fieldByName(Empenho);
    if (!empenho.isNull() && !EmpenhoCadastrado(empenho.value(), g_planoContasUnificado)) {
        // The description of the code before it would pass for this one's.
        MainTable->fieldByName(DescricaoEmpenho).clear();
        ui::showError(EmpenhoRecusado(g_planoContasUnificado));
        DBEdit2->setFocus();
        throw SilentAbort();
    }
    MainTable->fieldByName(DescricaoEmpenho)
        .setValue(GetValorCampo(QStringLiteral("nexor_ger.empenho"), QStringLiteral("descricao"), QStringLiteral("codigo_empenho"),
                                QString(), empenho.asFloat()));
}

void TF_OcorrenciaPagarDetalhe::DBEdit3Exit() {
    using namespace ocorrencia;
    const db::Field &historico = MainTable->fieldByName(Historico);
    if (!historico.isNull() && !HistoricoCadastrado(DBEdit3->text())) {
        MainTable->fieldByName(DescricaoHistorico).clear();
        ui::showError(HistoricoRecusado());
        DBEdit3->setFocus();
        throw SilentAbort();
    }
    MainTable->fieldByName(DescricaoHistorico)
        .setValue(GetValorCampo(QStringLiteral("nexor_fis.historico"), QStringLiteral("descricao"), QStringLiteral("codigo_historico"),
                                QString(), historico.asFloat()));
}

QVariant TF_OcorrenciaPagarDetalhe::pesquisa(const QStringList &sql, qint32 resultField,
                                             const std::function<void(db::Query &)> &setParams) {
    TF_PesquisaGlobal *dialog = PatchModule::instance().F_PesquisaGlobal;
    if (!dialog) throw Error(QStringLiteral("A janela de pesquisa não foi criada."));
    dialog->Query->clearSql();
    for (const QString &line : sql) dialog->Query->addSql(line);
    if (setParams) setParams(*dialog->Query);
    dialog->ResultField = resultField;
    dialog->WordSearch = true;
    return dialog->Open();
}

// A code picked in a lookup goes into the field and is then checked as if it had been typed.
void TF_OcorrenciaPagarDetalhe::SpeedButton1Click() {
    const QVariant codigo = pesquisa(empenhoPesquisa(g_planoContasUnificado), 2);
    if (codigo.isNull()) return;
    MainTable->fieldByName(ocorrencia::Empenho).setValue(codigo);
    if (const ui::ExitHandler exit = DBEdit2->onExit()) exit();
}

void TF_OcorrenciaPagarDetalhe::SpeedButton2Click() {
    const QVariant codigo = pesquisa(historicoPesquisa(), 2);
    if (codigo.isNull()) return;
    MainTable->fieldByName(ocorrencia::Historico).setValue(codigo);
    if (const ui::ExitHandler exit = DBEdit3->onExit()) exit();
}

void TF_OcorrenciaPagarDetalhe::DBEdit2KeyDown(QKeyEvent *event) {
    if (event->key() != Qt::Key_F3) return;
    event->accept();
    SpeedButton1Click();
}

void TF_OcorrenciaPagarDetalhe::DBEdit3KeyDown(QKeyEvent *event) {
    if (event->key() != Qt::Key_F3) return;
    event->accept();
    SpeedButton2Click();
}

void TF_OcorrenciaPagarDetalhe::cbUtilizaPermissaoUsuarioClick() {
    const bool restricted = cbUtilizaPermissaoUsuario->isChecked();
    ui::setControlLook(grdPermissaoUsuario, restricted ? ui::ControlLook::Window : ui::ControlLook::ButtonFace);
    const bool changeable = restricted && !VisualizacaoSomente();
    for (QWidget *button : {static_cast<QWidget *>(btnAdiciona), static_cast<QWidget *>(btnExclui)}) button->setEnabled(changeable);
    MenuItem1->setEnabled(changeable);
    MenuItem3->setEnabled(changeable);
}

// The occurrence must exist in the database before a user can be listed for it: a new or
// changed row is saved first, and a failed save lists nobody. The user goes in on the session
// at once, outside the list query's cached updates.
void TF_OcorrenciaPagarDetalhe::btnAdicionaClick() {
    if (VisualizacaoSomente()) throw SilentAbort();
    const db::Query::State state = MainTable->state();
    if (state == db::Query::State::Edit || state == db::Query::State::Insert) {
        Grava();
        Altera();
    }
    const double idOcorrencia = MainTable->fieldByName(ocorrencia::ID_OCORRENCIA_PAGAR).asFloat();
    const QVariant usuario = pesquisa(usuariosPermitidosPesquisa(), 1, [idOcorrencia](db::Query &query) {
        query.paramByName(QStringLiteral("id_ocorrencia_pagar")).setAsFloat(idOcorrencia);
    });
    if (usuario.isNull()) return;
    db::Query insert;
    insert.setSql(usuarioDaOcorrenciaInsert());
    insert.paramByName(QStringLiteral("USUARIO")).setAsString(usuario.toString());
    insert.paramByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).setAsFloat(idOcorrencia);
    insert.execSql();
    AbreUsuarioPermissao();
}

void TF_OcorrenciaPagarDetalhe::btnExcluiClick() {
    if (VisualizacaoSomente()) throw SilentAbort();
    if (!Q_UsuarioPermissao->isActive() || Q_UsuarioPermissao->isEmpty()) throw SilentAbort();
    if (ui::Dialogs::current().message(ui::MessageKind::Confirmation, QStringLiteral("Deseja excluir registro?"),
                                       {ui::Answer::Yes, ui::Answer::No}, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    db::Query remove;
    remove.setSql(usuarioDaOcorrenciaDelete());
    remove.paramByName(QStringLiteral("ID_OCORRENCIA_PAGAR_USUARIO"))
        .setAsFloat(Q_UsuarioPermissao->fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR_USUARIO")).asFloat());
    remove.execSql();
    AbreUsuarioPermissao();
}

void TF_OcorrenciaPagarDetalhe::VerificaPermissaoUsuario() {
    if (!MainTable || !MainTable->isActive()) return;
    const bool hasUser = Q_UsuarioPermissao->isActive() && !Q_UsuarioPermissao->isEmpty();
    if (MainTable->fieldByName(ocorrencia::UTILIZA_PERMISSAO_USUARIO).asFloat() != 1 || hasUser) return;
    ui::showError(kPermissaoSemUsuario);
    if (cbUtilizaPermissaoUsuario->isVisible() && cbUtilizaPermissaoUsuario->isEnabled()) cbUtilizaPermissaoUsuario->setFocus();
    Altera();
    throw SilentAbort();
}

void TF_OcorrenciaPagarDetalhe::B_SairClick() {
    TF_DetailGrid2::B_SairClick();
    VerificaPermissaoUsuario();
}

void TF_OcorrenciaPagarDetalhe::FormClose(ui::CloseAction &Action) {
    TF_DetailGrid2::FormClose(Action);
    VerificaPermissaoUsuario();
}

} // namespace nexor::patch
