/*
 * Checks two column lookup dialogs against the same statement over a history table: the newer
 * TF_PesquisaGlobal5 and the earlier TF_PesquisaGlobal2. Each test registers a callback with
 * whileShown and then calls Open. The callback acts on the dialog while it is on screen, and Open
 * returns the chosen row's ResultField value, or a null variant on cancel. The helpers read the
 * grid's model, the combo lists and the statement lines between the where and order markers. This
 * lets a test check how a search, a key or a header click rewrote the query.
 */
#include "lookup_dialog_fixture.h"

#include "core/db/query.h"
#include "core/ui/db_grid.h"
#include "core/ui/flat_tool_button.h"
#include "core/ui/popup_menu.h"
#include "core/ui/query_table_model.h"
#include "module/framework/lookups/earlier_column_lookup.h"
#include "module/framework/lookups/column_lookup.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace nexor;
using namespace nexor::patch;
using nexor::testing::namedChild;

namespace {

// ROWID first, as callers write it to return a row's address; it counts in the positions.
const QString kHistories = QStringLiteral("select rowid \"ROWID\", codigo \"CODIGO\",\r\n"
                                          "       descricao \"DESCRICAO\", grupo \"GRUPO\"\r\n"
                                          "  from nexor.teste_historico");

// Fixture that creates a fresh form of each dialog for every test in SetUp. The static helpers
// read a dialog's controls and query, except search, which fills the controls and clicks the find
// button.
class PesquisaGlobal5Test : public LookupDialogTest {
protected:
    void SetUp() override {
        LookupDialogTest::SetUp();
        // The fixture keeps only raw pointers and deletes neither form; both are created with the
        // application passed in.
        dialog = application.createForm<TF_PesquisaGlobal5>(application);
        dialog2 = application.createForm<TF_PesquisaGlobal2>(application);
    }

    // Fetches every row before reading, so rowCount covers the whole result and not only what the
    // model has loaded so far.
    static QStringList listed(TF_PesquisaColunas &d) {
        QStringList codes;
        ui::QueryTableModel &model = *namedChild<ui::DbGrid>(&d, "DBGrid1")->queryModel();
        model.fetchAll();
        // Skips a leading ROWID. With kHistories, column 0 is ROWID, so code is 1 and the CODIGO
        // texts are read; a statement whose first field is not ROWID reads column 0.
        const int code = model.fieldIndex(0) == 0 && model.columns()[0].fieldName == QLatin1String("ROWID") ? 1 : 0;
        for (int row = 0; row < model.rowCount(); ++row) codes << model.displayText(row, code);
        return codes;
    }
    static QStringList items(const QComboBox *box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        return texts;
    }
    // Only columns the grid does not hide are collected, so a hidden ROWID stays in the model but
    // is missing from this list.
    static QStringList visibleTitles(ui::DbGrid *grid) {
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c)) titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    }
    // The lines between the two markers.
    static QStringList searchLines(const db::Query &query) {
        const QStringList lines = query.sql();
        const qsizetype where = lines.indexOf(kClausulaWhere);
        const qsizetype order = lines.indexOf(kClausulaOrderBy);
        // Worked example: for {"SELECT * FROM (", kHistories, ")", kClausulaWhere,
        // kClausulaOrderBy}, where is 3 and order is 4, so mid(4, 0) is empty. After a search, the
        // WHERE line sits at 4 and the order marker moves to 5, so mid(4, 1) returns that one
        // line.
        return lines.mid(where + 1, order - where - 1);
    }
    // The word must be set before the click, because the find button is disabled while the word
    // box is empty.
    static void search(TF_PesquisaGlobal5 &d, const QString &word, const QString &column, const QString &operador) {
        namedChild<QComboBox>(&d, "ComboBox1")->setCurrentText(column);
        namedChild<QComboBox>(&d, "ComboBox2")->setCurrentText(operador);
        namedChild<QLineEdit>(&d, "Word_Search")->setText(word);
        namedChild<QToolButton>(&d, "B_Localiza")->click();
    }

    TF_PesquisaGlobal5 *dialog = nullptr;
    TF_PesquisaGlobal2 *dialog2 = nullptr;
};

