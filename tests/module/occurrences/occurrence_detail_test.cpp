// The occurrence detail window on the demo register, its handlers run as the window runs
// them: the check-box chain, the title-field adjustments, the checks of typed codes and the
// rule on leaving with user permission but no user.

#include "module/occurrences/occurrence_list_window.h"
#include "module/occurrences/occurrence_detail_window.h"
#include "module/units/module_connection.h"

#include "core/db/database_error.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/control_look.h"
#include "core/ui/db_check_box.h"
#include "core/ui/db_combo_box.h"
#include "core/ui/db_edit.h"
#include "core/ui/db_grid.h"
#include "core/ui/db_radio_group.h"
#include "core/ui/flat_tool_button.h"
#include "core/ui/page_control.h"
#include "core/ui/scripted_dialogs.h"
#include "module/framework/windows/create_window.h"
#include "support/named_child.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace nexor;
using namespace nexor::patch;
using nexor::testing::namedChild;

namespace {

class OccurrenceDetailTest : public ModuleConnectionTest {
protected:
    void SetUp() override {
        ModuleConnectionTest::SetUp();
        application.setErrorHandler([this](QObject *, const Error &error) {
            errors << error.message();
            databaseErrors += dynamic_cast<const db::DatabaseError *>(&error) != nullptr;
        });
        list = createWindow<TF_OcorrenciaPagar>(application, context);
        query = namedChild<db::Query>(list, "Q_Ocorrencia_Pagar");
        query->open();
        detail = namedChild<TF_OcorrenciaPagarDetalhe>(list, "F_OcorrenciaPagarDetalhe");
        detail->MainTable = query;
        findControls();
    }
    // The detail window's controls, by their names.
    void findControls() {
        DBEdit1 = namedChild<ui::DbEdit>(detail, "DBEdit1");
        DBEdit2 = namedChild<ui::DbEdit>(detail, "DBEdit2");
        DBEdit3 = namedChild<ui::DbEdit>(detail, "DBEdit3");
        DBCheckBox1 = namedChild<ui::DbCheckBox>(detail, "DBCheckBox1");
        DBCheckBox2 = namedChild<ui::DbCheckBox>(detail, "DBCheckBox2");
        DBCheckBox3 = namedChild<ui::DbCheckBox>(detail, "DBCheckBox3");
        cbUtilizaPermissaoUsuario = namedChild<ui::DbCheckBox>(detail, "cbUtilizaPermissaoUsuario");
        DBComboBox1 = namedChild<ui::DbComboBox>(detail, "DBComboBox1");
        DBComboBox2 = namedChild<ui::DbComboBox>(detail, "DBComboBox2");
        DBComboBox3 = namedChild<ui::DbComboBox>(detail, "DBComboBox3");
        cxDBRadioGroup1 = namedChild<ui::DbRadioGroup>(detail, "cxDBRadioGroup1");
        grdPermissaoUsuario = namedChild<ui::DbGrid>(detail, "grdPermissaoUsuario");
        Label6 = namedChild<QLabel>(detail, "Label6");
        pgAbas = namedChild<ui::PageControl>(detail, "pgAbas");
        tbsGeral = namedChild<QWidget>(detail, "tbsGeral");
        SpeedButton1 = namedChild<QToolButton>(detail, "SpeedButton1");
        B_Grava = namedChild<QAbstractButton>(detail, "B_Grava");
        btnAdiciona = namedChild<QPushButton>(detail, "btnAdiciona");
        btnExclui = namedChild<QPushButton>(detail, "btnExclui");
        MenuItem1 = namedChild<QAction>(detail, "MenuItem1");
        MenuItem2 = namedChild<QAction>(detail, "MenuItem2");
        MenuItem3 = namedChild<QAction>(detail, "MenuItem3");
    }
    void TearDown() override {
        application.release(list);
        ModuleConnectionTest::TearDown();
    }

