/*
 * Tests DbGrid over the companies query that GridFixture provides. The current row and the
 * selected column must follow the query, and clicks and keys on the grid must move the query in
 * turn. A click on a column title is reported without moving the query. The tests also cover
 * column settings, editing only when the grid is not read-only, and keeping the scroll bar when
 * the query is reopened. A post refused during a row change must leave the row selected, with the
 * error shown by the scripted dialogs on a bare grid or passed to the application's handler on a
 * Form.
 */
#include "grid_fixture.h"

#include "core/ui/application.h"
#include "core/ui/db_grid.h"
#include "core/ui/form.h"
#include "core/ui/query_table_model.h"
#include "core/ui/scripted_dialogs.h"
#include "core/ui/toolkit_grid.h"
#include "core/ui/toolkit_grid_view.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using nexor::db::Query;
using nexor::ui::Application;
using nexor::ui::DbGrid;
using nexor::ui::Form;
using nexor::ui::ScopedDialogs;
using nexor::ui::ScriptedDialogs;

namespace {

// A grid on the companies, shown, with its boxes answered by a script.
class DbGridTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // Five rows are added, and row r is named "Empresa r+1": clicking row 3 reaches "Empresa
        // 4".
        addCompanies(5);
        grid.setDataSource(&source);
        grid.resize(500, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // visualRect is in viewport coordinates, so clicks are sent to the viewport.
    QPoint cellCentre(int row, int column) { return grid.visualRect(grid.model()->index(row, column)).center(); }
    void clickCell(int row, int column) { QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(row, column)); }
    QString currentName() { return query.fieldByName("NOME").asString(); }

    ScriptedDialogs dialogs;
    ScopedDialogs scoped{dialogs};
    DbGrid grid;
};

TEST_F(DbGridTest, WindowsTellThePlainGridFromTheRichOne) {
    // Neither the rich grid nor its view is a DbGrid, so qobject_cast tells them apart from the
    // plain grid.
    nexor::ui::ToolkitGrid rich("cxGrid1DBTableView1");
    QWidget *plainView = &grid;
    QWidget *richView = rich.view();
    EXPECT_NE(qobject_cast<DbGrid *>(plainView), nullptr);
    EXPECT_EQ(qobject_cast<DbGrid *>(richView), nullptr);
    EXPECT_EQ(qobject_cast<DbGrid *>(&rich), nullptr);
}

TEST_F(DbGridTest, TheSelectedRowFollowsTheQuery) {
    openCompanies();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    query.next();
    query.next();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    // The grid selects whole rows, and only the current one.
    const QModelIndexList selected = grid.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1) << "a whole row, and only one";
    EXPECT_EQ(selected[0].row(), 2);
}

TEST_F(DbGridTest, ClickingARowMovesTheQuery) {
    openCompanies();
    clickCell(3, 1);
    EXPECT_EQ(currentName(), "Empresa 4");
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(currentName(), "Empresa 3");
}

TEST_F(DbGridTest, AClickOnAColumnTitleIsReported) {
    openCompanies();
    QSignalSpy titles(&grid, &DbGrid::titleClicked);
    QHeaderView *header = grid.horizontalHeader();
    // Clicks 5 px into column 2's title, at half the header's height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0][0].toInt(), 2);
    EXPECT_EQ(currentName(), "Empresa 1") << "a title click does not move the query";
}

