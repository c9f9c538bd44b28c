/*
 * Exercises the tick-box column of the rich grid view, its shared column widths and its per-cell
 * colouring callback. The fixture shows a grid over three companies. openWithTicks then sets the
 * columns and opens a cached-updates query whose SEL field starts ticked only for company 2.
 * ticks() reads each row's check state from column 0 of the query model. clickCell sends real
 * mouse clicks to a cell's centre, so both selection and ticking pass through the view's own event
 * handling. Setting the data source before the window is shown lets each test only set columns and
 * open the query.
 */
#include "grid_fixture.h"

#include "core/errors.h"
#include "core/ui/query_table_model.h"
#include "core/ui/scripted_dialogs.h"
#include "core/ui/toolkit_grid.h"
#include "core/ui/toolkit_grid_view.h"

#include <QHeaderView>
#include <QImage>
#include <QTest>

using nexor::ui::CellColours;
using nexor::ui::GridColumn;
using nexor::ui::QueryTableModel;
using nexor::ui::ToolkitGrid;
using nexor::ui::ToolkitGridView;

namespace {

// The rich grid over companies 1 to 3 with a tick column SEL in front (company 2 ticked),
// the query in cached updates as a lookup keeps its ticks on the client.
class ToolkitGridCellsTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        addCompanies(3);
        view = grid.view();
        model = view->queryModel();
        view->setDataSource(&source);
        grid.resize(500, 200);
        grid.show();
        // Mouse clicks and viewport grabs need the window on screen, so the test stops here if it
        // never gets exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Every test calls this first; the columns must be set before the query opens.
    void openWithTicks(bool editable) {
        view->setColumns({{.fieldName = "SEL", .width = 41, .checkBox = true, .editable = editable},
                          {.fieldName = "CODIGO_EMPRESA"},
                          {.fieldName = "NOME", .width = 150}});
        // DECODE gives SEL 1 for company 2 and 0 for the others, so the rows start as Off, On,
        // Off.
        query.setSqlText("SELECT DECODE(CODIGO_EMPRESA, 2, 1, 0) AS SEL, CODIGO_EMPRESA, NOME FROM EMPRESA "
                         "ORDER BY CODIGO_EMPRESA");
        // With cached updates a posted tick stays in the query as a pending change and is not
        // written to the table.
        query.setCachedUpdates(true);
        query.open();
    }

    // Reads the check state the model reports for the tick column, one entry per row in row order.
    QList<Qt::CheckState> ticks() const {
        QList<Qt::CheckState> states;
        for (int row = 0; row < model->rowCount(); ++row)
            states.append(Qt::CheckState(model->index(row, 0).data(Qt::CheckStateRole).toInt()));
        return states;
    }

    // Clicks the centre of the cell's visual rectangle, so the cell must be scrolled into view for
    // the click to land on it.
    void clickCell(int row, int column) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(row, column)).center());
    }

    ToolkitGrid grid{QStringLiteral("cxGrid1DBTableView1")};
    ToolkitGridView *view = nullptr;
    QueryTableModel *model = nullptr;
};

// Short names keep the expected tick lists readable.
constexpr Qt::CheckState Off = Qt::Unchecked;
constexpr Qt::CheckState On = Qt::Checked;

TEST_F(ToolkitGridCellsTest, ATickColumnShowsItsFieldAsABoxWithoutText) {
    openWithTicks(false);
    EXPECT_EQ(ticks(), (QList<Qt::CheckState>{Off, On, Off}));
    EXPECT_EQ(model->index(1, 0).data().toString(), "");
    EXPECT_EQ(model->index(1, 1).data().toString(), "2");
    // The read-only tick column still draws a box but offers no user-checkable flag.
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);
    clickCell(0, 0);
    EXPECT_EQ(ticks(), (QList<Qt::CheckState>{Off, On, Off})) << "a read-only tick column only shows";
    EXPECT_EQ(model->currentRow(), 0) << "the click still selects the row";
}