// Besides names, sizes and texts, checks that the find button follows the word box and which popup
// menu each control carries. The button is enabled with text and disabled again once the box is
// cleared.
TEST_F(PesquisaGlobal5Test, TheDialogsAndTheirControls) {
    EXPECT_EQ(dialog->objectName(), QStringLiteral("F_PesquisaGlobal5"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Pesquisa "));
    EXPECT_EQ(dialog->size(), QSize(540, 438));
    EXPECT_EQ(items(namedChild<QComboBox>(dialog, "ComboBox2")), searchOperators());
    EXPECT_TRUE(namedChild<QRadioButton>(dialog, "RadioMaiuscula")->isChecked());
    EXPECT_EQ(namedChild<QRadioButton>(dialog, "RadioMinuscula")->text(), QStringLiteral("Mi&núsculas"));
    EXPECT_EQ(namedChild<QRadioButton>(dialog, "RadioIdentico")->text(), QStringLiteral("&Idêntico"));
    EXPECT_EQ(namedChild<QToolButton>(dialog, "B_Localiza")->text(), QStringLiteral("&Localizar"));
    EXPECT_EQ(namedChild<QToolButton>(dialog, "B_Localiza")->toolTip(), QStringLiteral("Localiza um registro"));
    EXPECT_FALSE(namedChild<QToolButton>(dialog, "B_Localiza")->isEnabled());
    namedChild<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("x"));
    EXPECT_TRUE(namedChild<QToolButton>(dialog, "B_Localiza")->isEnabled());
    namedChild<QLineEdit>(dialog, "Word_Search")->clear();
    EXPECT_FALSE(namedChild<QToolButton>(dialog, "B_Localiza")->isEnabled());
    EXPECT_EQ(namedChild<QAction>(dialog, "Pesquisar1")->text(), QStringLiteral("&Localizar"));
    EXPECT_EQ(dialog->popupMenu(), namedChild<ui::PopupMenu>(dialog, "PopupMenu1"));
    EXPECT_EQ(ui::PopupMenu::of(namedChild<ui::DbGrid>(dialog, "DBGrid1")), namedChild<ui::PopupMenu>(dialog, "PopupMenu1"));
    EXPECT_EQ(ui::PopupMenu::of(namedChild<QLineEdit>(dialog, "Word_Search")), namedChild<ui::PopupMenu>(dialog, "PopupMenu2"));
    EXPECT_EQ(namedChild<QAction>(dialog, "Localizar1")->text(), QStringLiteral("Localizar"));

    // The earlier dialog lists Contendo first among its operators and puts its search button
    // inside Panel1.
    EXPECT_EQ(dialog2->objectName(), QStringLiteral("F_PesquisaGlobal2"));
    EXPECT_EQ(dialog2->size(), QSize(705, 440));
    EXPECT_EQ(items(namedChild<QComboBox>(dialog2, "ComboBox2")), searchOperatorsContendoFirst());
    EXPECT_TRUE(namedChild<QRadioButton>(dialog2, "RadioMaiuscula")->isChecked());
    EXPECT_EQ(namedChild<QPushButton>(dialog2, "B_Pesquisa")->text(), QStringLiteral("&Pesquisar"));
    EXPECT_EQ(namedChild<QPushButton>(dialog2, "B_Pesquisa")->parentWidget(), namedChild<QFrame>(dialog2, "Panel1"));
    EXPECT_EQ(namedChild<QAction>(dialog2, "Pesquisar1")->text(), QStringLiteral("&Pesquisar"));
    EXPECT_EQ(ui::PopupMenu::of(namedChild<QFrame>(dialog2, "Panel1")), namedChild<ui::PopupMenu>(dialog2, "PopupMenu2"));
    EXPECT_EQ(namedChild<QAction>(dialog2, "Localizar1")->text(), QStringLiteral("&Localizar"));
}

TEST_F(PesquisaGlobal5Test, OpenWrapsTheStatementAndRowIdCountsButIsNeitherListedNorShown) {
    QStringList statement, columns, titles;
    QString column, operador;
    // Text typed before Open must survive it and come up selected, with focus in the word box.
    namedChild<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("kept"));
    whileShown(*dialog, [&] {
        statement = dialog->Query->sql();
        columns = items(namedChild<QComboBox>(dialog, "ComboBox1"));
        column = namedChild<QComboBox>(dialog, "ComboBox1")->currentText();
        operador = namedChild<QComboBox>(dialog, "ComboBox2")->currentText();
        titles = visibleTitles(namedChild<ui::DbGrid>(dialog, "DBGrid1"));
        // Six rows in the order of DESCRICAO, the field named by Open's last argument.
        EXPECT_EQ(listed(*dialog), (QStringList{"5", "1", "2", "3", "6", "4"})) << "unfiltered, by the order field";
        EXPECT_EQ(namedChild<QLineEdit>(dialog, "Word_Search")->text(), QStringLiteral("kept"));
        EXPECT_EQ(namedChild<QLineEdit>(dialog, "Word_Search")->selectedText(), QStringLiteral("kept"));
        EXPECT_EQ(QApplication::focusWidget(), namedChild<QLineEdit>(dialog, "Word_Search"));
        EXPECT_TRUE(namedChild<QToolButton>(dialog, "B_Localiza")->isVisible());
        EXPECT_TRUE(namedChild<QAction>(dialog, "Pesquisar1")->isEnabled());
        // Moving to the last row before OK makes Open return that row's code, which is 4 in the
        // order above.
        dialog->Query->last();
        namedChild<QToolButton>(dialog, "B_OK")->click();
    });
    // DefaultField 3 is DESCRICAO with ROWID counted; ResultField 2 is CODIGO.
    EXPECT_EQ(dialog->Open(kHistories, 2, 3, 3, pgWordSearch, QStringLiteral(" DESCRICAO ")).toLongLong(), 4);
    // The user's statement is wrapped whole, nothing sits between the markers yet, and the padded
    // order field " DESCRICAO " ends up trimmed in the ORDER BY line.
    EXPECT_EQ(statement, (QStringList{"SELECT * FROM (", kHistories, ")", kClausulaWhere, kClausulaOrderBy,
                                      "ORDER BY \"DESCRICAO\""}));
    // ROWID counts in the field numbers but is left out of the column list and hidden in the grid.
    EXPECT_EQ(columns, (QStringList{"CODIGO", "DESCRICAO", "GRUPO"}));
    EXPECT_EQ(column, QStringLiteral("DESCRICAO"));
    EXPECT_EQ(operador, QStringLiteral("Contendo"));
    EXPECT_EQ(titles, (QStringList{"CODIGO", "DESCRICAO", "GRUPO"}));
    // Open leaves the query closed when it returns.
    EXPECT_FALSE(dialog->Query->isActive());

    // The earlier dialog lists and shows ROWID like any column; its DefaultOperator 1 is "Contendo".
    whileShown(*dialog2, [&] {
        columns = items(namedChild<QComboBox>(dialog2, "ComboBox1"));
        column = namedChild<QComboBox>(dialog2, "ComboBox1")->currentText();
        operador = namedChild<QComboBox>(dialog2, "ComboBox2")->currentText();
        titles = visibleTitles(namedChild<ui::DbGrid>(dialog2, "DBGrid1"));
        statement = dialog2->Query->sql();
        EXPECT_EQ(QApplication::focusWidget(), namedChild<QLineEdit>(dialog2, "Word_Search"));
        namedChild<QToolButton>(dialog2, "B_Cancela")->click();
    });
    // Cancel makes Open return a null variant.
    EXPECT_TRUE(dialog2->Open(kHistories, 2, 3, 1, pgWordSearch).isNull());
    EXPECT_EQ(columns, (QStringList{"ROWID", "CODIGO", "DESCRICAO", "GRUPO"}));
    EXPECT_EQ(column, QStringLiteral("DESCRICAO"));
    EXPECT_EQ(operador, QStringLiteral("Contendo"));
    EXPECT_EQ(titles, (QStringList{"ROWID", "CODIGO", "DESCRICAO", "GRUPO"}));
    // Without an order field, no ORDER BY line follows the marker.
    EXPECT_EQ(statement, (QStringList{"SELECT * FROM (", kHistories, ")", kClausulaWhere, kClausulaOrderBy}));
}

