/*
 * Drives TF_PesquisaGlobal5Report through whole calls on a five-city table. Each test sets
 * parametrosPesquisa and calls Open through the fixture's open, which posts a script that runs
 * inside the modal loop and rejects any window the script left open. The test then checks the
 * value Open returns, the query text, the grid, and that the parameters went back to their
 * defaults. Errors that reach the application are gathered in errors, and message boxes are
 * answered from ScriptedDialogs, so tests read both after the call.
 */
#include "core/db/db_fixture.h"

#include "core/db/query.h"
#include "core/errors.h"
#include "core/ui/application.h"
#include "core/ui/flat_tool_button.h"
#include "core/ui/query_table_model.h"
#include "core/ui/scripted_dialogs.h"
#include "core/ui/toolkit_grid_view.h"
#include "module/framework/lookups/report_lookup.h"
#include "support/named_child.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using nexor::patch::TF_PesquisaGlobal5Report;
using nexor::patch::TParametrosPesquisa;
using nexor::testing::namedChild;

namespace {

// A plain single lookup over the five cities, with no SEL and no ATIVO column.
constexpr auto kPlainCities = "SELECT ID, NOME, UF FROM CIDADE";
// DECODE sets SEL to 1 for ids 2 and 4 and to 0 otherwise, so a multi lookup opens with cities 2
// and 4 ticked.
constexpr auto kTickedCities = "SELECT DECODE(ID, 2, 1, 4, 1, 0) AS SEL, ID, NOME, UF FROM CIDADE";
// Holds an ATIVO column, which turns the situation filter on.
constexpr auto kCitiesWithFlag = "SELECT ID, NOME, ATIVO FROM CIDADE";

// Cities 1 to 5, of which 3 and 5 are inactive, and the dialog as the module makes it. Errors
// that reach the application are collected; boxes are answered from a script.
class PesquisaGlobal5ReportTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        exec({"CREATE TABLE CIDADE (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), UF VARCHAR2(2), ATIVO NUMBER(1))",
              "INSERT INTO CIDADE VALUES (1, 'ARACAJU', 'SE', 1)", "INSERT INTO CIDADE VALUES (2, 'BELEM', 'PA', 1)",
              "INSERT INTO CIDADE VALUES (3, 'CAMPINAS', 'SP', 0)", "INSERT INTO CIDADE VALUES (4, 'CURITIBA', 'PR', 1)",
              "INSERT INTO CIDADE VALUES (5, 'MACAPA', 'AP', 0)"});
        application.setErrorHandler([this](QObject *, const nexor::Error &error) { errors << error.message(); });
        // The dialog is made once per test, and some tests open it several times, which is how
        // state kept between calls is checked.
        dialog = application.createForm<TF_PesquisaGlobal5Report>(application);
        // The grid is found by its object name, like every control below.
        view = namedChild<nexor::ui::ToolkitGridView>(dialog, "cxGrid1DBTableView1");
    }

    void TearDown() override {
        // The dialog is released through the application that created it, before the database
        // fixture ends.
        application.release(dialog);
        DbFixture::TearDown();
    }

    // Calls Open; whileShown runs once the dialog's loop runs, unless the dialog closed
    // itself before (what it posted while showing has run by then). A dialog whileShown
    // leaves open (a check in it failed) is cancelled after it.
    QVariant open(std::function<void()> whileShown = {}) {
        // Numbers this call. Steps posted for an earlier call may still be queued when a later one
        // starts. They compare their number with calls, which the end of every call moves on, and
        // return.
        const int call = ++calls;
        // Stays false when the dialog accepted or closed itself before the script could run.
        shownOpen = false;
        // The single shot fires only once the modal loop of Open runs. The step it queues then
        // runs after anything the dialog posted while showing, such as the search on show or the
        // accepting of a single row. So isVisible tells whether the window is still up for the
        // user.
        QTimer::singleShot(0, dialog, [this, call, whileShown] {
            QMetaObject::invokeMethod(dialog, [this, call, whileShown] {
                if (call != calls || !dialog->isVisible()) return;  // not shown, or closed itself
                shownOpen = true;
                // Makes the dialog the active window, so focus and key clicks reach its controls
                // as they would for a user.
                QApplication::setActiveWindow(dialog);
                if (whileShown) whileShown();
                // Queued again so that whatever the script's clicks and keys posted runs first.
                // Only then is a dialog still open rejected, which makes Open give an invalid
                // value.
                QMetaObject::invokeMethod(dialog, [this, call] {
                    if (call == calls && dialog->isVisible()) dialog->done(QDialog::Rejected);
                }, Qt::QueuedConnection);
            }, Qt::QueuedConnection);
        });
        // Blocks in the dialog's modal loop until it closes, and gives what Open returns.
        const QVariant result = dialog->Open();
        ++calls;  // what is still posted for this call does nothing
        return result;
    }

    // Reads the texts the grid shows in one grid column over every model row, through the query
    // model's display text rather than the raw values.
    QStringList shownColumn(int gridColumn) {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->queryModel()->displayText(row, gridColumn);
        return texts;
    }

    // Grid column 0 is the tick column in a multi lookup.
    QStringList ticks() { return shownColumn(0); }

    // Titles of the columns that are not hidden, in model order, so hidden fields such as the
    // active flag are left out.
    QStringList visibleTitles() {
        QStringList titles;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c)) titles << view->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    }

    static QStringList items(const QComboBox *box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        return texts;
    }

    // The parameters as they stand before any call and again after every Open, whatever the
    // outcome: empty statement, result column 1, default field 2, operator 3, no active column
    // name, word search and single selection.
    void expectDefaults() {
        const TParametrosPesquisa &p = dialog->parametrosPesquisa;
        EXPECT_EQ(p.Sql, "");
        EXPECT_EQ(p.ResultField, QVariant(1));
        EXPECT_EQ(p.DefaultField, QVariant(2));
        EXPECT_EQ(p.DefaultOperator, QVariant(3));
        EXPECT_EQ(p.nomeCampoAtivo, "");
        EXPECT_EQ(p.Style, nexor::patch::pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }

    // Sets only the statement and the multi flag; the other parameters keep their defaults.
    void setMulti(const char *sql) {
        dialog->parametrosPesquisa.Sql = QString::fromUtf8(sql);
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    }

    // A real mouse press and release at the button's centre.
    void click(QToolButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    nexor::ui::Application application;
    nexor::ui::ScriptedDialogs dialogs;
    nexor::ui::ScopedDialogs scopedDialogs{dialogs};
    TF_PesquisaGlobal5Report *dialog = nullptr;
    nexor::ui::ToolkitGridView *view = nullptr;
    QStringList errors;
    bool shownOpen = false;
    int calls = 0;
};

// With the defaults, DefaultField 2 preselects NOME, the second of the searched columns ID, NOME
// and UF. DefaultOperator 3 picks Contendo, the third of Iniciado, Finalizado and Contendo. The
// empty word gives LIKE '%%', so all five cities show. Row 3 is the fourth city, and ResultField 1
// returns its ID, 4, as a one-entry list.
TEST_F(PesquisaGlobal5ReportTest, ACallWithOnlyItsStatementIsASingleLookupWithTheDefaults) {
    expectDefaults();
    dialog->parametrosPesquisa.Sql = kPlainCities;
    const QVariant result = open([this] {
        EXPECT_EQ(dialog->windowTitle(), "Pesquisa ");
        EXPECT_TRUE(namedChild<QFrame>(dialog, "pnlAtivo")->isHidden());
        EXPECT_TRUE(namedChild<QFrame>(dialog, "pnlMultiplasSelecao")->isHidden());
        EXPECT_FALSE(namedChild<QFrame>(dialog, "Panel1")->isHidden());
        EXPECT_EQ(visibleTitles(), (QStringList{"ID", "NOME", "UF"})) << "no tick column";
        EXPECT_EQ(items(namedChild<QComboBox>(dialog, "ComboBox1")), (QStringList{"ID", "NOME", "UF"}));
        EXPECT_EQ(namedChild<QComboBox>(dialog, "ComboBox1")->currentText(), "NOME");
        EXPECT_EQ(namedChild<QComboBox>(dialog, "ComboBox2")->currentText(), "Contendo");
        EXPECT_EQ(view->model()->rowCount(), 5);
        // The wrapped statement, with the search line between the markers and no filter line after
        // them.
        EXPECT_EQ(dialog->Query->sql(),
                  (QStringList{"SELECT T.*  FROM (", kPlainCities, ") T ", "/* Clausula WHERE */",
                               "WHERE Upper(\"NOME\") LIKE '%%' ", "/* Clausula ORDER BY */"}));
        // The word box has the focus when the dialog shows.
        EXPECT_EQ(QApplication::focusWidget(), namedChild<QLineEdit>(dialog, "Word_Search"));
        view->queryModel()->setCurrentRow(3);
        namedChild<QToolButton>(dialog, "B_OK")->click();
    });
    EXPECT_TRUE(shownOpen);
    EXPECT_EQ(result, QVariant(QStringList{"4"}));
    // Open closes the query and puts the defaults back before it returns.
    EXPECT_FALSE(dialog->Query->isActive());
    expectDefaults();
    EXPECT_TRUE(errors.isEmpty());
}

// ResultField counts only the searched columns, so SEL is skipped: in multi mode 1 gives ID and 3
// gives UF. A single lookup returns the current row, where row 1 gives BELEM. A multi lookup
// returns the ticked cities 2 and 4, whatever row is current.
TEST_F(PesquisaGlobal5ReportTest, TheReturnedColumnCountsWithoutSel) {
    struct Case {
        const char *sql;
        bool multi;
        int resultField;
        QStringList expected;
    };
    const Case cases[] = {
        {kPlainCities, false, 2, {"BELEM"}},
        {kTickedCities, true, 1, {"2", "4"}},
        {kTickedCities, true, 3, {"PA", "PR"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        dialog->parametrosPesquisa.Sql = c.sql;
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = c.multi;
        dialog->parametrosPesquisa.ResultField = c.resultField;
        const QVariant result = open([this] {
            view->queryModel()->setCurrentRow(1);
            namedChild<QToolButton>(dialog, "B_OK")->click();
        });
        EXPECT_EQ(result.toStringList(), c.expected);
        // Every call resets the parameters, so each case sets all of them again.
        expectDefaults();
    }
}

// Clicking a tick cell toggles it: city 5 gets ticked and city 2 loses its tick. The result lists
// the ticked IDs 4 and 5 in the order the query gives the rows, not in the order they were
// clicked.
TEST_F(PesquisaGlobal5ReportTest, MultiSelectReturnsTheTickedRowsInTheQueryOrder) {
    setMulti(kTickedCities);
    const QVariant result = open([this] {
        EXPECT_FALSE(namedChild<QFrame>(dialog, "pnlMultiplasSelecao")->isHidden());
        EXPECT_EQ(visibleTitles(), (QStringList{" ", "ID", "NOME", "UF"})) << "the ticks have no title";
        EXPECT_EQ(items(namedChild<QComboBox>(dialog, "ComboBox1")), (QStringList{"ID", "NOME", "UF"})) << "SEL is not searched";
        EXPECT_EQ(namedChild<QComboBox>(dialog, "ComboBox1")->currentText(), "NOME");
        EXPECT_EQ(ticks(), (QStringList{"0", "1", "0", "1", "0"}));
        // The user ticks the fifth city and unticks the second, by clicking their boxes.
        for (int row : {4, 1})
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(row, 0)).center());
        EXPECT_EQ(ticks(), (QStringList{"0", "0", "0", "1", "1"}));
        namedChild<QToolButton>(dialog, "B_OK")->click();
    });
    EXPECT_EQ(result.toStringList(), (QStringList{"4", "5"}));
    expectDefaults();
}

// Invert flips every tick, while Select all and Deselect all set every one. After each, the
// current row is still 2 and the query is back in Browse, with no edit left open. Confirming with
// nothing ticked gives an empty list, not the invalid value a cancel gives.
TEST_F(PesquisaGlobal5ReportTest, TheSelectionButtonsWorkOnEveryRowAndKeepTheCurrentOne) {
    setMulti(kTickedCities);
    const QVariant result = open([this] {
        view->queryModel()->setCurrentRow(2);
        click(namedChild<QToolButton>(dialog, "b_InverterSelecao"));
        EXPECT_EQ(ticks(), (QStringList{"1", "0", "1", "0", "1"}));
        click(namedChild<QToolButton>(dialog, "b_InverterSelecao"));
        EXPECT_EQ(ticks(), (QStringList{"0", "1", "0", "1", "0"})) << "inverting twice restores";
        click(namedChild<QToolButton>(dialog, "b_SelecionarTodos"));
        EXPECT_EQ(ticks(), (QStringList{"1", "1", "1", "1", "1"}));
        EXPECT_EQ(view->queryModel()->currentRow(), 2);
        click(namedChild<QToolButton>(dialog, "b_DesmarcarTodos"));
        EXPECT_EQ(ticks(), (QStringList{"0", "0", "0", "0", "0"}));
        EXPECT_EQ(dialog->Query->state(), nexor::db::Query::State::Browse);
        namedChild<QToolButton>(dialog, "B_OK")->click();
    });
    EXPECT_EQ(result, QVariant(QStringList())) << "confirmed with nothing ticked: an empty list";
    EXPECT_EQ(namedChild<QToolButton>(dialog, "b_SelecionarTodos")->toolTip(), "Selecionar Todos");
    EXPECT_EQ(namedChild<QToolButton>(dialog, "b_DesmarcarTodos")->toolTip(), "Desmarcar Todos");
    EXPECT_EQ(namedChild<QToolButton>(dialog, "b_InverterSelecao")->toolTip(), "Inverter Seleção");
}

// With no rows, OK gives an empty list in both modes. A statement returning exactly one row is
// accepted at once, without showing the window, and gives that row whether it is ticked or not;
// shownOpen therefore stays false.
TEST_F(PesquisaGlobal5ReportTest, ConfirmingWithoutRowsOrWithOneUntickedRow) {
    setMulti("SELECT 0 AS SEL, ID, NOME FROM CIDADE WHERE ID > 100");
    EXPECT_EQ(open([this] { namedChild<QToolButton>(dialog, "B_OK")->click(); }), QVariant(QStringList()));
    dialog->parametrosPesquisa.Sql = "SELECT ID, NOME FROM CIDADE WHERE ID > 100";
    EXPECT_EQ(open([this] { namedChild<QToolButton>(dialog, "B_OK")->click(); }), QVariant(QStringList())) << "single: no row, no value";

    setMulti("SELECT 0 AS SEL, ID, NOME FROM CIDADE WHERE ID = 3");
    EXPECT_EQ(open(), QVariant(QStringList{"3"})) << "one row is accepted at once, tick or not";
    EXPECT_FALSE(shownOpen);
}

// The double click lands on a data cell of row 2, city 3, which gets ticked and confirms the
// dialog. The result is 2, 3 and 4: the opening ticks plus city 3.
TEST_F(PesquisaGlobal5ReportTest, ADoubleClickTicksTheRowAndConfirms) {
    setMulti(kTickedCities);
    const QVariant result = open([this] {
        const QRect cell = view->visualRect(view->model()->index(2, 2));
        // A double click is a click, then the second press.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(result.toStringList(), (QStringList{"2", "3", "4"}));
}

// Esc in the word box cancels, and Open gives an invalid QVariant, not an empty list. The
// parameters, including the ResultField set here, go back to their defaults on a cancel too.
// Closing the window by its close box behaves the same.
TEST_F(PesquisaGlobal5ReportTest, CancelGivesNoListAndResetsTheParameters) {
    setMulti(kTickedCities);
    dialog->parametrosPesquisa.ResultField = 2;
    EXPECT_EQ(open([this] {
                  namedChild<QLineEdit>(dialog, "Word_Search")->setFocus();
                  QTest::keyClick(namedChild<QLineEdit>(dialog, "Word_Search"), Qt::Key_Escape);
              }),
              QVariant());
    expectDefaults();
    dialog->parametrosPesquisa.Sql = kPlainCities;
    EXPECT_EQ(open([this] { dialog->close(); }), QVariant()) << "the close box cancels";
    expectDefaults();
}

// Enter in the column box, a case radio button or the grid confirms the current row, the first
// city, so the result is ID 1. Esc in the grid or in a situation box cancels. Each case opens the
// dialog again on the statement with ATIVO.
TEST_F(PesquisaGlobal5ReportTest, EnterConfirmsAndEscCancelsOutsideTheWordBox) {
    struct Case {
        const char *control;
        Qt::Key key;
        QVariant expected;
    };
    const Case cases[] = {
        {"ComboBox1", Qt::Key_Return, QStringList{"1"}},
        {"RadioIdentico", Qt::Key_Return, QStringList{"1"}},
        {"cxGrid1DBTableView1", Qt::Key_Return, QStringList{"1"}},
        {"cxGrid1DBTableView1", Qt::Key_Escape, QVariant()},
        {"chkAtivos", Qt::Key_Escape, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.key == Qt::Key_Return ? " Enter" : " Esc"));
        dialog->parametrosPesquisa.Sql = kCitiesWithFlag;
        const QVariant result = open([this, &c] {
            auto *control = dialog->findChild<QWidget *>(QLatin1String(c.control));
            // A missing control ends only this script; open then rejects the dialog that is left
            // open.
            ASSERT_NE(control, nullptr);
            control->setFocus();
            QTest::keyClick(control, c.key);
        });
        EXPECT_EQ(result, c.expected);
    }
}

// B_Localiza stays off until a word is typed. Enter in the word box runs the search for NOME
// containing CA, which leaves ARACAJU, CAMPINAS and MACAPA and moves the focus to the grid. F3 in
// the grid searches again with Iniciado and cu. Only CURITIBA starts with CU, so that row is
// accepted at once, and ResultField 2 returns its name. On the next call, back on Contendo and
// ResultField 1, the kept word also finds CURITIBA alone and returns its ID.
TEST_F(PesquisaGlobal5ReportTest, TheSearchRunsFromTheWordBoxAndAcceptsASingleRow) {
    dialog->parametrosPesquisa.Sql = kPlainCities;
    dialog->parametrosPesquisa.ResultField = 2;
    const QVariant result = open([this] {
        EXPECT_FALSE(namedChild<QToolButton>(dialog, "B_Localiza")->isEnabled());
        QTest::keyClicks(namedChild<QLineEdit>(dialog, "Word_Search"), "ca");
        EXPECT_TRUE(namedChild<QToolButton>(dialog, "B_Localiza")->isEnabled());
        QTest::keyClick(namedChild<QLineEdit>(dialog, "Word_Search"), Qt::Key_Return);
        EXPECT_EQ(shownColumn(2), (QStringList{"ARACAJU", "CAMPINAS", "MACAPA"}));
        EXPECT_EQ(QApplication::focusWidget(), view);
        // Drops the three wrapping lines to compare only the marker and search lines.
        EXPECT_EQ(dialog->Query->sql().mid(3),
                  (QStringList{"/* Clausula WHERE */", "WHERE Upper(\"NOME\") LIKE '%CA%' ", "/* Clausula ORDER BY */"}));
        namedChild<QComboBox>(dialog, "ComboBox2")->setCurrentText("Iniciado");
        namedChild<QLineEdit>(dialog, "Word_Search")->setText("cu");
        QTest::keyClick(view, Qt::Key_F3);
    });
    EXPECT_EQ(result, QVariant(QStringList{"CURITIBA"}));
    EXPECT_EQ(namedChild<QLineEdit>(dialog, "Word_Search")->text(), "cu") << "the word stays for the next call";

    dialog->parametrosPesquisa.Sql = kPlainCities;
    EXPECT_EQ(open(), QVariant(QStringList{"4"})) << "the kept word filters the list as it opens";
    EXPECT_FALSE(shownOpen);
}

// An ATIVO column in the result shows the situation panel with Ativos ticked. It also keeps the
// column out of the search and out of the visible titles, and adds the filter line after the
// markers, leaving cities 1, 2 and 4.
TEST_F(PesquisaGlobal5ReportTest, TheActiveFlagFiltersTheListAndColoursTheInactiveRows) {
    dialog->parametrosPesquisa.Sql = kCitiesWithFlag;
    const QVariant result = open([this] {
        EXPECT_FALSE(namedChild<QFrame>(dialog, "pnlAtivo")->isHidden());
        EXPECT_TRUE(namedChild<QCheckBox>(dialog, "chkAtivos")->isChecked());
        EXPECT_FALSE(namedChild<QCheckBox>(dialog, "chkInativos")->isChecked());
        EXPECT_EQ(items(namedChild<QComboBox>(dialog, "ComboBox1")), (QStringList{"ID", "NOME"}));
        EXPECT_EQ(visibleTitles(), (QStringList{"ID", "NOME"}));
        EXPECT_EQ(dialog->Query->sql().last(), " AND ATIVO = 1 ");
        EXPECT_EQ(shownColumn(1), (QStringList{"1", "2", "4"}));

        // Unticking the only ticked box is refused with a message; the list stays.
        QTest::mouseClick(namedChild<QCheckBox>(dialog, "chkAtivos"), Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), (QStringList{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"}));
        EXPECT_EQ(dialogs.shown().back().kind, nexor::ui::MessageKind::Information);
        EXPECT_EQ(shownColumn(1), (QStringList{"1", "2", "4"}));

        // After the refused click, ticking Inativos puts the filter on 0, so only cities 3 and 5
        // remain.
        QTest::mouseClick(namedChild<QCheckBox>(dialog, "chkInativos"), Qt::LeftButton);
        EXPECT_EQ(dialog->Query->sql().last(), " AND ATIVO = 0 ");
        EXPECT_EQ(shownColumn(1), (QStringList{"3", "5"}));
        // Every cell of an inactive row is written in red; the current row shows white on navy.
        const QImage image = view->viewport()->grab().toImage();
        // Row 0 is the current one; one pixel inside its cell corner shows the navy selection
        // colour.
        const QRect current = view->visualRect(view->model()->index(0, 2));
        EXPECT_EQ(image.pixelColor(current.topLeft() + QPoint(1, 1)), QColor(10, 36, 106));
        const QRect other = view->visualRect(view->model()->index(1, 2));
        // The pixel inside the corner of row 1, city 5, is taken as the background. Every other
        // pixel counts as ink and must have more red than green.
        const QColor background = image.pixelColor(other.topLeft() + QPoint(1, 1));
        int inked = 0;
        for (int y = other.top(); y <= other.bottom(); ++y)
            for (int x = other.left(); x <= other.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == background) continue;
                ++inked;
                EXPECT_GT(c.red(), c.green()) << "at " << x << "," << y;
            }
        // At least one pixel must be inked, so an empty cell does not pass.
        EXPECT_GT(inked, 0);

        // With both boxes ticked, the filter line is empty and all five cities show.
        QTest::mouseClick(namedChild<QCheckBox>(dialog, "chkAtivos"), Qt::LeftButton);
        EXPECT_EQ(dialog->Query->sql().last(), "");
        EXPECT_EQ(shownColumn(1), (QStringList{"1", "2", "3", "4", "5"}));
        namedChild<QToolButton>(dialog, "B_OK")->click();
    });
    // The current row is still the first one, city 1.
    EXPECT_EQ(result, QVariant(QStringList{"1"}));

    // The boxes are set again on every show.
    dialog->parametrosPesquisa.Sql = kCitiesWithFlag;
    open([this] {
        EXPECT_TRUE(namedChild<QCheckBox>(dialog, "chkAtivos")->isChecked());
        EXPECT_FALSE(namedChild<QCheckBox>(dialog, "chkInativos")->isChecked());
        namedChild<QToolButton>(dialog, "B_Cancela")->click();
    });
}

// On the default filter every row is active. In row 1, city 2, each pixel that differs from the
// background has equal red and green, from grey to black.
TEST_F(PesquisaGlobal5ReportTest, TheActiveRowsAreDrawnInBlack) {
    dialog->parametrosPesquisa.Sql = kCitiesWithFlag;
    open([this] {
        const QImage image = view->viewport()->grab().toImage();
        const QRect cell = view->visualRect(view->model()->index(1, 2));
        const QColor background = image.pixelColor(cell.topLeft() + QPoint(1, 1));
        int inked = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == background) continue;
                ++inked;
                EXPECT_EQ(c.red(), c.green()) << "grey to black at " << x << "," << y;
            }
        EXPECT_GT(inked, 0);
        namedChild<QToolButton>(dialog, "B_Cancela")->click();
    });
}

TEST_F(PesquisaGlobal5ReportTest, ANamedActiveColumnOrTheWordAtivoAnywhereTurnsTheFilterOn) {
    // "ATIVO" only in a condition: the filter works on a column of that name, which this
    // statement lacks, so the search is refused and reported; the window stays open.
    dialog->parametrosPesquisa.Sql = "SELECT ID, NOME FROM CIDADE WHERE ATIVO = 1";
    open([this] {
        EXPECT_FALSE(namedChild<QFrame>(dialog, "pnlAtivo")->isHidden());
        EXPECT_EQ(errors.size(), 1);
        EXPECT_TRUE(dialog->isVisible());
        namedChild<QToolButton>(dialog, "B_Cancela")->click();
    });

    // Clears the error from the first call, so the check at the end covers only the second call.
    errors.clear();
    // The caller names the active column through an alias. DefaultField 3 preselects UF, and
    // DefaultOperator 1 picks Iniciado. The filter line uses SITUACAO, and SITUACAO leaves the
    // searched columns.
    dialog->parametrosPesquisa.Sql = "SELECT ID, NOME, UF, ATIVO AS SITUACAO FROM CIDADE";
    dialog->parametrosPesquisa.nomeCampoAtivo = "SITUACAO";
    dialog->parametrosPesquisa.DefaultField = 3;
    dialog->parametrosPesquisa.DefaultOperator = 1;
    open([this] {
        EXPECT_EQ(items(namedChild<QComboBox>(dialog, "ComboBox1")), (QStringList{"ID", "NOME", "UF"}));
        EXPECT_EQ(namedChild<QComboBox>(dialog, "ComboBox1")->currentText(), "UF");
        EXPECT_EQ(namedChild<QComboBox>(dialog, "ComboBox2")->currentText(), "Iniciado");
        EXPECT_EQ(dialog->Query->sql().last(), " AND SITUACAO = 1 ");
        EXPECT_EQ(shownColumn(1), (QStringList{"1", "2", "4"}));
        namedChild<QToolButton>(dialog, "B_Cancela")->click();
    });
    EXPECT_TRUE(errors.isEmpty());
}

// A statement the database refuses, and one wider than the grid, end Open with an invalid value,
// as a cancel does. A ResultField that is no column number, 7 or "x", gives an empty list after
// OK. None of these reaches the error handler or shows a box, the parameters are reset each time,
// and the dialog works on the next call.
TEST_F(PesquisaGlobal5ReportTest, FailuresInsideOpenAreSilent) {
    struct Case {
        const char *what;
        QString sql;
        QVariant resultField;
        QVariant expected;
    };
    // Eleven columns, more than the ten places a single lookup's grid has.
    const QString elevenColumns = "SELECT 1 C1, 2 C2, 3 C3, 4 C4, 5 C5, 6 C6, 7 C7, 8 C8, 9 C9, 10 C10, 11 C11 FROM CIDADE";
    const Case cases[] = {
        {"a statement the database refuses", "SELECT NADA FROM LUGAR_NENHUM", 1, QVariant()},
        {"more columns than the grid has", elevenColumns, 1, QVariant()},
        {"a returned column that does not exist, after OK", kPlainCities, 7, QVariant(QStringList())},
        {"a returned position that is no number, after OK", kPlainCities, "x", QVariant(QStringList())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialog->parametrosPesquisa.Sql = c.sql;
        dialog->parametrosPesquisa.ResultField = c.resultField;
        EXPECT_EQ(open([this] { namedChild<QToolButton>(dialog, "B_OK")->click(); }), c.expected);
        expectDefaults();
    }
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(dialogs.shown().empty());

    dialog->parametrosPesquisa.Sql = kPlainCities;
    EXPECT_EQ(open([this] { namedChild<QToolButton>(dialog, "B_OK")->click(); }), QVariant(QStringList{"1"})) << "the next call works";
}

TEST_F(PesquisaGlobal5ReportTest, ARefusedSearchIsReportedAndTheWindowStaysOpen) {
    dialog->parametrosPesquisa.Sql = kPlainCities;
    dialog->parametrosPesquisa.DefaultField = 9;  // no column preselected
    // DefaultField 9 lies past the three searched columns, so no column is chosen and the search
    // on show is refused. Choosing ID and searching for 5 with Contendo leaves only city 5, which
    // is accepted at once and returned through ResultField 1.
    const QVariant result = open([this] {
        EXPECT_EQ(errors.size(), 1) << "the search on show";
        EXPECT_TRUE(dialog->isVisible());
        namedChild<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(0);
        namedChild<QToolButton>(dialog, "B_Localiza")->setEnabled(true);
        namedChild<QLineEdit>(dialog, "Word_Search")->setText("5");
        namedChild<QToolButton>(dialog, "B_Localiza")->click();
    });
    EXPECT_EQ(result, QVariant(QStringList{"5"}));
}

// Reaches the dialog only through Qt's meta-object system. The parameters are set as a property
// map keyed by their field names, and Open is invoked by name. ResultField 2 returns NOME for the
// ticked cities 2 and 4, and the property reads back an empty statement once Open has reset it.
TEST_F(PesquisaGlobal5ReportTest, TheDialogIsReachedByName) {
    ASSERT_TRUE(dialog->setProperty("parametrosPesquisa",
                                    QVariantMap{{"Sql", kTickedCities}, {"utilizaMultiplasSelecao", true}, {"ResultField", 2}}));
    EXPECT_EQ(dialog->property("parametrosPesquisa").toMap().value("Sql"), kTickedCities);
    QVariant result;
    // No fixture helper is used here: the click is posted before Open and runs once its modal loop
    // starts.
    QTimer::singleShot(0, dialog, [this] { namedChild<QToolButton>(dialog, "B_OK")->click(); });
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "Open", Q_RETURN_ARG(QVariant, result)));
    EXPECT_EQ(result, QVariant(QStringList{"BELEM", "CURITIBA"}));
    EXPECT_EQ(dialog->property("parametrosPesquisa").toMap().value("Sql"), "");
}

} // namespace