TEST_F(ToolkitGridCellsTest, AnEditableTickTurnsOverByClickOrSpaceAndIsPostedAtOnce) {
    openWithTicks(true);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable) << "the other columns stay read-only";
    clickCell(0, 0);
    EXPECT_EQ(ticks(), (QList<Qt::CheckState>{On, On, Off}));
    // Browse state right after the click shows the tick was posted, not left in edit.
    EXPECT_EQ(query.state(), nexor::db::Query::State::Browse);
    EXPECT_EQ(model->currentRow(), 0);
    EXPECT_EQ(query.fieldByName("SEL").asInteger(), 1);
    EXPECT_TRUE(query.updatesPending()) << "kept on the client";

    // Clicking row 1 also moves the current record there, which is why SEL now reads "0" for
    // company 2.
    clickCell(1, 0);
    EXPECT_EQ(ticks(), (QList<Qt::CheckState>{On, Off, Off}));
    EXPECT_EQ(query.fieldByName("SEL").asString(), "0");

    view->setFocus();
    view->setCurrentIndex(model->index(2, 0));
    // The space key toggles the current cell in the tick column just as a click does.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(ticks(), (QList<Qt::CheckState>{On, Off, On}));

    clickCell(2, 2);
    EXPECT_EQ(ticks(), (QList<Qt::CheckState>{On, Off, On})) << "a click beside the box column ticks nothing";
}

TEST_F(ToolkitGridCellsTest, ATickThatCannotBePostedLeavesTheRowAsItWas) {
    openWithTicks(true);
    // Any post now throws, so the tick change cannot be kept.
    query.beforePost = [](nexor::db::Query &) { throw nexor::Error(QStringLiteral("recusado")); };
    nexor::ui::ScriptedDialogs dialogs;
    // Errors the grid reports go to the scripted dialogs while this scope lasts, which lets the
    // test read their text.
    const nexor::ui::ScopedDialogs scoped(dialogs);
    clickCell(0, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{"recusado"}) << "the grid shows the error";
    EXPECT_EQ(query.state(), nexor::db::Query::State::Browse);
    // The failed post is cancelled and the tick goes back to its first state.
    EXPECT_EQ(ticks(), (QList<Qt::CheckState>{Off, On, Off}));
}

TEST_F(ToolkitGridCellsTest, ColumnsShareTheWidthExceptTheTickBoxes) {
    openWithTicks(true);
    view->setColumnsShareWidth(true);
    // The 41-pixel tick column keeps its width and the data columns split what is left; 401
    // pixels, for example, becomes 200 and 201.
    const int data = view->viewport()->width() - 41;
    EXPECT_EQ(view->columnWidth(0), 41);
    EXPECT_LE(std::abs(view->columnWidth(1) - view->columnWidth(2)), 1);
    EXPECT_EQ(view->columnWidth(1) + view->columnWidth(2), data);
    view->setColumnsShareWidth(false);
    // Turning sharing off puts back the width given in setColumns.
    EXPECT_EQ(view->columnWidth(2), 150) << "back to the columns' own widths";
}

TEST_F(ToolkitGridCellsTest, TheColouringPaintsEachCellAndKnowsTheSelectedRow) {
    openWithTicks(false);
    QFont big = view->font();
    big.setPixelSize(18);
    big.setBold(true);
    view->setFont(big);
    // A large bold font and tall rows give the text enough pixels and keep the sample two pixels
    // in from the corner clear of glyphs.
    view->verticalHeader()->setDefaultSectionSize(30);
    const QColor navy(10, 36, 106);
    const QColor paleYellow(255, 255, 200);
    QList<bool> selectedRows(3, false);
    // The callback records the selected flag it receives for each row; a selected row gets white
    // on navy and row 2 red on pale yellow.
    view->setCellColouring([&](const QModelIndex &cell, bool selected, CellColours &colours) {
        selectedRows[cell.row()] = selected;
        if (selected) colours = {Qt::white, navy};
        else if (cell.row() == 2) colours = {Qt::red, paleYellow};
    });
    model->setCurrentRow(1);
    // Grabbing the viewport paints every visible cell, which runs the callback for each of them.
    const QImage image = view->viewport()->grab().toImage();

    EXPECT_EQ(selectedRows, (QList<bool>{false, true, false}));
    const QRect selectedCell = view->visualRect(model->index(1, 2));
    EXPECT_EQ(image.pixelColor(selectedCell.topLeft() + QPoint(2, 2)), navy);
    const QRect redCell = view->visualRect(model->index(2, 2));
    EXPECT_EQ(image.pixelColor(redCell.topLeft() + QPoint(2, 2)), paleYellow);
    // Counts the pixels in the name cell of row 2 that are not background; red text blended into
    // pale yellow keeps red above blue.
    int inked = 0;
    for (int y = redCell.top(); y <= redCell.bottom(); ++y)
        for (int x = redCell.left(); x <= redCell.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == paleYellow) continue;
            ++inked;
            EXPECT_GT(c.red(), c.blue()) << "text drawn in red at " << x << "," << y;
        }
    EXPECT_GT(inked, 0) << "the name is drawn";
}

} // namespace