    // The detail window prepared for the occurrence, in edit state, as its showing does.
    void goTo(int id) {
        for (query->first(); !query->eof(); query->next())
            if (query->fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).asInteger() == id) break;
    }
    void showOccurrence(int id) {
        goTo(id);
        query->edit();
        detail->onShow()();
    }
    void showNewOccurrence() {
        query->insert();
        detail->onShow()();
    }
    QString field(const char *name) { return query->fieldByName(QString::fromUtf8(name)).asString(); }
    void mayNotUpdate(bool on) { setPermissions(false, on, false); }
    // Runs steps inside the detail window's next modal showing, once it is active, then
    // leaves it.
    void whileShown(std::function<void()> steps) {
        QTimer::singleShot(0, detail, [this, steps = std::move(steps)] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(detail));
            steps();
            namedChild<QAbstractButton>(detail, "B_Sair")->click();
        });
    }

    // A user's pick in a drop-down list: the change handler runs before the field is written.
    static void pick(ui::DbComboBox *list, const QString &item) {
        list->setCurrentIndex(list->findText(item));
        emit list->activated(list->currentIndex());
    }

    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed{dialogs};
    ModuleContext context;
    ui::Application application;
    TF_OcorrenciaPagar *list = nullptr;
    TF_OcorrenciaPagarDetalhe *detail = nullptr;
    db::Query *query = nullptr;
    QStringList errors;  // what reached the application's error handler
    int databaseErrors = 0;

    ui::DbEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr, *DBEdit3 = nullptr;
    ui::DbCheckBox *DBCheckBox1 = nullptr, *DBCheckBox2 = nullptr, *DBCheckBox3 = nullptr, *cbUtilizaPermissaoUsuario = nullptr;
    ui::DbComboBox *DBComboBox1 = nullptr, *DBComboBox2 = nullptr, *DBComboBox3 = nullptr;
    ui::DbRadioGroup *cxDBRadioGroup1 = nullptr;
    ui::DbGrid *grdPermissaoUsuario = nullptr;
    QLabel *Label6 = nullptr;
    ui::PageControl *pgAbas = nullptr;
    QWidget *tbsGeral = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QAbstractButton *B_Grava = nullptr;
    QPushButton *btnAdiciona = nullptr, *btnExclui = nullptr;
    QAction *MenuItem1 = nullptr, *MenuItem2 = nullptr, *MenuItem3 = nullptr;
};

bool enabledLook(QWidget *control) { return control->isEnabled() && ui::controlLook(control) == ui::ControlLook::Window; }

// What cannot be used under the boxes ticked, or because of the title field, is disabled and
// looks so: the title-field rule never enables what an unticked box above it locks.
TEST_F(OccurrenceDetailTest, OnlyWhatCanBeUsedIsEnabled) {
    const struct {
        int id;  // 0: a new occurrence
        bool tipo, campo, operacao, contabilizar;
    } cases[] = {
        {0, false, false, false, false},
        {1, false, false, false, false},  // no complement
        {2, true, false, false, false},   // complement without title update
        {5, true, true, true, true},      // "Valor Título"
        {7, false, true, false, true},    // "Data Desconto" fixes both types
        {8, false, true, false, false},   // "Pagamento Antecipado Liberado" is never accounted
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        c.id ? showOccurrence(c.id) : showNewOccurrence();
        const struct {
            QWidget *control;
            bool usable;
        } controls[] = {{DBComboBox1, c.tipo}, {DBComboBox2, c.campo}, {DBComboBox3, c.operacao}};
        for (const auto &control : controls) {
            EXPECT_EQ(control.control->isEnabled(), control.usable) << control.control->objectName().toStdString();
            EXPECT_EQ(ui::controlLook(control.control), control.usable ? ui::ControlLook::Window : ui::ControlLook::Menu)
                << control.control->objectName().toStdString();
        }
        EXPECT_EQ(DBCheckBox1->isEnabled(), c.contabilizar);
        query->cancel();
    }
    EXPECT_EQ(Label6->text(), QStringLiteral("Empenho"));
    EXPECT_EQ(pgAbas->currentWidget(), tbsGeral);
}