TEST_F(PesquisaGlobal5Test, SearchesReplaceTheirLineAndASingleRowIsAcceptedAtOnce) {
    std::vector<QStringList> lines, found;
    whileShown(*dialog, [&] {
        search(*dialog, QStringLiteral("juros"), QStringLiteral("DESCRICAO"), QStringLiteral("Contendo"));
        // Each search replaces the single line between the markers instead of adding another.
        lines.push_back(searchLines(*dialog->Query));
        found.push_back(listed(*dialog));
        // After a search, the query is back on its first row, whose CODIGO is 1.
        EXPECT_EQ(dialog->Query->field(1).asString(), QStringLiteral("1")) << "back on the first row";
        // Lower-case mode lowers both the column and the word, and Iniciado drops the leading
        // percent sign, so 'DESP' becomes 'desp%'.
        namedChild<QRadioButton>(dialog, "RadioMinuscula")->setChecked(true);
        search(*dialog, QStringLiteral("DESP"), QStringLiteral("GRUPO"), QStringLiteral("Iniciado"));
        lines.push_back(searchLines(*dialog->Query));
        found.push_back(listed(*dialog));
        // Identical mode compares the column as it is with =, and the word keeps its case.
        namedChild<QRadioButton>(dialog, "RadioIdentico")->setChecked(true);
        search(*dialog, QStringLiteral("nada"), QStringLiteral("DESCRICAO"), QStringLiteral("="));
        lines.push_back(searchLines(*dialog->Query));
        found.push_back(listed(*dialog));
        EXPECT_TRUE(dialog->isVisible()) << "nothing found: the dialog stays";
        namedChild<QRadioButton>(dialog, "RadioMaiuscula")->setChecked(true);
        // 'receb' matches one row only, and the dialog accepts it by itself through a posted OK,
        // so inside the callback it is still visible.
        search(*dialog, QStringLiteral("receb"), QStringLiteral("DESCRICAO"), QStringLiteral("Contendo"));
        lines.push_back(searchLines(*dialog->Query));
        EXPECT_TRUE(dialog->isVisible()) << "the OK click is posted, not made inside the search";
    });
    // The posted OK closes the dialog once the event loop runs, and Open yields that row's CODIGO,
    // which is 2.
    EXPECT_EQ(dialog->Open(kHistories, 2, 3, 3, pgWordSearch, QString()).toLongLong(), 2);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (QStringList{"WHERE Upper(\"DESCRICAO\") LIKE '%JUROS%' "}));
    EXPECT_EQ(lines[1], (QStringList{"WHERE Lower(\"GRUPO\") LIKE 'desp%' "}));
    EXPECT_EQ(lines[2], (QStringList{"WHERE \"DESCRICAO\" = 'nada' "}));
    EXPECT_EQ(lines[3], (QStringList{"WHERE Upper(\"DESCRICAO\") LIKE '%RECEB%' "}));
    EXPECT_EQ(found[0], (QStringList{"1", "2"}));
    EXPECT_EQ(found[1], (QStringList{"1", "3", "5", "6"}));
    EXPECT_EQ(found[2], (QStringList{}));
    // errors collects what the dialogs reported; none of these searches may fail.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    // The earlier dialog only lists the single row.
    whileShown(*dialog2, [&] {
        namedChild<QComboBox>(dialog2, "ComboBox1")->setCurrentText(QStringLiteral("DESCRICAO"));
        namedChild<QLineEdit>(dialog2, "Word_Search")->setText(QStringLiteral("receb"));
        namedChild<QPushButton>(dialog2, "B_Pesquisa")->click();
        // Events are processed so any posted OK would already have run; the earlier dialog must
        // still be visible with its one row listed.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog2->isVisible());
        EXPECT_EQ(listed(*dialog2), (QStringList{"2"}));
        namedChild<QToolButton>(dialog2, "B_OK")->click();
    });
    // With ROWID counted from 1, ResultField 3 is DESCRICAO, so row 2's text comes back.
    EXPECT_EQ(dialog2->Open(kHistories, 3, 3, 1, pgWordSearch).toString(), QStringLiteral("JUROS RECEBIDOS"));
}

