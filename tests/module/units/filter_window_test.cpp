/*
 * Tests the global filter dialog TF_FiltroGlobal and the comma-text helpers it stores ordering in.
 * The tests cover values written by column type, operator buttons adding to the criterion, the
 * statement Filtro builds around the list's SQL, the test run that binds the list's parameters and
 * reads no rows, refused criteria, the ordering lists, and OK, Cancel and Esc on the shown dialog.
 * The fixture creates filtro_cliente with three rows, opens list on kBase and builds a fresh
 * dialog whose SQL_MAINTABLE is the list's statement. ScriptedDialogs records every message and
 * supplies the input answers.
 */
#include "module_connection.h"

#include "core/db/query.h"
#include "core/errors.h"
#include "core/db/format_settings.h"
#include "core/ui/application.h"
#include "core/ui/scripted_dialogs.h"
#include "module/framework/filter/filter_window.h"
#include "module/framework/filter/comma_text.h"
#include "support/named_child.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace nexor;
using namespace nexor::patch;
using nexor::testing::namedChild;

namespace {

// The list's base statement: code, name, registration date and balance of every client.
const QString kBase = QStringLiteral("select codigo, nome, cadastro, saldo from nexor.filtro_cliente");

// A list of clients (code, name, registration date, balance) with the list's query open on
// it, and a filter dialog made for each use as the list window makes it.
class FiltroTest : public ModuleConnectionTest {
protected:
    void SetUp() override {
        ModuleConnectionTest::SetUp();
        // Dates are set to day/month/year before the dialog is built; the date cases below depend
        // on it.
        defaultFormatSettings() = {QStringLiteral("dd/mm/yyyy"), u'/'};
        exec(*session, QStringLiteral("CREATE TABLE nexor.filtro_cliente (codigo NUMBER(10), nome VARCHAR2(40), "
                                      "cadastro DATE, saldo NUMBER(15,2))"));
        exec(*session, QStringLiteral("INSERT INTO nexor.filtro_cliente VALUES (1, 'ANA', TO_DATE('05/03/2024', "
                                      "'DD/MM/YYYY'), 10.5)"));
        // The doubled quote stores the name D'AVILA, with an apostrophe the dialog must double
        // again when it quotes it.
        exec(*session, QStringLiteral("INSERT INTO nexor.filtro_cliente VALUES (2, 'D''AVILA', TO_DATE('06/03/2024', "
                                      "'DD/MM/YYYY'), 20)"));
        // One client without a registration date, so filters on the date leave it out.
        exec(*session, QStringLiteral("INSERT INTO nexor.filtro_cliente VALUES (3, 'BRUNO', NULL, 30)"));
        list.setSqlText(kBase);
        list.open();
        filtro = std::make_unique<TF_FiltroGlobal>(application, context);
        // SQL_MAINTABLE is the list's sqlText(), which carries the trailing "\r\n" seen in the
        // Cancel test.
        filtro->SQL_MAINTABLE = list.sqlText();
    }
    void TearDown() override {
        // The dialog is destroyed before the list it points to is closed.
        filtro.reset();
        list.close();
        ModuleConnectionTest::TearDown();
    }

    // The dialog as Filtro leaves it when opened on the list, without showing it.
    void openOnList() {
        // The zero-delay timer fires only once Filtro's modal loop runs and clicks Cancel. Filtro
        // therefore fills the column lists from the open list and returns without waiting for a
        // user.
        filtro->MTable = &list;
        QTimer::singleShot(0, filtro.get(), [this] { namedChild<QToolButton>(filtro.get(), "B_Cancela")->click(); });
        filtro->Filtro(list, false);
    }

    void selectColumn(const QString &name) {
        // MatchFixedString matches the whole text, ignoring case; exactly one column must match.
        const auto found = namedChild<QListWidget>(filtro.get(), "ListFieldWhere")->findItems(name, Qt::MatchFixedString);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        namedChild<QListWidget>(filtro.get(), "ListFieldWhere")->setCurrentItem(found[0]);
    }

    QToolButton *button(const QString &name) { return filtro->findChild<QToolButton *>(name); }