// A search closes the query and opens it again: the grid keeps its scroll bar through it
// (hiding it for an instant would lay out and paint the grid twice), and drops it when the
// rows are gone.
TEST_F(DbGridTest, ReopeningTheQueryKeepsTheScrollBar) {
    struct HideCount : QObject {
        int hides = 0;
        // Only counts Hide events. Returning false lets them reach the bar as usual.
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Hide) ++hides;
            return false;
        }
    } count;
    // A few rounds of event handling let the queued layout and scroll bar updates finish.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    // At 90 px high, five rows overflow and so do the four left after the filter, so the bar
    // should stay visible.
    grid.resize(500, 90);
    openCompanies();
    settle();
    QScrollBar *bar = grid.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    bar->installEventFilter(&count);
    openCompanies("WHERE CODIGO_EMPRESA > 1");
    settle();
    EXPECT_EQ(count.hides, 0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(grid.model()->rowCount(), 4);
    query.close();
    settle();
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(DbGridTest, TheSelectedIndexIsTheCurrentColumn) {
    openCompanies();
    // The selected index is the current column. It must survive moving rows, survive reopening the
    // query, and follow a click.
    grid.setSelectedIndex(2);
    EXPECT_EQ(grid.currentIndex().column(), 2);
    query.next();
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 2)) << "moving keeps the column";
    openCompanies("WHERE CODIGO_EMPRESA > 1");
    EXPECT_EQ(grid.selectedIndex(), 2) << "reopening keeps the column";
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 2));
    clickCell(1, 1);
    EXPECT_EQ(grid.selectedIndex(), 1);
}

TEST_F(DbGridTest, ColumnsTakeTheirWidthsAndVisibility) {
    // Settings not named keep their defaults, so the second column gets only its visibility.
    grid.setColumns({{.fieldName = "CODIGO_EMPRESA", .caption = "Código", .width = 120},
                     {.fieldName = "NOME", .visible = false},
                     {.fieldName = "CAPITAL", .width = 90}});
    openCompanies();
    EXPECT_EQ(grid.columnWidth(0), 120);
    EXPECT_TRUE(grid.isColumnHidden(1));
    EXPECT_EQ(grid.columnWidth(2), 90);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "Código");
}

TEST_F(DbGridTest, TypingEditsOnlyWhenTheGridIsNotReadOnly) {
    query.setCachedUpdates(true);
    openCompanies();
    grid.setSelectedIndex(1);
    // The grid starts read-only, so typing neither opens an editor nor puts the query into Edit.
    QTest::keyClicks(&grid, "X");
    EXPECT_EQ(query.state(), Query::State::Browse);
    EXPECT_EQ(grid.findChild<QLineEdit *>(), nullptr);

    grid.setReadOnly(false);
    QTest::keyClicks(&grid, "X");
    auto *editor = grid.findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits on a queued call
    EXPECT_EQ(query.state(), Query::State::Edit);
    EXPECT_EQ(currentName(), "X");
}

TEST_F(DbGridTest, ARowTheQueryCannotLeaveStaysSelectedAndTheErrorIsShown) {
    openCompanies();  // without an update object the post is refused
    query.edit();
    query.fieldByName("NOME").setAsString("Outra");
    // Leaving the row needs a post, which is refused. The error must appear as one box, the
    // selection must stay on row 0 and the query must stay in Edit.
    clickCell(2, 1);
    EXPECT_EQ(dialogs.texts(), QStringList({"A consulta é somente leitura: não há objeto de atualização"}));
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(query.state(), Query::State::Edit);
}

TEST_F(DbGridTest, OnAWindowTheErrorGoesToTheApplicationsHandler) {
    // On a form, the same refusal must reach the application's handler with the grid as sender,
    // and no box is shown.
    Application application;
    QObject *reportedSender = nullptr;
    QString reported;
    application.setErrorHandler([&](QObject *sender, const nexor::Error &error) {
        reportedSender = sender;
        reported = error.message();
    });
    Form form(application);
    DbGrid *onForm = new DbGrid(&form);
    onForm->setDataSource(&source);
    form.resize(400, 300);
    onForm->resize(400, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    openCompanies();
    query.edit();
    query.fieldByName("NOME").setAsString("Outra");
    QTest::mouseClick(onForm->viewport(), Qt::LeftButton, {}, onForm->visualRect(onForm->model()->index(2, 1)).center());
    EXPECT_EQ(reported, "A consulta é somente leitura: não há objeto de atualização");
    EXPECT_EQ(reportedSender, onForm);
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