TEST_F(OccurrenceDetailTest, UntickingTheComplementLocksTheChain) {
    showOccurrence(4);  // complement, title update, accounted with commitment and history
    EXPECT_TRUE(enabledLook(DBEdit2));
    EXPECT_TRUE(cxDBRadioGroup1->isEnabled());
    DBCheckBox2->click();
    EXPECT_EQ(field("Complemento"), QStringLiteral("0"));
    EXPECT_FALSE(DBCheckBox3->isChecked());
    EXPECT_FALSE(DBCheckBox3->isEnabled());
    EXPECT_EQ(field("Atualiza Titulo"), QStringLiteral("0")) << "the box shows what its field holds";
    for (QWidget *control : std::initializer_list<QWidget *>{DBComboBox2, DBEdit2, DBEdit3})
        EXPECT_FALSE(enabledLook(control)) << control->objectName().toStdString();
    EXPECT_FALSE(DBCheckBox1->isChecked());
    EXPECT_FALSE(SpeedButton1->isEnabled());
    EXPECT_FALSE(cxDBRadioGroup1->isEnabled());

    query->post();  // the before-post step stores what no longer applies as cleared
    EXPECT_EQ(QStringList({field("Tipo Complemento"), field("Campo Modificação"), field("Tipo Modificação"),
                           field("Atualiza Titulo"), field("CONTABILIZAR"), field("Empenho"), field("Histórico")}),
              QStringList({"V", "N", "N", "0", "0", "", ""}));
}

// Ticked again, the complement finds the boxes below it as they are shown: unticked, and
// stored so.
TEST_F(OccurrenceDetailTest, ReTickingTheComplementStoresWhatTheBoxesShow) {
    showOccurrence(4);
    DBCheckBox2->click();
    DBCheckBox2->click();
    EXPECT_TRUE(DBCheckBox3->isEnabled());
    EXPECT_FALSE(DBCheckBox3->isChecked());
    EXPECT_FALSE(DBCheckBox1->isEnabled());
    query->post();
    EXPECT_EQ(QStringList({field("Complemento"), field("Atualiza Titulo"), field("Campo Modificação"), field("CONTABILIZAR")}),
              QStringList({"1", "0", "N", "0"}));
}

TEST_F(OccurrenceDetailTest, ANewOccurrenceWithComplementUpdatesTheTitle) {
    showNewOccurrence();
    EXPECT_EQ(field("ID_OCORRENCIA_PAGAR"), QStringLiteral("11"));
    query->cancel();
    showNewOccurrence();
    EXPECT_EQ(field("ID_OCORRENCIA_PAGAR"), QStringLiteral("12")) << "a discarded new row used its number";
    EXPECT_EQ(QStringList({field("Complemento"), field("Atualiza Titulo"), field("Tipo Complemento"), field("Campo Modificação"),
                           field("Tipo Modificação"), field("NECESSITA_APROVACAO"), field("UTILIZA_PERMISSAO_USUARIO")}),
              QStringList({"0", "0", "V", "N", "N", "0", "0"}));
    EXPECT_FALSE(DBCheckBox3->isEnabled());
    DBCheckBox2->click();
    EXPECT_EQ(field("Atualiza Titulo"), QStringLiteral("1"));
    EXPECT_TRUE(DBCheckBox3->isChecked());
    EXPECT_TRUE(enabledLook(DBComboBox2));
}

