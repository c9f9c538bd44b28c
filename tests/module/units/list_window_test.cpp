/*
 * Tests the grid register window TF_EntryGrid2 through ItemList, a subclass that builds an item
 * query, a data source and a grid over nexor.teste_item. ItemList counts the new, change and
 * delete actions and records each listing instead of previewing it. The tests cover the tool bar
 * and menu, how permission flags enable actions, and how a title click wraps the main SQL in an
 * ORDER BY and toggles the direction. They also cover how filters wrap the base statement and keep
 * the order and parameters, the filter-builder dialog, rereading the current row, printing
 * listings, and key handling. The fixture creates the window in SetUp and sets its SQL, and the
 * tests call show() before anything that needs the query open or keyboard focus.
 */
#include "record_windows_fixture.h"

#include "core/report/static_text.h"
#include "core/ui/db_grid.h"
#include "core/ui/flat_tool_button.h"
#include "core/ui/query_table_model.h"
#include "core/ui/toolkit_grid_view.h"
#include "module/framework/windows/create_window.h"
#include "module/framework/registers/list_window.h"
#include "support/named_child.h"
#include "module/framework/filter/filter_window.h"
#include "module/framework/listings/plain_grid_listing.h"

#include <QAction>
#include <QHeaderView>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace nexor;
using namespace nexor::patch;
using nexor::testing::namedChild;

namespace {

// A register on the items: its query and a grid over it, with the record actions counted
// and the listings kept instead of previewed.
class ItemList : public TF_EntryGrid2 {
public:
    using TF_EntryGrid2::TF_EntryGrid2;

    // The base FormCreate runs first so the client area exists before the query, data source and
    // grid are placed in it.
    void FormCreate() override {
        TF_EntryGrid2::FormCreate();
        setWindowTitle(QStringLiteral("Itens"));
        Q_Item = new db::Query(this);
        DS_Item = new db::DataSource(this);
        DS_Item->setDataSet(Q_Item);
        auto *layout = new QVBoxLayout(clientArea());
        DBGrid1 = new ui::DbGrid(clientArea());
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setDataSource(DS_Item);
        // VALOR is a grid column but hidden, which lets a later test check that a reopen keeps the
        // column hidden.
        DBGrid1->setColumns({{.fieldName = QStringLiteral("ID")},
                             {.fieldName = QStringLiteral("NOME")},
                             {.fieldName = QStringLiteral("VALOR"), .visible = false}});
        // Connects header clicks on this grid to the window's title-click ordering, as the
        // header-click test shows.
        bindTitleClick(DBGrid1);
        // A second focusable widget after the grid gives Enter somewhere to move the focus to.
        Edit1 = new QLineEdit(clientArea());
        layout->addWidget(DBGrid1);
        layout->addWidget(Edit1);
        // Makes the item query the window's main table; GetSQLPrincipal then returns its SQL text.
        MainTable = Q_Item;
    }
    // These overrides only count, so the tests can see whether a shortcut reached the action
    // without opening a record window.
    void newClicked() override { ++novo; }
    void changeClicked() override { ++altera; }
    void deleteClicked() override { ++exclui; }
    using TF_EntryGrid2::printClicked;
    using TF_EntryGrid2::setPrintable;

