/*
 * Exercises the statement lookup dialog against the test history table. The tests cover its
 * controls and menus, and how the typed word and search mode become the LIKE pattern bound to
 * :WordSearch. They also check column widths, searches in three modes, OK, Cancel and close
 * results, keys, title-click ordering and the reporting of refused statements. Each test passes a
 * lambda to whileShown, which the fixture runs while the later Open call has the dialog on screen;
 * Open's return value and Results are then checked after it returns. The last test puts a subclass
 * that swaps in a grid of its own in place of the frame grid.
 */
#include "lookup_dialog_fixture.h"

#include "core/db/query.h"
#include "core/ui/db_grid.h"
#include "core/ui/flat_tool_button.h"
#include "core/ui/popup_menu.h"
#include "core/ui/query_table_model.h"
#include "module/framework/lookups/statement_lookup.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace nexor;
using namespace nexor::patch;
using nexor::testing::namedChild;

namespace {

// The statement names three columns with quoted titles and filters on :WordSearch, which the
// dialog fills from the search panel when word search is on.
const QStringList kHistoryLookup = {
    QStringLiteral("select /*PRG #6379*/ codigo \"Código\", descricao \"Descrição\", grupo \"Grupo\""),
    QStringLiteral("  from nexor.teste_historico"),
    QStringLiteral(" where descricao like :WordSearch"),
};

class PesquisaGlobalTest : public LookupDialogTest {
protected:
    void SetUp() override {
        LookupDialogTest::SetUp();
        dialog = application.createForm<TF_PesquisaGlobal>(application);
        dialog->Query->setSql(kHistoryLookup);
        // ResultField counts from 1, so with 1 the first column, the code, is what Open returns
        // for the confirmed row.
        dialog->ResultField = 1;
        // With word search on, the search panel is shown and the statement's :WordSearch parameter
        // is filled by the dialog.
        dialog->WordSearch = true;
    }

    // The codes listed now, in the grid's order.
    QStringList listed() {
        QStringList codes;
        ui::QueryTableModel &model = *namedChild<ui::DbGrid>(dialog, "DBGrid1")->queryModel();
        // All rows are fetched first, so rows past the first fetch block are also counted; column
        // 0 holds the code.
        model.fetchAll();
        for (int row = 0; row < model.rowCount(); ++row) codes << model.displayText(row, 0);
        return codes;
    }
    void search(const QString &word, QRadioButton *mode) {
        // The mode is checked before the word is typed and the search button is clicked, so the
        // search uses both.
        mode->setChecked(true);
        namedChild<QLineEdit>(dialog, "Word_Search")->setText(word);
        namedChild<QPushButton>(dialog, "B_Pesquisa")->click();
    }
    void goToCode(const QString &code) {
        // The query's current row is moved directly, and the grid's selection is expected to
        // follow it.
        for (dialog->Query->first(); !dialog->Query->eof(); dialog->Query->next())
            if (dialog->Query->field(0).asString() == code) return;
        // FAIL in a void helper only records the failure and returns; the calling test goes on.
        FAIL() << "no row " << code.toStdString();
    }