// Without its sequence New fails before the window opens, and the list is as it was; with the
// sequence back, New saves exactly one occurrence.
TEST_F(OccurrenceDetailTest, ANewThatCannotDrawItsNumberLeavesTheListAsItWas) {
    exec(*session, QStringLiteral("DROP SEQUENCE nexor_fin.sq_ocorrencia_pagar"));
    query->first();
    QAbstractButton *newButton = namedChild<QAbstractButton>(list, "B_Novo");
    newButton->click();
    EXPECT_EQ(errors.size(), 1) << "the missing sequence is told";
    EXPECT_EQ(query->state(), db::Query::State::Browse);
    EXPECT_FALSE(query->updatesPending());
    EXPECT_EQ(field("ID_OCORRENCIA_PAGAR"), QStringLiteral("1"));

    exec(*session, QStringLiteral("CREATE SEQUENCE nexor_fin.sq_ocorrencia_pagar START WITH 11"));
    QTimer::singleShot(0, detail, [this] {
        DBEdit1->setFocus();
        QTest::keyClicks(DBEdit1, QStringLiteral("Cheque devolvido"));
        B_Grava->click();
    });
    newButton->click();
    EXPECT_FALSE(query->updatesPending());
    EXPECT_EQ(rows(*session, QStringLiteral("select id_ocorrencia_pagar || ' ' || descricao from nexor_fin.ocorrencia_pagar "
                                            "where id_ocorrencia_pagar > 10")),
              QStringList{QStringLiteral("11 Cheque devolvido")});
    int listed = 0;
    for (query->first(); !query->eof(); query->next()) ++listed;
    EXPECT_EQ(listed, 11);
}

TEST_F(OccurrenceDetailTest, TitleFieldPicksForceTheirValuesOnANewOccurrence) {
    showNewOccurrence();
    DBCheckBox2->click();
    DBCheckBox1->click();
    pick(DBComboBox2, QStringLiteral("Pagamento Antecipado Liberado"));
    EXPECT_EQ(field("Descrição Tipo Complemento"), QStringLiteral("Caracter"));
    EXPECT_EQ(field("Descrição Tipo Modificação"), QStringLiteral("Sobrepor"));
    EXPECT_EQ(field("CONTABILIZAR"), QStringLiteral("0"));
    EXPECT_FALSE(DBCheckBox1->isChecked());
    EXPECT_FALSE(DBComboBox1->isEnabled());
    EXPECT_FALSE(DBComboBox3->isEnabled());
    EXPECT_FALSE(DBCheckBox1->isEnabled());

    pick(DBComboBox2, QStringLiteral("Data Desconto"));
    EXPECT_EQ(field("Descrição Tipo Complemento"), QStringLiteral("Data"));
    EXPECT_EQ(field("Descrição Tipo Modificação"), QStringLiteral("Sobrepor"));
    EXPECT_TRUE(DBCheckBox1->isEnabled());
    EXPECT_FALSE(DBComboBox1->isEnabled());
}

// On a stored occurrence the forced values wait until the title field really changed: the
// pick reaches the field only when the list is left.
TEST_F(OccurrenceDetailTest, OnAStoredOccurrenceThePickMustDifferFromTheStoredField) {
    showOccurrence(5);  // "Número", "Valor Título", "Somar"
    pick(DBComboBox2, QStringLiteral("Data Desconto"));
    EXPECT_EQ(field("Descrição Tipo Complemento"), QStringLiteral("Número"));
    EXPECT_EQ(field("Descrição Tipo Modificação"), QStringLiteral("Somar"));
    EXPECT_FALSE(DBComboBox1->isEnabled());

    DBComboBox2->updateRecord();
    pick(DBComboBox2, QStringLiteral("Data Desconto"));
    EXPECT_EQ(field("Descrição Tipo Complemento"), QStringLiteral("Data"));
    EXPECT_EQ(field("Descrição Tipo Modificação"), QStringLiteral("Sobrepor"));
}