TEST_F(PesquisaGlobal5Test, ATitleClickOrdersAscendingInPlaceOfAnyOrdering) {
    std::vector<QStringList> statements, orders;
    whileShown(*dialog, [&] {
        search(*dialog, QStringLiteral("u"), QStringLiteral("DESCRICAO"), QStringLiteral("Contendo"));
        orders.push_back(listed(*dialog));
        const int grupo = 3;  // after the hidden ROWID
        // Emitting sectionClicked directly runs the header's handlers without a mouse event.
        namedChild<ui::DbGrid>(dialog, "DBGrid1")->horizontalHeader()->sectionClicked(grupo);
        statements.push_back(dialog->Query->sql());
        namedChild<ui::DbGrid>(dialog, "DBGrid1")->horizontalHeader()->sectionClicked(grupo);  // still ascending
        statements.push_back(dialog->Query->sql());
        orders.push_back(listed(*dialog));
    });
    // Open's order field DESCRICAO is replaced, not extended, by the clicked GRUPO.
    dialog->Open(kHistories, 2, 3, 3, pgWordSearch, QStringLiteral("DESCRICAO"));
    const QStringList expected{"SELECT * FROM (", kHistories, ")", kClausulaWhere,
                               "WHERE Upper(\"DESCRICAO\") LIKE '%U%' ", kClausulaOrderBy, "ORDER BY \"GRUPO\""};
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0], expected);
    EXPECT_EQ(statements[1], expected);
    EXPECT_EQ(orders[0], (QStringList{"5", "1", "2", "3"}));
    // Ordered by GRUPO, the row with code 2 comes fourth of the four.
    EXPECT_EQ(orders[1].mid(3), (QStringList{"2"})) << "RECEITA last";
}