    TF_PesquisaGlobal *dialog = nullptr;
};

TEST_F(PesquisaGlobalTest, TheDialogAndItsControls) {
    EXPECT_EQ(dialog->objectName(), QStringLiteral("F_PesquisaGlobal"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Pesquisa "));
    EXPECT_EQ(dialog->size(), QSize(426, 336));
    EXPECT_EQ(namedChild<QToolButton>(dialog, "B_OK")->text(), QStringLiteral("&OK"));
    EXPECT_EQ(namedChild<QToolButton>(dialog, "B_Cancela")->text(), QStringLiteral("&Cancela"));
    EXPECT_EQ(namedChild<QLabel>(dialog, "Label1")->text(), QStringLiteral("Modo de Pesquisa:"));
    EXPECT_TRUE(namedChild<QRadioButton>(dialog, "RadioButton1")->isChecked());
    EXPECT_EQ(namedChild<QRadioButton>(dialog, "RadioButton1")->text(), QStringLiteral("Conteúdo"));
    EXPECT_EQ(namedChild<QRadioButton>(dialog, "RadioButton2")->toolTip(), QStringLiteral("Considera o início do campo para executar a pesquisa"));
    EXPECT_EQ(namedChild<QRadioButton>(dialog, "RadioButton3")->text(), QStringLiteral("Finalizado por"));
    EXPECT_EQ(namedChild<QPushButton>(dialog, "B_Pesquisa")->text(), QStringLiteral("&Pesquisar"));
    // The grid and the search panel each carry their own context menu, looked up through
    // PopupMenu::of.
    EXPECT_EQ(ui::PopupMenu::of(namedChild<ui::DbGrid>(dialog, "DBGrid1")), namedChild<ui::PopupMenu>(dialog, "PopupMenu1"));
    EXPECT_EQ(ui::PopupMenu::of(namedChild<QFrame>(dialog, "Panel1")), namedChild<ui::PopupMenu>(dialog, "PopupMenu2"));
    EXPECT_EQ(namedChild<QAction>(dialog, "Pesquisar2")->text(), QStringLiteral("&Localizar"));
    EXPECT_EQ(dialog->Query->databaseName(), QStringLiteral("Data_Base"));
}

TEST_F(PesquisaGlobalTest, TheWordSearchValue) {
    const struct {
        const char *mode;
        const char *word;
        const char *value;
    } cases[] = {
        {"RadioButton2", "abc", "ABC%"},
        {"RadioButton1", "  ção \t", "%çãO%"},
        {"RadioButton3", "Juros", "%JUROS"},
        {"RadioButton1", "", "%%"},
        {"RadioButton2", "", "%"},
        {"RadioButton1", "10%_x", "%10%_X%"},
        {"RadioButton1", "d'avila", "%D'AVILA%"},
    };
    for (const auto &c : cases) {
        namedChild<QRadioButton>(dialog, c.mode)->setChecked(true);
        namedChild<QLineEdit>(dialog, "Word_Search")->setText(QString::fromUtf8(c.word));
        EXPECT_EQ(dialog->wordSearchValue(), QString::fromUtf8(c.value)) << c.word;
    }
}

// Each column is as wide as its title and the values the rows on screen show at the opening,
// and still after a search on the same statement, which keeps the widths.
TEST_F(PesquisaGlobalTest, ColumnsFitTheirTitlesAndTheValuesOnScreen) {
    // A long description is added so that the description column has to widen to fit it.
    exec(*session, QStringLiteral("INSERT INTO nexor.teste_historico VALUES (7, 'JUROS DE MORA SOBRE DUPLICATAS VENCIDAS', 'DESPESA')"));
    std::vector<std::string> narrow;
    // Failures are collected with a label instead of asserted, so both the opening and the
    // after-search checks run. Pending events are processed first so the widths reflect the
    // current layout. Rows are checked only until one starts below the viewport's bottom edge.
    auto checkWidths = [&](const char *when) {
        QTableView *grid = namedChild<ui::DbGrid>(dialog, "DBGrid1");
        QCoreApplication::processEvents();
        const QAbstractItemModel *model = grid->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            const int title = grid->horizontalHeader()->sectionSizeHint(column);
            if (grid->columnWidth(column) < title) narrow.push_back(std::string(when) + ": title of column " + std::to_string(column));
            for (int row = 0; row < model->rowCount(); ++row) {
                if (grid->rowViewportPosition(row) > grid->viewport()->height()) break;
                if (grid->columnWidth(column) < grid->sizeHintForIndex(model->index(row, column)).width())
                    narrow.push_back(std::string(when) + ": row " + std::to_string(row) + " of column " + std::to_string(column));
            }
        }
    };
    whileShown(*dialog, [&] {
        checkWidths("opening");
        search(QStringLiteral("mora"), namedChild<QRadioButton>(dialog, "RadioButton1"));
        EXPECT_EQ(listed(), QStringList{"7"});
        checkWidths("search");
    });
    dialog->Open();
    // The streamed message, and so front(), is evaluated only when the vector is not empty.
    EXPECT_TRUE(narrow.empty()) << narrow.front();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(PesquisaGlobalTest, OpensWithEveryRowWhoseColumnIsNotNullAndSearchesInTheThreeModes) {
    // A word and mode left over from an earlier use: on show the word must be cleared, while the
    // mode stays.
    namedChild<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("left from before"));
    namedChild<QRadioButton>(dialog, "RadioButton2")->setChecked(true);
    QStringList atShow;
    std::vector<QStringList> found;
    whileShown(*dialog, [&] {
        EXPECT_TRUE(namedChild<QLineEdit>(dialog, "Word_Search")->text().isEmpty());
        EXPECT_TRUE(namedChild<QFrame>(dialog, "Panel1")->isVisible());
        EXPECT_TRUE(namedChild<QAction>(dialog, "Pesquisar1")->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), namedChild<QLineEdit>(dialog, "Word_Search"));
        EXPECT_TRUE(namedChild<QRadioButton>(dialog, "RadioButton2")->isChecked()) << "the mode stays";
        atShow = listed();
        search(QStringLiteral("juros"), namedChild<QRadioButton>(dialog, "RadioButton1"));
        found.push_back(listed());
        search(QStringLiteral("ju"), namedChild<QRadioButton>(dialog, "RadioButton2"));
        found.push_back(listed());
        search(QStringLiteral("  pagos "), namedChild<QRadioButton>(dialog, "RadioButton3"));
        found.push_back(listed());
        // Only ASCII letters are upper-cased, so "ação" becomes "AçãO" and matches no stored
        // description.
        search(QStringLiteral("ação"), namedChild<QRadioButton>(dialog, "RadioButton1"));  // upper-cased by the ASCII rule only
        found.push_back(listed());
        // A typed % is not escaped, so "0%" acts as "%0%%" and finds only code 6.
        search(QStringLiteral("0%"), namedChild<QRadioButton>(dialog, "RadioButton1"));  // a typed % is a wildcard
        found.push_back(listed());
        search(QStringLiteral("nada"), namedChild<QRadioButton>(dialog, "RadioButton1"));
        found.push_back(listed());
    });
    EXPECT_TRUE(dialog->Open().isNull());
    // Code 4 is absent from the opening list, as the test's name requires for a row whose column
    // is null.
    EXPECT_EQ(atShow, (QStringList{"1", "2", "3", "5", "6"}));
    ASSERT_EQ(found.size(), 6u);
    EXPECT_EQ(found[0], (QStringList{"1", "2"}));
    EXPECT_EQ(found[1], (QStringList{"1", "2"}));
    EXPECT_EQ(found[2], (QStringList{"1"}));
    EXPECT_EQ(found[3], (QStringList{}));
    EXPECT_EQ(found[4], (QStringList{"6"}));
    EXPECT_EQ(found[5], (QStringList{}));
    // The query is closed once Open returns.
    EXPECT_FALSE(dialog->Query->isActive());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The columns fit the first result and fill the grid; a search that finds shorter values
// leaves them as they are, and so does one that finds nothing.
TEST_F(PesquisaGlobalTest, TheGridKeepsItsColumnsAcrossSearches) {
    auto widths = [this] {
        QList<int> w;
        // Only the first three columns are read, because the statement has three.
        for (int c = 0; c < 3; ++c) w << namedChild<ui::DbGrid>(dialog, "DBGrid1")->columnWidth(c);
        return w;
    };
    QList<int> atShow;
    std::vector<QList<int>> afterSearch;
    int filled = 0, room = 0;
    whileShown(*dialog, [&] {
        atShow = widths();
        for (const char *word : {"multa", "nada"}) {
            search(QString::fromLatin1(word), namedChild<QRadioButton>(dialog, "RadioButton1"));
            afterSearch.push_back(widths());
        }
        filled = namedChild<ui::DbGrid>(dialog, "DBGrid1")->horizontalHeader()->length();
        room = namedChild<ui::DbGrid>(dialog, "DBGrid1")->viewport()->width();
    });
    dialog->Open();
    EXPECT_GT(atShow.value(1), atShow.value(0)) << "the descriptions are wider than the codes";
    // Only the first two widths must stay the same, because the last column stretches to fill the
    // rest of the grid.
    for (const QList<int> &w : afterSearch) EXPECT_EQ(w.mid(0, 2), atShow.mid(0, 2)) << "the last one fills the rest";
    // The header's total length must reach the viewport width, leaving no empty strip to the right
    // of the columns.
    EXPECT_GE(filled, room) << "no empty half of the grid";
}

TEST_F(PesquisaGlobalTest, OkGivesTheResultFieldAndEveryColumnCancelKeepsTheResults) {
    // ResultField 2 selects the description, so confirming code 3 returns "MULTA".
    dialog->ResultField = 2;
    whileShown(*dialog, [&] {
        goToCode(QStringLiteral("3"));
        namedChild<QToolButton>(dialog, "B_OK")->click();
    });
    EXPECT_EQ(dialog->Open(), QVariant(QStringLiteral("MULTA")));
    EXPECT_FALSE(dialog->Query->isActive());
    // Results holds every column of the confirmed row. GetResults counts from 1, so indexes 0 and
    // 4 fall outside the three columns and give null.
    ASSERT_EQ(dialog->Results.size(), 3);
    EXPECT_EQ(dialog->GetResults(1).toLongLong(), 3);
    EXPECT_EQ(dialog->GetResults(3), QVariant(QStringLiteral("DESPESA")));
    EXPECT_TRUE(dialog->GetResults(0).isNull());
    EXPECT_TRUE(dialog->GetResults(4).isNull());

    // Cancel leaves the Results of the earlier OK in place, while Open itself returns null.
    whileShown(*dialog, [&] { namedChild<QToolButton>(dialog, "B_Cancela")->click(); });
    EXPECT_TRUE(dialog->Open().isNull());
    EXPECT_EQ(dialog->GetResults(2), QVariant(QStringLiteral("MULTA")));

    whileShown(*dialog, [&] { dialog->close(); });  // the close box is Cancel
    EXPECT_TRUE(dialog->Open().isNull());
    EXPECT_EQ(dialog->GetResults(2), QVariant(QStringLiteral("MULTA")));

    whileShown(*dialog, [&] {
        goToCode(QStringLiteral("1"));
        // Row 0 is code 1, since the opening list is in code order; the double-click confirms that
        // row like OK, giving its description.
        const QRect cell = namedChild<ui::DbGrid>(dialog, "DBGrid1")->visualRect(namedChild<ui::DbGrid>(dialog, "DBGrid1")->model()->index(0, 0));
        QTest::mouseClick(namedChild<ui::DbGrid>(dialog, "DBGrid1")->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(namedChild<ui::DbGrid>(dialog, "DBGrid1")->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(dialog->Open(), QVariant(QStringLiteral("JUROS PAGOS")));
}

TEST_F(PesquisaGlobalTest, OkOnAnEmptyListGivesNull) {
    // The earlier Results must be cleared when OK is pressed on an empty list.
    dialog->Results = {QStringLiteral("antes")};
    whileShown(*dialog, [&] {
        search(QStringLiteral("nada disso"), namedChild<QRadioButton>(dialog, "RadioButton1"));
        namedChild<QToolButton>(dialog, "B_OK")->click();
    });
    EXPECT_TRUE(dialog->Open().isNull());
    EXPECT_TRUE(dialog->GetResults(1).isNull()) << "no row was confirmed";
}

TEST_F(PesquisaGlobalTest, WithoutWordSearchTheStatementRunsAsItIs) {
    dialog->WordSearch = false;
    dialog->Query->setSql({QStringLiteral("select codigo, descricao from nexor.teste_historico where grupo = :grupo")});
    dialog->Query->paramByName(QStringLiteral("grupo")).setAsString(QStringLiteral("RECEITA"));
    whileShown(*dialog, [&] {
        EXPECT_FALSE(namedChild<QFrame>(dialog, "Panel1")->isVisible());
        EXPECT_FALSE(namedChild<QAction>(dialog, "Pesquisar1")->isEnabled());
        EXPECT_EQ(listed(), (QStringList{"2"}));
        // Reordering rebuilds the statement, and the caller's :grupo value must survive it, so the
        // list is still only code 2.
        namedChild<ui::DbGrid>(dialog, "DBGrid1")->horizontalHeader()->sectionClicked(1);  // the caller's parameter stays
        EXPECT_EQ(listed(), (QStringList{"2"}));
        press(namedChild<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_F3);  // no search without the panel
        EXPECT_TRUE(errors.isEmpty());
        // Return in the grid confirms the row; with ResultField 1 Open gives code 2.
        press(namedChild<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_Return);
    });
    EXPECT_EQ(dialog->Open().toLongLong(), 2);
}

TEST_F(PesquisaGlobalTest, Keys) {
    // Enter in the search panel searches and moves to the grid; in the grid Enter is OK, Esc
    // Cancel and F3 searches.
    whileShown(*dialog, [&] {
        namedChild<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("receb"));
        press(namedChild<QLineEdit>(dialog, "Word_Search"), Qt::Key_Return);
        EXPECT_EQ(listed(), (QStringList{"2"}));
        EXPECT_EQ(QApplication::focusWidget(), namedChild<ui::DbGrid>(dialog, "DBGrid1"));
        namedChild<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("juros"));
        namedChild<QRadioButton>(dialog, "RadioButton3")->setChecked(true);
        // Enter on a radio button also searches; in mode 3, "juros" finds no description that ends
        // with it.
        press(namedChild<QRadioButton>(dialog, "RadioButton3"), Qt::Key_Return);
        EXPECT_EQ(listed(), (QStringList{}));
        namedChild<QRadioButton>(dialog, "RadioButton1")->setChecked(true);
        press(namedChild<QLineEdit>(dialog, "Word_Search"), Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible()) << "Esc in the search panel does nothing";
        // F3 searches with the mode now checked, mode 1, so the same word finds codes 1 and 2.
        press(namedChild<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_F3);
        EXPECT_EQ(listed(), (QStringList{"1", "2"}));
        press(namedChild<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_TRUE(dialog->Open().isNull());

    // The word was cleared on show, so every row is listed and Return confirms the first one, code
    // 1.
    whileShown(*dialog, [&] { press(namedChild<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_Return); });
    EXPECT_EQ(dialog->Open().toLongLong(), 1);
}

TEST_F(PesquisaGlobalTest, TitleClicksAlternateTheOrderAndKeepTheFilter) {
    QStringList statements;
    std::vector<QStringList> orders;
    whileShown(*dialog, [&] {
        search(QStringLiteral("u"), namedChild<QRadioButton>(dialog, "RadioButton1"));
        for (int click = 0; click < 3; ++click) {
            // Each click on the same title flips the direction: ASC, DESC, then ASC again. The
            // order clause names the column by its quoted title and ends with a marker comment and
            // CRLF.
            namedChild<ui::DbGrid>(dialog, "DBGrid1")->horizontalHeader()->sectionClicked(1);
            statements << dialog->Query->sqlText();
            orders.push_back(listed());
        }
        namedChild<ui::DbGrid>(dialog, "DBGrid1")->horizontalHeader()->sectionClicked(0);
        orders.push_back(listed());
    });
    dialog->Open();
    ASSERT_EQ(orders.size(), 4u);
    EXPECT_TRUE(statements[0].endsWith(QStringLiteral(" order by \"Descrição\" ASC /* ORDER ASC */\r\n")));
    EXPECT_TRUE(statements[1].endsWith(QStringLiteral(" order by \"Descrição\" DESC /* ORDER DESC */\r\n")));
    EXPECT_TRUE(statements[2].endsWith(QStringLiteral(" order by \"Descrição\" ASC /* ORDER ASC */\r\n")));
    // The "u" filter is kept through the reordering: four rows sorted by description.
    EXPECT_EQ(orders[0], (QStringList{"5", "1", "2", "3"}));
    EXPECT_EQ(orders[1], (QStringList{"3", "2", "1", "5"}));
    EXPECT_EQ(orders[2], orders[0]);
    // Clicking the code column orders by code ascending and starts again from ASC.
    EXPECT_EQ(orders[3], (QStringList{"1", "2", "3", "5"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(PesquisaGlobalTest, AReorderingTheDatabaseRefusesLeavesTheListAsItWas) {
    dialog->Query->setSql({QStringLiteral("select codigo, descricao d from nexor.teste_historico"),
                           QStringLiteral(" where descricao like :WordSearch")});
    QStringList before, after;
    QString statementBefore, statementAfter;
    whileShown(*dialog, [&] {
        search(QStringLiteral("juros"), namedChild<QRadioButton>(dialog, "RadioButton1"));
        before = listed();
        statementBefore = dialog->Query->sqlText();
        // A grid column whose name the statement does not have: the database refuses the order.
        namedChild<ui::DbGrid>(dialog, "DBGrid1")->setColumns({{.fieldName = QStringLiteral("CODIGO")}, {.fieldName = QStringLiteral("sem coluna")}});
        namedChild<ui::DbGrid>(dialog, "DBGrid1")->horizontalHeader()->sectionClicked(1);
        after = listed();
        statementAfter = dialog->Query->sqlText();
    });
    dialog->Open();
    // Only one error dialog is expected, and the statement and list must be left exactly as they
    // were before the click.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Erro no filtro!"}));
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown()[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(after, before);
    EXPECT_EQ(statementAfter, statementBefore);
    EXPECT_TRUE(errors.isEmpty()) << "no further message";
}

TEST_F(PesquisaGlobalTest, AStatementRefusedOnShowIsReportedAndTheWindowStillOpens) {
    // The table does not exist, so opening the statement on show fails.
    dialog->Query->setSql({QStringLiteral("select codigo from nexor.nao_existe where x like :WordSearch")});
    bool shown = false;
    whileShown(*dialog, [&] {
        shown = dialog->isVisible();
        EXPECT_EQ(namedChild<ui::DbGrid>(dialog, "DBGrid1")->model()->rowCount(), 0);
        namedChild<QToolButton>(dialog, "B_OK")->click();
    });
    EXPECT_TRUE(dialog->Open().isNull());
    EXPECT_TRUE(shown);
    // The failure on show is recorded once, and the window still opens with an empty grid; OK then
    // gives null.
    EXPECT_EQ(errors.size(), 1);
}

} // namespace

namespace {

// A lookup with a grid of its own, as the multi-select lookup has.
class OwnGridLookup : public TF_PesquisaFrame {
public:
    // The context menu's action only counts searches, and replaceGrid swaps the QTableView in for
    // the frame's own grid.
    explicit OwnGridLookup(ui::Application &application) : TF_PesquisaFrame(application) {
        makePopupMenu1(QStringLiteral("&Localizar"), [this] { ++searches; });
        grid = new QTableView(this);
        replaceGrid(grid);
    }
    // After the swap the frame's data grid pointer is null; this exposes that for the test.
    bool hasFrameGrid() const { return m_dataGrid != nullptr; }
    ui::PopupMenu *gridMenu() const { return m_gridMenu; }
    QTableView *grid = nullptr;
    int searches = 0;
};

TEST_F(LookupDialogTest, AGridOfItsOwnTakesTheGridsPlaceAndMenu) {
    auto *lookup = application.createForm<OwnGridLookup>(application);
    EXPECT_FALSE(lookup->hasFrameGrid());
    EXPECT_EQ(ui::PopupMenu::of(lookup->grid), lookup->gridMenu());
    whileShown(*lookup, [&] {
        // F3 on the substituted grid must trigger the menu action once, and Return must accept the
        // dialog.
        press(lookup->grid, Qt::Key_F3);
        press(lookup->grid, Qt::Key_Return);
    });
    EXPECT_EQ(lookup->showModal(), int(QDialog::Accepted));
    EXPECT_EQ(lookup->searches, 1);
}

} // namespace