TEST_F(OccurrenceDetailTest, TypedCodesAreCheckedWhenLeft) {
    const struct {
        const char *field;
        const char *typed;
        int unifiedChart;
        const char *refusal;      // empty when accepted
        const char *description;  // the description then shown
    } cases[] = {
        {"Empenho", "42102", 0, "", "TARIFAS BANCÁRIAS"},
        {"Empenho", "7001", 0, "Empenho desativado ou não cadastrado !", ""},
        {"Empenho", "42", 0, "", "DESPESAS FINANCEIRAS GERAIS"},
        {"Empenho", "42", 1, "Conta contábil desativada ou não cadastrada!", ""},
        {"Empenho", "", 0, "", ""},
        {"Histórico", "105", 0, "", "TARIFAS BANCÁRIAS"},
        {"Histórico", "999", 0, "Histórico não cadastrado !", ""},
        {"Histórico", "", 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        exec(*session, QStringLiteral("UPDATE nexor.config_nexor SET plano_contas_unificado = %1").arg(c.unifiedChart));
        showOccurrence(4);
        dialogs.clear();
        const bool commitment = QString::fromUtf8(c.field) == QStringLiteral("Empenho");
        ui::DbEdit *edit = commitment ? DBEdit2 : DBEdit3;
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        edit->updateRecord();
        bool refused = false;
        try {
            edit->onExit()();
        } catch (const SilentAbort &) {
            refused = true;
        }
        EXPECT_EQ(refused, *c.refusal != 0);
        EXPECT_EQ(dialogs.texts().join(u'|'), QString::fromUtf8(c.refusal));
        if (!refused) {
            EXPECT_EQ(field(commitment ? "Descrição Empenho" : "Descrição Histórico"), QString::fromUtf8(c.description));
        }
        EXPECT_EQ(Label6->text(), c.unifiedChart ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
        query->cancel();
    }
}

TEST_F(OccurrenceDetailTest, UserPermissionWithoutAUserCannotBeLeft) {
    showOccurrence(8);  // restricted, with its user
    ui::CloseAction action = ui::CloseAction::Hide;
    dialogs.queueAnswer(ui::Answer::No);  // the close question, for the change below
    query->fieldByName(QStringLiteral("UTILIZA_PERMISSAO_USUARIO")).setAsInteger(1);
    EXPECT_NO_THROW(detail->onClose()(action));
    query->cancel();

    showOccurrence(2);
    query->fieldByName(QStringLiteral("UTILIZA_PERMISSAO_USUARIO")).setAsInteger(1);
    dialogs.clear();
    dialogs.queueAnswer(ui::Answer::Yes);  // saved by the close question, then refused
    EXPECT_THROW(detail->onClose()(action), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                            QStringLiteral("Atenção! Não é permitido gravar uma instrução que \"Utiliza Permissão "
                                                           "Usuário\" sem informar um usuário. Por favor, verifique!")}));
    EXPECT_EQ(query->state(), db::Query::State::Edit) << "back to change";
    EXPECT_EQ(scalar(*session, QStringLiteral("select utiliza_permissao_usuario from nexor_fin.ocorrencia_pagar "
                                              "where id_ocorrencia_pagar = 2")).toInt(),
              1)
        << "the row was saved before the rule";
}

// The page of users: its box colours the list and gates the buttons and their menu items.
TEST_F(OccurrenceDetailTest, ThePermissionBoxGatesTheUserPage) {
    showOccurrence(1);  // not restricted, the first row shown: the box never changed
    EXPECT_FALSE(btnAdiciona->isEnabled());
    EXPECT_EQ(ui::controlLook(grdPermissaoUsuario), ui::ControlLook::ButtonFace);
    query->cancel();
    showOccurrence(8);  // restricted
    for (bool restricted : {true, false}) {
        SCOPED_TRACE(restricted);
        if (cbUtilizaPermissaoUsuario->isChecked() != restricted) cbUtilizaPermissaoUsuario->click();
        EXPECT_EQ(ui::controlLook(grdPermissaoUsuario), restricted ? ui::ControlLook::Window : ui::ControlLook::ButtonFace);
        EXPECT_EQ(btnAdiciona->isEnabled(), restricted);
        EXPECT_EQ(btnExclui->isEnabled(), restricted);
        EXPECT_EQ(MenuItem1->isEnabled(), restricted);
        EXPECT_EQ(MenuItem3->isEnabled(), restricted);
        EXPECT_FALSE(MenuItem2->isVisible());
    }
}