TEST_F(PesquisaGlobal5Test, WithoutTheSearchPanelOnlyTheList) {
    whileShown(*dialog, [&] {
        // pgSingle hides the search panel and disables the search action, leaving focus on the
        // grid.
        EXPECT_FALSE(namedChild<QFrame>(dialog, "Panel1")->isVisible());
        EXPECT_FALSE(namedChild<QToolButton>(dialog, "B_Localiza")->isVisible());
        EXPECT_FALSE(namedChild<QAction>(dialog, "Pesquisar1")->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), namedChild<ui::DbGrid>(dialog, "DBGrid1"));
        // F3 has nothing to search here, so no line appears between the markers.
        press(namedChild<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_F3);
        EXPECT_EQ(searchLines(*dialog->Query), QStringList{});
        dialog->Query->next();
        // Enter in the grid accepts the current row, the second one after next(). ResultField 3
        // returns its DESCRICAO.
        press(namedChild<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_Return);
    });
    EXPECT_EQ(dialog->Open(kHistories, 3, 2, 3, pgSingle, QString()).toString(), QStringLiteral("JUROS RECEBIDOS"));
}

TEST_F(PesquisaGlobal5Test, Keys) {
    // Word box: Enter searches (also with the box empty) and moves to the grid, Esc cancels.
    whileShown(*dialog, [&] {
        namedChild<QLineEdit>(dialog, "Word_Search")->clear();
        press(namedChild<QLineEdit>(dialog, "Word_Search"), Qt::Key_Return);
        // An empty word still searches; Contendo wraps it to '%%', which places no limit on the
        // text.
        EXPECT_EQ(searchLines(*dialog->Query), (QStringList{"WHERE Upper(\"DESCRICAO\") LIKE '%%' "}));
        EXPECT_EQ(QApplication::focusWidget(), namedChild<ui::DbGrid>(dialog, "DBGrid1"));
        namedChild<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("juros"));
        // F3 also searches from the grid and from a case button, using the word already in the
        // box.
        press(namedChild<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_F3);
        EXPECT_EQ(listed(*dialog), (QStringList{"1", "2"}));
        press(namedChild<QRadioButton>(dialog, "RadioIdentico"), Qt::Key_F3);
        EXPECT_EQ(listed(*dialog), (QStringList{"1", "2"}));
        // Esc in the word box cancels, so Open returns null.
        press(namedChild<QLineEdit>(dialog, "Word_Search"), Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog->Open(kHistories, 2, 3, 3, pgWordSearch, QString()).isNull());

    // Enter in the column list, the operator list or a case button is OK; Esc in the grid Cancel.
    for (QWidget *control : {static_cast<QWidget *>(namedChild<QComboBox>(dialog, "ComboBox1")), static_cast<QWidget *>(namedChild<QComboBox>(dialog, "ComboBox2")),
                             static_cast<QWidget *>(namedChild<QRadioButton>(dialog, "RadioMinuscula")), static_cast<QWidget *>(namedChild<ui::DbGrid>(dialog, "DBGrid1"))}) {
        // Each pass shows the dialog anew and presses Enter in one control; every pass must accept
        // the first row, code 1.
        whileShown(*dialog, [&] { press(control, Qt::Key_Return); });
        EXPECT_EQ(dialog->Open(kHistories, 2, 3, 3, pgWordSearch, QString()).toLongLong(), 1)
            << control->objectName().toStdString();
    }
    whileShown(*dialog, [&] { press(namedChild<ui::DbGrid>(dialog, "DBGrid1"), Qt::Key_Escape); });
    EXPECT_TRUE(dialog->Open(kHistories, 2, 3, 3, pgWordSearch, QString()).isNull());

    // The earlier dialog: Enter anywhere in the panel searches and moves to the grid.
    whileShown(*dialog2, [&] {
        namedChild<QLineEdit>(dialog2, "Word_Search")->setText(QStringLiteral("multa"));
        // In the earlier dialog, Enter in a combo runs the search instead of accepting, and
        // 'multa' leaves only code 3.
        press(namedChild<QComboBox>(dialog2, "ComboBox1"), Qt::Key_Return);
        EXPECT_EQ(listed(*dialog2), (QStringList{"3"}));
        EXPECT_EQ(QApplication::focusWidget(), namedChild<ui::DbGrid>(dialog2, "DBGrid1"));
        namedChild<QLineEdit>(dialog2, "Word_Search")->setText(QStringLiteral("juros"));
        press(namedChild<ui::DbGrid>(dialog2, "DBGrid1"), Qt::Key_F3);
        EXPECT_EQ(listed(*dialog2), (QStringList{"1", "2"}));
        // Esc in the operator list cancels.
        press(namedChild<QComboBox>(dialog2, "ComboBox2"), Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog2->Open(kHistories, 2, 3, 1, pgWordSearch).isNull());
}

TEST_F(PesquisaGlobal5Test, StatementsTheDatabaseRefuses) {
    // A statement the database rejects makes Open throw, and the dialog is not left visible nor
    // the query open.
    EXPECT_THROW(dialog->Open(QStringLiteral("select x from nexor.nao_existe"), 1, 1, 1, pgWordSearch, QString()),
                 db::DatabaseError);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Query->isActive());

    // A search the database refuses is reported; the window stays and the next search replaces the line.
    std::vector<QStringList> lines;
    whileShown(*dialog, [&] {
        // Making the column list editable lets a name that is not among the columns be selected
        // and sent to the database.
        namedChild<QComboBox>(dialog, "ComboBox1")->setEditable(true);
        search(*dialog, QStringLiteral("a"), QStringLiteral("SEM COLUNA"), QStringLiteral("Contendo"));
        lines.push_back(searchLines(*dialog->Query));
        // The refused search leaves the dialog open and puts its report into the fixture's errors,
        // one in all.
        EXPECT_TRUE(dialog->isVisible());
        search(*dialog, QStringLiteral("multa"), QStringLiteral("DESCRICAO"), QStringLiteral("Contendo"));
        lines.push_back(searchLines(*dialog->Query));
    });
    // The later 'multa' search finds one row that is accepted at once, returning its CODIGO, 3.
    EXPECT_EQ(dialog->Open(kHistories, 2, 3, 3, pgWordSearch, QString()).toLongLong(), 3);
    EXPECT_EQ(errors.size(), 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (QStringList{"WHERE Upper(\"SEM COLUNA\") LIKE '%A%' "}));
    EXPECT_EQ(lines[1], (QStringList{"WHERE Upper(\"DESCRICAO\") LIKE '%MULTA%' "}));
}

TEST_F(PesquisaGlobal5Test, OpenIsReachableByName) {
    whileShown(*dialog, [&] {
        search(*dialog, QStringLiteral("multa"), QStringLiteral("DESCRICAO"), QStringLiteral("Contendo"));
    });
    QVariant result;
    // Open is called by name through the meta-object system, with the mode passed as int;
    // invokeMethod returns false when no invokable Open matches these argument types.
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "Open", Q_RETURN_ARG(QVariant, result), Q_ARG(QString, kHistories),
                                          Q_ARG(int, 3), Q_ARG(int, 3), Q_ARG(int, 3), Q_ARG(int, int(pgWordSearch)),
                                          Q_ARG(QString, QString())));
    // ResultField 3 returns the DESCRICAO of the one row 'multa' finds.
    EXPECT_EQ(result.toString(), QStringLiteral("MULTA"));

    whileShown(*dialog2, [&] { namedChild<QToolButton>(dialog2, "B_OK")->click(); });
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog2, "Open", Q_RETURN_ARG(QVariant, result), Q_ARG(QString, kHistories),
                                          Q_ARG(int, 2), Q_ARG(int, 2), Q_ARG(int, 1), Q_ARG(int, int(pgSingle))));
    // ResultField 2 of the first row gives code 1.
    EXPECT_EQ(result.toLongLong(), 1);
}

} // namespace