    db::Query *Q_Item = nullptr;
    db::DataSource *DS_Item = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    int novo = 0, altera = 0, exclui = 0;
    QStringList listings;  // class and title of each listing shown

protected:
    // Records "class title" for each listing. The static_cast assumes every listing passed here is
    // a TF_Listagem.
    void showListing(ReportTemplate &listing) override {
        listings << QString::fromLatin1(listing.metaObject()->className()) + u' '
                        + static_cast<TF_Listagem &>(listing).QRLabel1->text();
    }
};

class EntryGridTest : public RecordWindowTest {
protected:
    // The SQL is set after the window is created, in three lines ordered by id; the window is not
    // shown yet, so tests can change the SQL or permissions first.
    void SetUp() override {
        RecordWindowTest::SetUp();
        window = createWindow<ItemList>(application, context);
        list = window->Q_Item;
        list->setSql({QStringLiteral("select id, nome, valor"), QStringLiteral("  from nexor.teste_item"),
                      QStringLiteral(" order by id")});
    }
    // Waiting for activation makes sure keyboard shortcuts sent later reach this window.
    void show() {
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Walks the whole query from the first row, which leaves its cursor at eof.
    QStringList listed() {
        QStringList shown;
        for (list->first(); !list->eof(); list->next()) shown << list->fieldByName(QStringLiteral("NOME")).asString();
        return shown;
    }

    ItemList *window = nullptr;
    db::Query *list = nullptr;
};

// B_Print starts disabled, since nothing has been marked printable yet.
TEST_F(EntryGridTest, TheWindowHasItsToolBarAndMenu) {
    const struct {
        const char *name, *caption, *hint;
        bool enabled;
    } buttons[] = {
        {"B_Novo", "&Novo", "Cria um novo registro (Ins)", true},
        {"B_Altera", "&Altera", "Altera o registro corrente (Alt+Enter)", true},
        {"B_Exclui", "&Exclui", "Exclui o registro corrente (Ctrl+Del)", true},
        {"B_Filtro", "&Filtro", "Filtra os dados (Ctrl+F)", true},
        {"B_Print", "&Imprime", "Imprime relatório de conferência (Ctrl+P)", false},
        {"B_Sair", "&Sair", "Fechar a tela (Alt+F4)", true},
    };
    for (const auto &b : buttons) {
        auto *button = window->findChild<ui::FlatToolButton *>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption)) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint)) << b.name;
        EXPECT_EQ(button->size(), QSize(67, 26)) << b.name;
        EXPECT_EQ(button->isEnabled(), b.enabled) << b.name;
    }
    const struct {
        const char *name, *caption;
        QKeySequence shortcut;
    } items[] = {
        {"Novo1", "&Novo", QKeySequence(Qt::Key_Insert)},
        {"Altera1", "&Altera", QKeySequence(Qt::ALT | Qt::Key_Return)},
        {"Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"Filtro1", "&Filtro", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"Sair1", "&Sair", QKeySequence(Qt::ALT | Qt::Key_F4)},
        {"Permisses1", "Permissões", QKeySequence()},
    };
    for (const auto &i : items) {
        auto *item = window->findChild<QAction *>(i.name);
        ASSERT_NE(item, nullptr) << i.name;
        EXPECT_EQ(item->text(), QString::fromUtf8(i.caption)) << i.name;
        EXPECT_EQ(item->shortcut(), i.shortcut) << i.name;
        // Each menu item must show its shortcut beside its text in context menus as well.
        EXPECT_TRUE(item->isShortcutVisibleInContextMenu()) << "shown beside " << i.name;
    }
    EXPECT_EQ(window->size(), QSize(630, 341));
}