// The occurrence must be saved before a user is listed for it: when it cannot be, the save's
// error ends the click and nobody is listed.
TEST_F(OccurrenceDetailTest, AddingAUserToAnOccurrenceThatCannotBeSavedListsNobody) {
    showNewOccurrence();  // no description, which the table requires
    cbUtilizaPermissaoUsuario->click();
    btnAdiciona->click();
    EXPECT_EQ(databaseErrors, 1) << errors.join(u'\n').toStdString();
    EXPECT_EQ(scalar(*session, QStringLiteral("select count(*) from nexor_fin.ocorrencia_pagar_usuario")).toInt(), 1);
    EXPECT_EQ(scalar(*session, QStringLiteral("select count(*) from nexor_fin.ocorrencia_pagar")).toInt(), 10);
    EXPECT_TRUE(dialogs.shown().empty());
    query->cancel();
}

TEST_F(OccurrenceDetailTest, DeletingFromAnEmptyUserListAsksNothing) {
    showOccurrence(1);
    cbUtilizaPermissaoUsuario->click();  // restricted, and nobody listed yet
    ASSERT_TRUE(btnExclui->isEnabled());
    btnExclui->click();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    query->cancel();
}

// A user who may not update sees the occurrence's users but changes none: the buttons are
// off, and the save that adding would start never runs.
TEST_F(OccurrenceDetailTest, TheReadOnlyViewChangesNoUser) {
    mayNotUpdate(true);
    goTo(8);  // restricted, with its user
    whileShown([this] {
        EXPECT_TRUE(cbUtilizaPermissaoUsuario->isChecked());
        EXPECT_EQ(ui::controlLook(grdPermissaoUsuario), ui::ControlLook::Window);
        for (QObject *control : std::initializer_list<QObject *>{btnAdiciona, btnExclui, MenuItem1, MenuItem3})
            EXPECT_FALSE(control->property("enabled").toBool()) << control->objectName().toStdString();
        query->fieldByName(QStringLiteral("Descrição")).setAsString(QStringLiteral("Apenas olhando"));
        btnAdiciona->click();
        btnExclui->click();
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(query->state(), db::Query::State::Edit) << "nothing posted";
        EXPECT_EQ(scalar(*session, QStringLiteral("select count(*) from nexor_fin.ocorrencia_pagar_usuario")).toInt(), 1);
    });
    detail->AlteraRegistro(*query);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    mayNotUpdate(false);
    goTo(8);  // the same box state: the page follows the row shown all the same
    whileShown([this] { EXPECT_TRUE(btnAdiciona->isEnabled()); });
    detail->AlteraRegistro(*query);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The read-only view locks the "..." lookup buttons with the rest, and a later showing for a
// user who may change the row finds them as the row asks.
TEST_F(OccurrenceDetailTest, TheReadOnlyViewLocksTheLookupButtonsAndPutsThemBack) {
    QToolButton *historyLookup = namedChild<QToolButton>(detail, "SpeedButton2");
    mayNotUpdate(true);
    goTo(4);  // accounted, with commitment and history
    whileShown([&] {
        EXPECT_FALSE(SpeedButton1->isEnabled());
        EXPECT_FALSE(historyLookup->isEnabled());
        const QString commitment = field("Empenho");
        QTest::keyClick(DBEdit2, Qt::Key_F3);  // the key of the lookup does nothing either
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_TRUE(errors.isEmpty()) << "no lookup was asked for";
        EXPECT_EQ(field("Empenho"), commitment);
    });
    detail->AlteraRegistro(*query);

    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    mayNotUpdate(false);
    whileShown([&] {
        EXPECT_TRUE(SpeedButton1->isEnabled());
        EXPECT_TRUE(historyLookup->isEnabled());
    });
    detail->AlteraRegistro(*query);
}

} // namespace