    // Runs the statement on a new query and returns the first column of each row, as text and in
    // the order read.
    QStringList rowsOf(const QString &statement) {
        db::Query q;
        q.setSqlText(statement);
        QStringList codes;
        for (q.open(); !q.eof(); q.next()) codes << q.field(0).asString();
        return codes;
    }

    ModuleContext context;
    ui::Application application;
    ui::ScriptedDialogs dialogs;
    // Declared after dialogs, so the recorder exists when it is installed for the whole test.
    ui::ScopedDialogs scopedDialogs{dialogs};
    db::Query list;
    std::unique_ptr<TF_FiltroGlobal> filtro;
};

// Written items that hold a comma, quote or tab are quoted, with inner quotes doubled; an empty
// item is written as ""; no items give empty text. Each written case must also read back to the
// same items.
TEST(CommaText, ItemsAndTextBothWays) {
    const struct {
        QStringList items;
        const char *text;
    } written[] = {
        {{"CODIGO", "NOME desc"}, R"(CODIGO,"NOME desc")"},
        {{"A,B", "diz \"oi\"", "tab\there"}, "\"A,B\",\"diz \"\"oi\"\"\",\"tab\there\""},
        {{"", "X"}, R"("",X)"},
        {{}, ""},
    };
    for (const auto &c : written) {
        EXPECT_EQ(toCommaText(c.items), QString::fromUtf8(c.text));
        EXPECT_EQ(fromCommaText(QString::fromUtf8(c.text)), c.items) << c.text;
    }
    const struct {
        const char *text;
        QStringList items;
    } read[] = {
        {"CODIGO NOME desc", {"CODIGO", "NOME", "desc"}},  // blanks separate outside quotes
        {"  A ,  B  ", {"A", "B"}},
        {"A,,B", {"A", "", "B"}},
        {"A,", {"A", ""}},
        {R"("NOME desc" CODIGO)", {"NOME desc", "CODIGO"}},
        {R"("sem fim)", {"sem fim"}},
    };
    for (const auto &c : read) EXPECT_EQ(fromCommaText(QString::fromUtf8(c.text)), c.items) << c.text;
}

// An item ending in " desc" or " DESC" becomes the quoted name followed by the suffix in its own
// case. An ascending item in capitals, like CODIGO, stays bare. A lowercase, spaced or accented
// name is quoted, and an empty text gives an empty clause.
TEST(OrdemSQL, ADescendingItemBecomesTheQuotedNameFollowedByDesc) {
    const struct {
        const char *commaText;
        const char *orderBy;
    } cases[] = {
        {R"(CODIGO,"NOME desc")", R"(CODIGO,"NOME" desc)"},
        {R"("NOME DESC","SALDO desc")", R"("NOME" DESC,"SALDO" desc)"},
        {R"(  CODIGO  )", "CODIGO"},
        {R"("Data Cadastro")", R"("Data Cadastro")"},  // ascending: left as it stands
        {"Descrição", R"("Descrição")"},               // a title click's field: found only quoted
        {R"(CODIGO,nome,"Descrição desc")", R"(CODIGO,"nome","Descrição" desc)"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TF_FiltroGlobal::OrdemSQL(QString::fromUtf8(c.commaText)), QString::fromUtf8(c.orderBy)) << c.commaText;
}

TEST_F(FiltroTest, TheDialogHasItsControlsCaptionsAndHints) {
    // The window title, tab texts, group box title and button captions come in Portuguese.
    EXPECT_EQ(filtro->windowTitle(), "Filtro");
    EXPECT_EQ(namedChild<QTabWidget>(filtro.get(), "PageControl1")->tabText(0), "Critério de Seleção");
    EXPECT_EQ(namedChild<QTabWidget>(filtro.get(), "PageControl1")->tabText(1), "Classificação");
    EXPECT_EQ(namedChild<QGroupBox>(filtro.get(), "GroupBox1")->title(), "Operadores");
    const struct {
        const char *name;
        const char *caption;
        const char *hint;
    } buttons[] = {
        {"B_OK", "&OK", nullptr}, {"B_Cancela", "&Cancela", nullptr},
        {"SpeedButton1", "&Limpar", ""}, {"SpeedButton2", "&Restaurar", ""},
        {"SpeedButton3", "=", "Igual"}, {"SpeedButton6", "<>", "Diferente"},
        {"SpeedButton14", "<", "Menor"}, {"SpeedButton16", ">", "Maior"},
        {"SpeedButton13", "<=", "Menor ou Igual"}, {"SpeedButton15", ">=", "Maior ou Igual"},
        {"SpeedButton7", "Iniciado por", ""}, {"SpeedButton11", "Contendo", ""},
        {"SpeedButton10", "Finalizado por", ""}, {"SpeedButton12", "Período", ""},
        {"SpeedButton9", "E", ""}, {"SpeedButton8", "OU", ""},
        {"SpeedButton4", "(", "Abre Parênteses"}, {"SpeedButton5", ")", "Fecha Parênteses"},
        {"B_adiciona", "&Adiciona >>", ""}, {"B_Remove", "<< &Remove", ""},
    };
    for (const auto &b : buttons) {
        QToolButton *found = button(b.name);
        ASSERT_NE(found, nullptr) << b.name;
        EXPECT_EQ(found->text(), QString::fromUtf8(b.caption)) << b.name;
        // A null hint means the button's tooltip is not checked.
        if (b.hint) {
            EXPECT_EQ(found->toolTip(), QString::fromUtf8(b.hint)) << b.name;
        }
    }
    for (const char *name : {"ListFieldWhere", "ListFieldOrder", "ListFieldOrderSelect"})
        EXPECT_NE(filtro->findChild<QListWidget *>(name), nullptr) << name;
    EXPECT_NE(filtro->findChild<QPlainTextEdit *>("MemoWhere"), nullptr);
    EXPECT_EQ(filtro->findChild<QCheckBox *>("ckDesc")->text(), "Decrescente");
    // The dialog's test query uses the "Data_Base" connection.
    EXPECT_EQ(filtro->findChild<db::Query *>("Query1")->databaseName(), "Data_Base");
}

// ValorSQL writes the typed text for the selected column's type. Text is quoted with apostrophes
// doubled and blanks kept; numbers go in exactly as typed, blanks and comma included, so empty
// stays empty. A date is rewritten with two-digit day and month inside TO_DATE.
TEST_F(FiltroTest, ValuesAreWrittenAsSqlByTheColumnsKind) {
    openOnList();
    const struct {
        const char *column;
        const char *typed;
        const char *sql;
    } cases[] = {
        {"NOME", "D'AVILA", "'D''AVILA'"},
        {"NOME", " ana ", "' ana '"},
        {"NOME", "", "''"},
        {"CODIGO", "10", "10"},
        {"SALDO", " 1,5 ", " 1,5 "},  // a number exactly as typed
        {"SALDO", "", ""},
        {"CADASTRO", "05/03/2024", "TO_DATE('05/03/2024', 'DD-MM-YYYY')"},
        {"CADASTRO", " 5/3/2024 ", "TO_DATE('05/03/2024', 'DD-MM-YYYY')"},
    };
    for (const auto &c : cases) {
        selectColumn(c.column);
        EXPECT_EQ(filtro->ValorSQL(QString::fromUtf8(c.typed)), QString::fromUtf8(c.sql)) << c.column << " " << c.typed;
    }
    EXPECT_TRUE(dialogs.shown().empty());

    selectColumn("CADASTRO");
    // An impossible day, another format, a time, empty text or a word each show one error message
    // and throw SilentAbort, so the caller stops without a second report.
    for (const char *invalid : {"31/02/2024", "2024-03-05", "05/03/2024 10:00", "", "hoje"}) {
        dialogs.clear();
        EXPECT_THROW(filtro->ValorSQL(QString::fromUtf8(invalid)), SilentAbort) << invalid;
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, ui::MessageKind::Error);
        EXPECT_EQ(dialogs.shown()[0].text, "Data Inválida!\n\rEstilo válido : DD/MM/AAAA");
    }
}

// A year typed with two digits is the one within 50 years of today, and today is the
// dialog's, not the machine's.
TEST_F(FiltroTest, TwoDigitYearsFallWithinFiftyYearsOfToday) {
    openOnList();
    selectColumn("CADASTRO");
    const struct {
        QDate today;
        const char *typed;
        const char *date;
    } cases[] = {
        {QDate(2026, 12, 17), "01/01/99", "01/01/1999"},
        {QDate(2026, 12, 17), "01/01/26", "01/01/2026"},
        {QDate(2026, 12, 17), "01/01/75", "01/01/2075"},
        {QDate(2026, 12, 17), "01/01/76", "01/01/1976"},
        {QDate(2026, 12, 17), "1/1/0", "01/01/2000"},
        {QDate(2026, 12, 17), "01/01/1899", "01/01/1899"},  // four digits stay as typed
        {QDate(2026, 12, 17), "05/03", "05/03/2026"},       // no year: today's
        {QDate(2080, 6, 1), "01/01/29", "01/01/2129"},
        {QDate(2080, 6, 1), "01/01/31", "01/01/2031"},
        {QDate(1999, 1, 1), "01/01/49", "01/01/1949"},
        {QDate(1999, 1, 1), "01/01/48", "01/01/2048"},
        {QDate(1999, 1, 1), "01/01/50", "01/01/1950"},
    };
    for (const auto &c : cases) {
        // Hoje is replaced for each case, so the machine's clock plays no part.
        filtro->Hoje = [today = c.today] { return today; };
        EXPECT_EQ(filtro->ValorSQL(QString::fromUtf8(c.typed)),
                  QStringLiteral("TO_DATE('%1', 'DD-MM-YYYY')").arg(QString::fromUtf8(c.date)))
            << c.typed << " in " << c.today.year();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// Each case clears the dialogs, sets the criterion to "X" and clears the column selection, then
// selects the column if given, queues the answers and clicks the button. The criterion must end as
// "X" plus the appended text, with the message list as given.
TEST_F(FiltroTest, OperatorButtonsAppendTheirTextToTheCriterion) {
    openOnList();
    const struct {
        const char *button;
        const char *column;  // none selected when null
        QStringList answers;
        const char *appended;
        const char *message;  // shown instead, when any
    } cases[] = {
        {"SpeedButton3", "CODIGO", {"10"}, R"( "CODIGO" = 10)", nullptr},
        {"SpeedButton6", "NOME", {"D'AVILA"}, R"( "NOME" <> 'D''AVILA')", nullptr},
        {"SpeedButton14", "SALDO", {"20"}, R"( "SALDO" < 20)", nullptr},
        {"SpeedButton16", "SALDO", {"20"}, R"( "SALDO" > 20)", nullptr},
        {"SpeedButton13", "CADASTRO", {"5/3/2024"}, R"( "CADASTRO" <= TO_DATE('05/03/2024', 'DD-MM-YYYY'))", nullptr},
        {"SpeedButton15", "CODIGO", {"2"}, R"( "CODIGO" >= 2)", nullptr},
        {"SpeedButton3", "CODIGO", {""}, "", nullptr},
        {"SpeedButton3", nullptr, {"10"}, "", "Selecione um campo disponível!"},
        {"SpeedButton7", "NOME", {" d'a "}, R"( "NOME" like 'd''a%')", nullptr},
        {"SpeedButton11", "CODIGO", {"1"}, R"( "CODIGO" like '%1%')", nullptr},
        {"SpeedButton10", "NOME", {"A"}, R"( "NOME" like '%A')", nullptr},
        {"SpeedButton10", "NOME", {""}, "", nullptr},
        {"SpeedButton7", nullptr, {"A"}, "", "Nenhum campo foi selecionado !"},
        {"SpeedButton12", "CODIGO", {"1", "3"}, R"( "CODIGO" BETWEEN 1 AND 3)", nullptr},
        {"SpeedButton12", "NOME", {"", ""}, R"( "NOME" BETWEEN '' AND '')", nullptr},
        {"SpeedButton12", "SALDO", {"", ""}, R"( "SALDO" BETWEEN  AND )", nullptr},
        {"SpeedButton12", "CADASTRO", {"", ""}, "", "Data Inválida!\n\rEstilo válido : DD/MM/AAAA"},
        {"SpeedButton12", nullptr, {}, "", "Selecione um campo disponível!"},
        {"SpeedButton9", nullptr, {}, " AND ", nullptr},
        {"SpeedButton8", nullptr, {}, " OR ", nullptr},
        {"SpeedButton4", nullptr, {}, " ( ", nullptr},
        {"SpeedButton5", nullptr, {}, " ) ", nullptr},
    };
    for (const auto &c : cases) {
        dialogs.clear();
        namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->setPlainText("X");
        namedChild<QListWidget>(filtro.get(), "ListFieldWhere")->setCurrentRow(-1);
        if (c.column) selectColumn(c.column);
        for (const QString &answer : c.answers) dialogs.queueInput(answer);
        button(c.button)->click();
        EXPECT_EQ(namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->toPlainText(), "X" + QString::fromUtf8(c.appended)) << c.button << " " << c.column;
        EXPECT_EQ(dialogs.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList())
            << c.button << " " << c.column;
    }

    // With a column selected, each value button asks with its own caption and an empty prompt;
    // Period asks for a start and an end value, making 11 questions for 10 buttons.
    dialogs.clear();
    selectColumn("CODIGO");
    for (const char *name : {"SpeedButton3", "SpeedButton6", "SpeedButton14", "SpeedButton16", "SpeedButton13",
                             "SpeedButton15", "SpeedButton7", "SpeedButton11", "SpeedButton10", "SpeedButton12"})
        button(name)->click();
    EXPECT_EQ(dialogs.inputCaptions(),
              (QStringList{"Valor igual a", "Diferente de", "Menor que", "Maior que", "Menor ou igual a", "Maior ou igual a",
                           "Iniciado por", "Contendo", "Finalizado por", "Valor Inicial", "Valor Final"}));
    EXPECT_EQ(dialogs.prompts(), QStringList(11, QString())) << "an empty prompt";
}

// Filtro(list, true) builds the statement without showing the dialog. Blank criterion and extra
// condition are left out; when both are present they are joined as (criterion) AND (extra); the
// order clause follows a fixed comment with no space before it.
TEST_F(FiltroTest, TheCriterionWrapsTheBaseStatementAndTheTestRunReadsNoRows) {
    const QString wrapped = "SELECT * FROM ( " + list.sqlText() + ") X";
    const struct {
        const char *memo;
        const char *extra;
        const char *order;
        QString result;
        QString test;
        // The test query puts "1 = 0" before any order clause, so it reads no rows, and is left
        // closed. The built statement run through rowsOf gives the expected codes; NOME then
        // CODIGO descending orders ANA (1), BRUNO (3), D'AVILA (2).
        QStringList rows;
    } cases[] = {
        {"", "", "", wrapped, wrapped + " where 1 = 0", {"1", "2", "3"}},
        {" \n\t ", "  ", "", wrapped, wrapped + " where 1 = 0", {"1", "2", "3"}},
        {R"( "NOME" = 'D''AVILA')", "", "", wrapped + R"( where ( "NOME" = 'D''AVILA'))",
         wrapped + R"( where ( "NOME" = 'D''AVILA') and 1 = 0)", {"2"}},
        {"", "CODIGO > 1", "", wrapped + " where (CODIGO > 1)", wrapped + " where (CODIGO > 1) and 1 = 0", {"2", "3"}},
        {"SALDO < 25", "CODIGO > 1", "", wrapped + " where (SALDO < 25) AND (CODIGO > 1)",
         wrapped + " where (SALDO < 25) AND (CODIGO > 1) and 1 = 0", {"2"}},
        {"", "", R"(NOME,"CODIGO desc")", wrapped + R"(/* Clausula ORDER BY */ order by NOME,"CODIGO" desc)",
         wrapped + R"( where 1 = 0/* Clausula ORDER BY */ order by NOME,"CODIGO" desc)", {"1", "3", "2"}},
        {"", "", R"("SALDO desc")", wrapped + R"(/* Clausula ORDER BY */ order by "SALDO" desc)",
         wrapped + R"( where 1 = 0/* Clausula ORDER BY */ order by "SALDO" desc)", {"3", "2", "1"}},
    };
    for (const auto &c : cases) {
        // A fresh dialog for each case, so no criterion or order carries over.
        filtro = std::make_unique<TF_FiltroGlobal>(application, context);
        filtro->SQL_MAINTABLE = list.sqlText();
        namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->setPlainText(QString::fromUtf8(c.memo));
        filtro->CONDICAO_EXTRA = QString::fromUtf8(c.extra);
        filtro->setOrderCommaText(QString::fromUtf8(c.order));
        const QString result = filtro->Filtro(list, true);
        EXPECT_EQ(result, c.result) << c.memo << " | " << c.extra << " | " << c.order;
        EXPECT_EQ(namedChild<db::Query>(filtro.get(), "Query1")->sqlText(), c.test + "\r\n");
        EXPECT_FALSE(namedChild<db::Query>(filtro.get(), "Query1")->isActive());
        EXPECT_EQ(rowsOf(result), c.rows) << result.toStdString();
        // Filtro leaves the order text and the criterion as they came in.
        EXPECT_EQ(filtro->orderCommaText(), QString::fromUtf8(c.order)) << "handed back as it came";
        EXPECT_EQ(namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->toPlainText(), QString::fromUtf8(c.memo));
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(FiltroTest, TheTestRunBindsTheListsParametersWithTheirValuesAndTypes) {
    list.close();
    // A list statement with two parameters, one under a quoted name.
    list.setSqlText(kBase + " where codigo >= :pCodigo and cadastro >= :\"Desde\"");
    list.paramByName("pCodigo").setAsInteger(2);
    list.paramByName("Desde").setAsDateTime(db::toDayCount(QDateTime(QDate(2024, 3, 1), QTime())));
    list.open();
    filtro->SQL_MAINTABLE = list.sqlText();
    namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->setPlainText(R"("NOME" like 'D%')");

    const QString result = filtro->Filtro(list, true);
    // The hidden run copies each of the list's parameters, with its name, value and type, for the
    // caller to bind into the built statement.
    ASSERT_EQ(filtro->ParametersCount, 2);
    ASSERT_EQ(filtro->ParametersValues.size(), 2u);
    EXPECT_EQ(filtro->ParametersValues[0].name, "pCodigo");
    EXPECT_EQ(filtro->ParametersValues[0].value, QVariant(qint64(2)));
    EXPECT_EQ(filtro->ParametersValues[0].dataType, db::FieldType::Integer);
    EXPECT_EQ(filtro->ParametersValues[1].name, "Desde");
    EXPECT_EQ(filtro->ParametersValues[1].dataType, db::FieldType::DateTime);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('\n').toStdString();

    // Bound like that, the built statement returns only code 2. Code 1 is not >= 2, code 3 has no
    // date, and D'AVILA matches NOME like 'D%'.
    db::Query filtered;
    filtered.setSqlText(result);
    for (const auto &saved : filtro->ParametersValues) filtered.paramByName(saved.name).setValue(saved.value, saved.dataType);
    filtered.open();
    EXPECT_EQ(filtered.fieldByName("CODIGO").asInteger(), 2);
    filtered.next();
    EXPECT_TRUE(filtered.eof());

    list.close();
    list.setSqlText(kBase);
    list.open();
    // A new dialog on a list without parameters saves none.
    filtro = std::make_unique<TF_FiltroGlobal>(application, context);
    filtro->SQL_MAINTABLE = list.sqlText();
    filtro->Filtro(list, true);
    EXPECT_EQ(filtro->ParametersCount, 0);
    EXPECT_TRUE(filtro->ParametersValues.empty());
}

TEST_F(FiltroTest, ARefusedCriterionIsReportedAndAHiddenRunFailsBackToTheCaller) {
    // Each criterion or order is refused by the database when the test query is prepared.
    const struct {
        const char *memo;
        const char *order;
    } refused[] = {
        {"NOME = = 1", ""},
        {"NAO_EXISTE = 1", ""},
        {"", "NAO_EXISTE"},
        // One prepare runs one statement: a second one typed into the criterion is refused
        // with the whole text, and deletes nothing.
        {"1=1); DELETE FROM nexor.filtro_cliente WHERE (1=1", ""},
        {"1=1) X; DELETE FROM nexor.filtro_cliente; SELECT * FROM (SELECT 1 FROM DUAL", ""},
    };
    for (const auto &c : refused) {
        dialogs.clear();
        filtro = std::make_unique<TF_FiltroGlobal>(application, context);
        filtro->SQL_MAINTABLE = list.sqlText();
        namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->setPlainText(QString::fromUtf8(c.memo));
        filtro->setOrderCommaText(QString::fromUtf8(c.order));
        // A hidden run shows one error message, the fixed text followed by the database's message,
        // and throws SilentAbort back to the caller; the test query stays closed.
        EXPECT_THROW(filtro->Filtro(list, true), SilentAbort) << c.memo;
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.memo;
        EXPECT_EQ(dialogs.shown()[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
            "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"))
            << dialogs.shown()[0].text.toStdString();
        EXPECT_GT(dialogs.shown()[0].text.size(), 70) << "the database's message follows";
        EXPECT_FALSE(namedChild<db::Query>(filtro.get(), "Query1")->isActive());
    }
    // The table still holds its three rows, so no statement typed into the criterion ran.
    EXPECT_EQ(scalar(*session, "select count(*) from nexor.filtro_cliente").toInt(), 3);
}

TEST_F(FiltroTest, AnAccentedAliasIsOrderedByItsQuotedNameEitherWay) {
    list.close();
    // A column alias with an accent, only reachable when quoted.
    list.setSqlText(QStringLiteral("select codigo, nome \"Descrição\" from nexor.filtro_cliente"));
    list.open();
    filtro->SQL_MAINTABLE = list.sqlText();
    const struct {
        const char *order;
        const char *orderBy;
    } cases[] = {
        {"Descrição", R"(order by "Descrição")"},  // what a title click leaves
        {R"("Descrição desc")", R"(order by "Descrição" desc)"},
    };
    for (const auto &c : cases) {
        filtro->setOrderCommaText(QString::fromUtf8(c.order));
        // Whether left bare by a title click or given with desc, the alias is ordered by its
        // quoted name, and the database accepts it without a message.
        EXPECT_TRUE(filtro->Filtro(list, true).endsWith(QString::fromUtf8(c.orderBy))) << c.order;
        EXPECT_TRUE(dialogs.shown().empty()) << c.order;
    }
}

TEST_F(FiltroTest, ColumnsAreOfferedInAlphabeticalOrderAndChosenOnesAreNotOfferedForOrdering) {
    // The order is set before the dialog is opened, so the ordering list is filled with it in
    // place.
    filtro->setOrderCommaText(R"(saldo,"Nome DESC")");
    openOnList();
    auto items = [](QListWidget *list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
        return texts;
    };
    // The criterion list offers every column in alphabetical order.
    EXPECT_EQ(items(namedChild<QListWidget>(filtro.get(), "ListFieldWhere")), (QStringList{"CADASTRO", "CODIGO", "NOME", "SALDO"}));
    // The ordering list leaves out SALDO and NOME, already chosen as "saldo" and "Nome DESC": case
    // and a desc suffix are ignored when matching.
    EXPECT_EQ(items(namedChild<QListWidget>(filtro.get(), "ListFieldOrder")), (QStringList{"CADASTRO", "CODIGO"}));

    namedChild<QListWidget>(filtro.get(), "ListFieldOrder")->setCurrentRow(1);
    namedChild<QCheckBox>(filtro.get(), "ckDesc")->setChecked(true);
    // Adiciona moves the selected column (CODIGO, row 1) to the chosen list, adding " desc" when
    // the box is checked, and removes it from the offered ones.
    namedChild<QToolButton>(filtro.get(), "B_adiciona")->click();
    EXPECT_EQ(items(namedChild<QListWidget>(filtro.get(), "ListFieldOrderSelect")), (QStringList{"saldo", "Nome DESC", "CODIGO desc"}));
    EXPECT_EQ(items(namedChild<QListWidget>(filtro.get(), "ListFieldOrder")), QStringList{"CADASTRO"});
    EXPECT_EQ(filtro->orderCommaText(), R"(saldo,"Nome DESC","CODIGO desc")");

    // " desc" is stripped only as written by Adiciona; the name goes back in its place.
    for (int row : {2, 1, 0}) {
        namedChild<QListWidget>(filtro.get(), "ListFieldOrderSelect")->setCurrentRow(row);
        namedChild<QToolButton>(filtro.get(), "B_Remove")->click();
    }
    EXPECT_EQ(items(namedChild<QListWidget>(filtro.get(), "ListFieldOrder")), (QStringList{"CADASTRO", "CODIGO", "Nome DESC", "saldo"}));
    EXPECT_EQ(namedChild<QListWidget>(filtro.get(), "ListFieldOrderSelect")->count(), 0);

    namedChild<QListWidget>(filtro.get(), "ListFieldOrder")->setCurrentRow(-1);
    namedChild<QToolButton>(filtro.get(), "B_adiciona")->click();  // nothing selected: nothing happens
    EXPECT_EQ(namedChild<QListWidget>(filtro.get(), "ListFieldOrderSelect")->count(), 0);
}

TEST_F(FiltroTest, ShownTheDialogStaysOpenOnARefusedCriterionAndCancelHandsBackTheStatement) {
    namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->setPlainText("NOME = 'ANA'");
    QString result;
    // The steps run inside Filtro's modal loop.
    QTimer::singleShot(0, filtro.get(), [this] {
        EXPECT_TRUE(filtro->isVisible());
        namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->setPlainText("NOME = = 1");
        // On a refused criterion OK shows the error and leaves the dialog open.
        namedChild<QToolButton>(filtro.get(), "B_OK")->click();
        EXPECT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(filtro->isVisible()) << "stays open for correction";
        namedChild<QToolButton>(filtro.get(), "SpeedButton1")->click();
        EXPECT_EQ(namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->toPlainText(), "");
        // Restaurar puts back the criterion as it was when Filtro was called, not the last text
        // typed.
        namedChild<QToolButton>(filtro.get(), "SpeedButton2")->click();
        EXPECT_EQ(namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->toPlainText(), "NOME = 'ANA'") << "restored as Filtro found it";
        namedChild<QToolButton>(filtro.get(), "B_OK")->click();
    });
    // OK with a valid criterion closes the dialog and returns the wrapped statement with the
    // criterion in parentheses.
    result = filtro->Filtro(list, false);
    EXPECT_EQ(result, "SELECT * FROM ( " + list.sqlText() + ") X where (NOME = 'ANA')");

    filtro = std::make_unique<TF_FiltroGlobal>(application, context);
    filtro->SQL_MAINTABLE = list.sqlText();
    QTimer::singleShot(0, filtro.get(), [this] {
        namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->setPlainText("CODIGO = 1");
        namedChild<QToolButton>(filtro.get(), "B_Cancela")->click();
    });
    // Cancel returns the list's statement as given and leaves the list's own SQL unchanged, typed
    // criterion or not.
    EXPECT_EQ(filtro->Filtro(list, false), list.sqlText());
    EXPECT_EQ(list.sqlText(), kBase + "\r\n");

    // Esc is Cancel, also from the criterion's text box.
    filtro = std::make_unique<TF_FiltroGlobal>(application, context);
    filtro->SQL_MAINTABLE = list.sqlText();
    QTimer::singleShot(0, filtro.get(), [this] {
        namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->setPlainText("CODIGO = 1");
        namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere")->setFocus();
        // Esc pressed inside the criterion's text box still cancels the dialog.
        QTest::keyClick(namedChild<QPlainTextEdit>(filtro.get(), "MemoWhere"), Qt::Key_Escape);
        // If Esc did not close it, the failure is recorded and Cancel is clicked, so the modal
        // call below still returns.
        if (filtro->isVisible()) {
            ADD_FAILURE() << "Esc left the dialog open";
            namedChild<QToolButton>(filtro.get(), "B_Cancela")->click();
        }
    });
    EXPECT_EQ(filtro->Filtro(list, false), list.sqlText());
}

} // namespace