// Each case sets the permission flags before showing, because the window reads them when shown. A
// no-update flag only changes the Altera caption to "Visualiza"; the button stays enabled.
TEST_F(EntryGridTest, ShowingReadsThePermissionFlagsAndOpensTheList) {
    const struct {
        bool noInsert, noUpdate, noDelete;
        const char *alterCaption;
    } cases[] = {
        {false, false, false, "&Altera"},
        {false, true, false, "&Visualiza"},
        {true, false, true, "&Altera"},
    };
    for (const auto &c : cases) {
        setPermissions(c.noInsert, c.noUpdate, c.noDelete);
        show();
        EXPECT_TRUE(list->isActive());
        EXPECT_EQ(namedChild<QAbstractButton>(window, "B_Novo")->isEnabled(), !c.noInsert);
        EXPECT_EQ(namedChild<QAction>(window, "Novo1")->isEnabled(), !c.noInsert);
        EXPECT_TRUE(namedChild<QAbstractButton>(window, "B_Altera")->isEnabled());
        EXPECT_TRUE(namedChild<QAction>(window, "Altera1")->isEnabled());
        EXPECT_EQ(namedChild<QAbstractButton>(window, "B_Altera")->text(), QString::fromUtf8(c.alterCaption));
        EXPECT_EQ(namedChild<QAbstractButton>(window, "B_Exclui")->isEnabled(), !c.noDelete);
        EXPECT_EQ(namedChild<QAction>(window, "Exclui1")->isEnabled(), !c.noDelete);
        EXPECT_EQ(window->GetSQLPrincipal(), list->sqlText());

        // The shortcuts of disabled items do nothing.
        window->DBGrid1->setFocus();
        // Counters are snapshotted because they accumulate across cases.
        const int novo = window->novo, exclui = window->exclui;
        QTest::keyClick(window->DBGrid1, Qt::Key_Insert);
        QTest::keyClick(window->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(window->DBGrid1, Qt::Key_Return, Qt::AltModifier);
        EXPECT_EQ(window->novo, novo + (c.noInsert ? 0 : 1));
        EXPECT_EQ(window->exclui, exclui + (c.noDelete ? 0 : 1));
        // The change action is never disabled, so Alt+Enter counts once per case: 1, 2 and 3 after
        // the first, second and third case.
        EXPECT_EQ(window->altera, 1 + int(&c - cases));
        // Hiding and closing lets the next show read the new flags and reopen the list.
        window->hide();
        list->close();
    }
}

// Each click wraps the unchanged base statement, never the previous wrapped text. Clicking the
// same title again flips ASC to DESC and back, while a different title always starts ascending:
// NOME goes ASC, DESC, ASC, then VALOR is ASC, and NOME after VALOR is ASC again.
TEST_F(EntryGridTest, ATitleClickWrapsTheStatementOnceAndTogglesTheDirection) {
    show();
    const QString base = list->sqlText();
    // A comment line with CRLF that sits just before the ORDER BY clause in the wrapped text.
    const QString marker = QStringLiteral("/* Clausula ORDER BY */\r\n");
    const struct {
        const char *field;
        const char *orderBy;
        QStringList names;
    } clicks[] = {
        {"NOME", "ORDER BY \"NOME\" ASC /* ORDER ASC */", {"ANA", "BRUNO", "CARLA"}},
        {"NOME", "ORDER BY \"NOME\" DESC /* ORDER DESC */", {"CARLA", "BRUNO", "ANA"}},
        {"NOME", "ORDER BY \"NOME\" ASC /* ORDER ASC */", {"ANA", "BRUNO", "CARLA"}},
        {"VALOR", "ORDER BY \"VALOR\" ASC /* ORDER ASC */", {"CARLA", "BRUNO", "ANA"}},
        {"NOME", "ORDER BY \"NOME\" ASC /* ORDER ASC */", {"ANA", "BRUNO", "CARLA"}},
    };
    for (const auto &c : clicks) {
        window->OnCliqueTitulo(*list, QString::fromUtf8(c.field));
        // The expected text is "SELECT * FROM (" + base + ") X", CRLF, the marker, the ORDER BY
        // clause and a final CRLF.
        EXPECT_EQ(list->sqlText(), QStringLiteral("SELECT * FROM (") + base + QStringLiteral(") X\r\n") + marker
                                       + QString::fromUtf8(c.orderBy) + QStringLiteral("\r\n"))
            << c.field;
        EXPECT_TRUE(list->isActive());
        EXPECT_EQ(listed(), c.names) << c.orderBy;
        // The last order is stored as the quoted field name, ready for the filter to reuse.
        EXPECT_EQ(window->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.field)));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Header section 1 is NOME; the click reorders the query, and after the reopen the hidden VALOR
// column must still be hidden.
TEST_F(EntryGridTest, ATitleClickOnTheGridOrdersItsQueryAndKeepsItsHiddenColumn) {
    show();
    ASSERT_TRUE(window->DBGrid1->isColumnHidden(2));
    emit window->DBGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(listed(), (QStringList{"ANA", "BRUNO", "CARLA"}));
    EXPECT_TRUE(window->DBGrid1->isColumnHidden(2));
    EXPECT_FALSE(window->DBGrid1->isColumnHidden(1));
}

// Clicks on a query the window owns, and on one it does not, both reorder and reopen that query
// but leave the stored order empty; only after SetMaintableFiltro does a click store it.
TEST_F(EntryGridTest, OnlyTheWindowsFilterQueryKeepsTheClickedOrder) {
    auto *other = new db::Query(window);
    other->setSqlText(QStringLiteral("select id, nome from nexor.teste_item"));
    db::Query unowned;
    unowned.setSqlText(QStringLiteral("select id, nome from nexor.teste_item"));
    show();
    window->OnCliqueTitulo(*other, QStringLiteral("ID"));
    window->OnCliqueTitulo(unowned, QStringLiteral("ID"));
    EXPECT_TRUE(other->isActive());
    EXPECT_EQ(window->ULTIMO_ORDER_BY_Filtro, QString());

    window->SetMaintableFiltro(other);
    window->OnCliqueTitulo(*other, QStringLiteral("NOME"));
    EXPECT_EQ(window->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"NOME\""));
}

// A title that is not a column makes the reopen throw. The query keeps the new ORDER BY text but
// stays closed, and the busy cursor is restored.
TEST_F(EntryGridTest, AReopenThatFailsKeepsTheNewTextAndLeavesTheQueryClosed) {
    show();
    EXPECT_THROW(window->OnCliqueTitulo(*list, QStringLiteral("NAO_EXISTE")), Error);
    EXPECT_FALSE(list->isActive());
    EXPECT_TRUE(list->sqlText().contains(QStringLiteral("ORDER BY \"NAO_EXISTE\" ASC /* ORDER ASC */")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The base statement has a parameter, minimo = 15, which leaves ANA and BRUNO. A filter combines
// the saved criterion (NOME <> 'ANA') with the extra condition (valor < 100), which leaves only
// BRUNO. The parameter keeps its value across the rewrite, and GetSQLPrincipal still gives the
// base lines joined with CRLF.
TEST_F(EntryGridTest, FilteringWrapsTheBaseStatementAndCarriesItsParameters) {
    list->setSql({QStringLiteral("select id, nome, valor from nexor.teste_item"),
                  QStringLiteral(" where valor >= :minimo")});
    list->paramByName(QStringLiteral("minimo")).setAsFloat(15);
    show();
    EXPECT_EQ(listed(), (QStringList{"ANA", "BRUNO"}));

    window->ULTIMO_CRITERIO_Filtro = QStringLiteral("\"NOME\" <> 'ANA'");
    window->AplicaFiltro(QStringLiteral("valor < 100"));
    EXPECT_EQ(listed(), QStringList{"BRUNO"});
    EXPECT_EQ(window->ULTIMA_CONDICAO_EXTRA, QStringLiteral("valor < 100"));
    EXPECT_EQ(window->GetCriterioFiltro(), QStringLiteral("\"NOME\" <> 'ANA'"));
    EXPECT_EQ(list->paramByName(QStringLiteral("minimo")).value().toDouble(), 15.0);
    EXPECT_EQ(window->GetSQLPrincipal(),
              QStringLiteral("select id, nome, valor from nexor.teste_item\r\n where valor >= :minimo\r\n"));

    // The same filter again changes nothing, and a title click then keeps the filter.
    const QString filtered = list->sqlText();
    // Reapplying the same condition must not wrap the filtered text a second time.
    window->AplicaFiltro(QStringLiteral("valor < 100"));
    EXPECT_EQ(list->sqlText(), filtered);
    // The title click wraps the filtered statement, so the filter still holds and only BRUNO is
    // listed.
    window->OnCliqueTitulo(*list, QStringLiteral("VALOR"));
    EXPECT_EQ(listed(), QStringList{"BRUNO"});
}

// The builder must open with the current state: the clicked NOME order, the saved criterion and
// the base statement. Cancel must leave the SQL, the criterion and the order as they were. A
// second run, opened with Ctrl+F and confirmed with a new criterion, must apply it and clear the
// extra condition.
TEST_F(EntryGridTest, TheFilterBuilderStartsFromTheSavedStateAndACancelChangesNothing) {
    show();
    window->OnCliqueTitulo(*list, QStringLiteral("NOME"));
    window->ULTIMO_CRITERIO_Filtro = QStringLiteral("\"ID\" > 1");
    const QString ordered = list->sqlText();
    QStringList chosenOrder;
    QString criterion, base;
    // The callback runs once the modal builder is up, since the click below blocks until the
    // dialog closes.
    whenShown(window, [&] {
        auto *builder = qobject_cast<TF_FiltroGlobal *>(QApplication::activeModalWidget());
        ASSERT_NE(builder, nullptr);
        for (int i = 0; i < namedChild<QListWidget>(builder, "ListFieldOrderSelect")->count(); ++i)
            chosenOrder << namedChild<QListWidget>(builder, "ListFieldOrderSelect")->item(i)->text();
        criterion = namedChild<QPlainTextEdit>(builder, "MemoWhere")->toPlainText();
        base = builder->SQL_MAINTABLE;
        namedChild<QPlainTextEdit>(builder, "MemoWhere")->setPlainText(QStringLiteral("\"ID\" = 3"));
        namedChild<QToolButton>(builder, "B_Cancela")->click();
    });
    namedChild<QAbstractButton>(window, "B_Filtro")->click();
    EXPECT_EQ(chosenOrder, QStringList{"NOME"});
    EXPECT_EQ(criterion, QStringLiteral("\"ID\" > 1"));
    EXPECT_EQ(base, window->GetSQLPrincipal());
    EXPECT_EQ(list->sqlText(), ordered);
    EXPECT_EQ(window->GetCriterioFiltro(), QStringLiteral("\"ID\" > 1"));  // not even the criterion is stored
    EXPECT_EQ(window->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"NOME\""));

    whenShown(window, [&] {
        auto *builder = qobject_cast<TF_FiltroGlobal *>(QApplication::activeModalWidget());
        ASSERT_NE(builder, nullptr);
        namedChild<QPlainTextEdit>(builder, "MemoWhere")->setPlainText(QStringLiteral("\"ID\" <> 3"));
        namedChild<QToolButton>(builder, "B_OK")->click();
    });
    window->DBGrid1->setFocus();
    // Ctrl+F opens the builder in the same way as clicking B_Filtro.
    QTest::keyClick(window->DBGrid1, Qt::Key_F, Qt::ControlModifier);
    // The criterion ID <> 3 drops BRUNO, the row with id 3.
    EXPECT_EQ(listed(), (QStringList{"ANA", "CARLA"}));
    EXPECT_EQ(window->GetCriterioFiltro(), QStringLiteral("\"ID\" <> 3"));
    EXPECT_EQ(window->ULTIMA_CONDICAO_EXTRA, QString());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Whatever title the list was ordered by, the next filter keeps that order and runs.
TEST_F(EntryGridTest, AFilterAfterATitleClickOrdersByThatTitle) {
    auto *titled = new db::Query(window);
    titled->setSql({QStringLiteral("select id \"Código\", nome \"Descrição\", valor \"Valor Unitário\", nome \"nome\""),
                    QStringLiteral("  from nexor.teste_item")});
    window->SetMaintableFiltro(titled);
    show();
    const struct {
        const char *title;
        QStringList firstNames;  // ascending after the click
    } cases[] = {
        {"Código", {"ANA", "CARLA"}},
        {"Descrição", {"ANA", "CARLA"}},
        {"Valor Unitário", {"CARLA", "ANA"}},
        {"nome", {"ANA", "CARLA"}},
    };
    for (const auto &c : cases) {
        const QString title = QString::fromUtf8(c.title);
        window->OnCliqueTitulo(*titled, title);
        // Filters out Código 3, so only ANA and CARLA remain in each case.
        window->AplicaFiltro(QStringLiteral("\"Código\" <> 3"));
        QStringList shown;
        for (titled->first(); !titled->eof(); titled->next()) shown << titled->fieldByName(QStringLiteral("Descrição")).asString();
        EXPECT_EQ(shown, c.firstNames) << c.title;
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        // Errors are cleared after each case so any error is attributed to the title that caused
        // it.
        errors.clear();
    }
}

// The query uses cached updates and an update object whose modify statement would write ERRADO.
// Rereading the current row by its ID must refresh the fields from the database without posting
// anything. The query stays in Browse with no pending updates, and the table never receives
// ERRADO.
TEST_F(EntryGridTest, TheCurrentRowIsReadAgainWithoutARealUpdate) {
    list->setSql({QStringLiteral("select id, nome, valor from nexor.teste_item"),
                  QStringLiteral(" where valor >= :minimo or :minimo is null order by id")});
    list->paramByName(QStringLiteral("minimo")).setAsFloat(15);
    list->setCachedUpdates(true);
    auto *update = new db::UpdateSql(list);
    update->setModifySql({QStringLiteral("update nexor.teste_item set nome = 'ERRADO' where id = :OLD_ID")});
    list->setUpdateObject(update);
    show();
    list->first();
    list->next();  // BRUNO, id 3
    // Changes the row in the database, outside this query, so only a reread can show the new
    // values.
    exec(*session, QStringLiteral("UPDATE nexor.teste_item SET nome = 'BRUNA', valor = 25 WHERE id = 3"));

    window->AtualizaValueFields(QStringLiteral("ID"));
    EXPECT_EQ(list->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("BRUNA"));
    EXPECT_EQ(list->fieldByName(QStringLiteral("VALOR")).asFloat(), 25.0);
    EXPECT_EQ(list->state(), db::Query::State::Browse);
    EXPECT_FALSE(list->updatesPending());
    EXPECT_EQ(update->modifySql(), QStringList{"update nexor.teste_item set nome = 'ERRADO' where id = :OLD_ID"});
    EXPECT_EQ(names(), (QStringList{"ANA", "CARLA", "BRUNA"}));

    // A row that is gone leaves the list row as it was.
    exec(*session, QStringLiteral("DELETE FROM nexor.teste_item WHERE id = 3"));
    // With the row deleted, the reread finds nothing and leaves the fields as they were.
    window->AtualizaValueFields(QStringLiteral("ID"));
    EXPECT_EQ(list->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("BRUNA"));
    EXPECT_EQ(update->modifySql(), QStringList{"update nexor.teste_item set nome = 'ERRADO' where id = :OLD_ID"});
}

TEST_F(EntryGridTest, PrintingListsThePlainGridUnderTheWindowsCaption) {
    show();
    // Neither a grid nor printable is set yet, so printing shows no listing.
    window->printClicked();
    EXPECT_TRUE(window->listings.isEmpty());  // nothing set to print
    window->Grid = window->DBGrid1;
    window->setPrintable(true);
    window->DBGrid1->setFocus();
    // Once a grid is set and printing is enabled, Ctrl+P gives a TF_Listagem titled "Listagem "
    // plus the window caption.
    QTest::keyClick(window->DBGrid1, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(window->listings, QStringList{"nexor::patch::TF_Listagem Listagem Itens"});

    auto *view = new ui::ToolkitGridView(window->clientArea());
    view->setDataSource(window->DS_Item);
    window->Grid = nullptr;
    window->cxGridTV = view;
    // With only a toolkit grid view set, printing uses TF_Listagem5 under the same title.
    window->printClicked();
    EXPECT_EQ(window->listings.last(), QStringLiteral("nexor::patch::TF_Listagem5 Listagem Itens"));
}

// Enter moves the focus to the next widget even from inside the grid. Escape leaves the window
// open, and Alt+F4 closes it.
TEST_F(EntryGridTest, EnterMovesTheFocusOnEvenFromTheGridEscDoesNothingAltF4Closes) {
    show();
    window->DBGrid1->setFocus();
    QTest::keyClick(window->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window->Edit1);
    QTest::keyClick(window->Edit1, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window->Edit1, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
