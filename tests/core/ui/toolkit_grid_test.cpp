/*
 * Tests the rich grid's single table view: its naming and focus, column captions and widths, a
 * column that fills the remaining width, footer summaries and a banded view. The fixture shows the
 * grid with the query model set to Brazilian Portuguese, so formatted numbers use "." for grouping
 * and "," for decimals. Each test adds companies, sets columns or summaries on the view, then
 * opens the query through the fixture. The footer is checked after opening, reopening and closing
 * the query. A parameterised suite runs every summary kind over the same four companies.
 */
#include "grid_fixture.h"

#include "core/ui/query_table_model.h"
#include "core/ui/toolkit_grid.h"
#include "core/ui/toolkit_grid_banded_view.h"
#include "core/ui/toolkit_grid_footer.h"
#include "core/ui/toolkit_grid_view.h"

#include <QHeaderView>
#include <QTest>

using nexor::ui::ColumnSummary;
using nexor::ui::SummaryKind;
using nexor::ui::GridBand;
using nexor::ui::ToolkitGrid;
using nexor::ui::ToolkitGridBandedView;
using nexor::ui::ToolkitGridView;

namespace {

// The rich grid on the companies, in Brazilian Portuguese, shown.
class ToolkitGridTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        view = grid.view();
        // The locale must be set before any data is shown, because the footer formats its numbers
        // with it.
        view->queryModel()->setLocale(QLocale(QStringLiteral("pt_BR")));
        view->setDataSource(&source);
        grid.resize(600, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    ToolkitGrid grid{QStringLiteral("cxGrid1DBTableView1")};
    ToolkitGridView *view = nullptr;
};

TEST_F(ToolkitGridTest, HoldsOneViewNamedByTheCallerThatTakesTheFocus) {
    EXPECT_EQ(grid.findChild<ToolkitGridView *>("cxGrid1DBTableView1"), view);
    EXPECT_EQ(grid.findChildren<QTableView *>().size(), 1);
    // Focus given to the grid widget passes on to its one view, but only while the window is
    // active.
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    EXPECT_TRUE(view->hasFocus());
}

TEST_F(ToolkitGridTest, ColumnsHaveCaptionsAlignmentAndWidths) {
    addCompanies(2);
    view->setColumns({{.fieldName = "CODIGO_EMPRESA", .caption = "Empresa", .headerAlignment = Qt::AlignCenter, .width = 80},
                      {.fieldName = "NOME", .caption = "Razão social", .width = 150}});
    openCompanies();
    QAbstractItemModel *model = view->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Empresa");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Razão social");
    EXPECT_EQ(Qt::Alignment(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt()), Qt::AlignCenter);
    EXPECT_EQ(view->columnWidth(0), 80);
    EXPECT_EQ(view->columnWidth(1), 150);
}

TEST_F(ToolkitGridTest, OneColumnTakesTheRestOfTheWidth) {
    addCompanies(2);
    view->setColumns({{.fieldName = "CODIGO_EMPRESA", .width = 80},
                      {.fieldName = "NOME", .width = 60},
                      {.fieldName = "CAPITAL", .width = 70}});
    view->setRestColumn(1);
    openCompanies();
    // The rest column takes the viewport width minus the fixed columns; a 580-pixel viewport, for
    // example, gives 580 - 80 - 70 = 430. After a resize it is computed again.
    EXPECT_EQ(view->columnWidth(1), view->viewport()->width() - 80 - 70);
    grid.resize(800, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->columnWidth(1), view->viewport()->width() - 80 - 70);
}

TEST_F(ToolkitGridTest, TheFooterCountsEveryRowOfTheQueryWithoutReadingThem) {
    addCompanies(1234);
    // "Total:" is literal text and ",0" formats the count with grouping, so 1234 shows as
    // "Total:1.234".
    view->setSummary(0, {SummaryKind::Count, "Total:,0"});
    openCompanies();
    EXPECT_EQ(view->footer()->text(0), "Total:1.234");
    EXPECT_EQ(view->footer()->text(1), "") << "a column without a summary";
    // The count is taken without fetching every row, so fewer than 1234 rows have been read.
    EXPECT_LT(query.rowsFetched(), 1234);
}

TEST_F(ToolkitGridTest, TheFooterFollowsTheQueryWhenItReopens) {
    addCompanies(20);
    view->setSummary(0, {SummaryKind::Count, "Total:,0"});
    openCompanies();
    EXPECT_EQ(view->footer()->text(0), "Total:20");
    openCompanies("WHERE CODIGO_EMPRESA <= 7");
    EXPECT_EQ(view->footer()->text(0), "Total:7");
    query.close();
    // Closing the query clears the footer text.
    EXPECT_EQ(view->footer()->text(0), "");
}

TEST_F(ToolkitGridTest, TheFooterSitsUnderTheRowsOnlyWithASummary) {
    addCompanies(2);
    openCompanies();
    QCoreApplication::processEvents();
    // Without a summary the viewport reaches down to the inner edge of the frame.
    EXPECT_EQ(view->viewport()->geometry().bottom(), view->height() - view->frameWidth() - 1) << "no footer row";
    view->setSummary(0, {SummaryKind::Count, "Total:,0"});
    QCoreApplication::processEvents();
    const QRect rows = view->viewport()->geometry();
    // With a summary the rows end more than 10 pixels higher, and the footer fills the gap
    // directly below them at the rows' width.
    EXPECT_LT(rows.bottom(), view->height() - view->frameWidth() - 1 - 10);
    EXPECT_TRUE(view->footer()->isVisible());
    EXPECT_EQ(view->footer()->geometry(), QRect(rows.left(), rows.bottom() + 1, rows.width(), view->footer()->height()));
}

struct SummaryCase {
    SummaryKind kind;
    const char *format;
    const char *expected;
};

// Combines the fixture with a parameter, so each SummaryCase runs as its own test.
class ToolkitGridSummaries : public ToolkitGridTest, public ::testing::WithParamInterface<SummaryCase> {};

// Capitals 1000,50, 2001,00, none, 4002,00.
TEST_P(ToolkitGridSummaries, SummariseTheColumnsValues) {
    addCompanies(4);
    view->setSummary(3, {GetParam().kind, GetParam().format});
    openCompanies();
    // Count gives 4 even though one capital is empty, so it counts rows, not values.
    EXPECT_EQ(view->footer()->text(3), QString::fromUtf8(GetParam().expected));
}

// The sum is 1000.50 + 2001.00 + 4002.00 = 7003.50. The average divides by the three capitals
// present, 7003.50 / 3 = 2334.50. An empty format gives plain locale text without grouping or
// trailing zero.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ToolkitGridSummaries,
    ::testing::Values(SummaryCase{SummaryKind::Count, ",0", "4"}, SummaryCase{SummaryKind::Sum, "#,##0.00", "7.003,50"},
                      SummaryCase{SummaryKind::Min, "#,##0.00", "1.000,50"}, SummaryCase{SummaryKind::Max, "#,##0.00", "4.002,00"},
                      SummaryCase{SummaryKind::Average, "Média: #,##0.00", "Média: 2.334,50"},
                      SummaryCase{SummaryKind::Sum, "", "7003,5"}));

TEST_F(ToolkitGridTest, SummariesOfAnEmptyQuery) {
    addCompanies(3);
    view->setSummary(0, {SummaryKind::Count, "Total:,0"});
    view->setSummary(3, {SummaryKind::Sum, "#,##0.00"});
    openCompanies("WHERE CODIGO_EMPRESA < 0");
    EXPECT_EQ(view->footer()->text(0), "Total:0");
    // With no rows the count still shows 0, while the sum shows nothing.
    EXPECT_EQ(view->footer()->text(3), "");
}

TEST_F(ToolkitGridTest, SummingReadsTheRemainingRowsOnce) {
    addCompanies(250);
    view->setSummary(0, {SummaryKind::Sum, "0"});
    openCompanies();
    // The companies have codes 1 to 250, and 250 × 251 / 2 = 31375. The row count then shows that
    // all 250 rows were read while summing.
    EXPECT_EQ(view->footer()->text(0), "31375");
    EXPECT_EQ(view->model()->rowCount(), 250);
}

TEST_F(ToolkitGridTest, ABandedViewShowsBandsOverItsColumnsAndAHiddenBandHidesThem) {
    // A grid built with the Banded kind holds a banded view under the given name; a table-kind
    // grid returns nullptr from bandedView.
    ToolkitGrid banded("cxGrid1DBBandedTableView1", nullptr, ToolkitGrid::ViewKind::Banded);
    ToolkitGridBandedView *bandedView = banded.bandedView();
    ASSERT_NE(bandedView, nullptr);
    EXPECT_EQ(banded.findChild<ToolkitGridBandedView *>("cxGrid1DBBandedTableView1"), bandedView);
    EXPECT_EQ(grid.bandedView(), nullptr) << "a table view is no banded view";

    addCompanies(3);
    bandedView->setDataSource(&source);
    bandedView->setColumns({{.fieldName = "CODIGO_EMPRESA"},
                            {.fieldName = "NOME", .visible = false},
                            {.fieldName = "FUNDACAO"},
                            {.fieldName = "CAPITAL"}});
    bandedView->setBands({{.caption = "Empresa", .columnCount = 2}, {.caption = "Valores", .columnCount = 1, .visible = false}});
    openCompanies();
    // The first band takes columns 0 and 1 and the second takes column 2; column 3 lies past the
    // bands' column counts and gets -1. Column 1 is hidden by its own flag and column 2 by its
    // hidden band.
    const int bands[] = {0, 0, 1, -1};
    const bool hidden[] = {false, true, true, false};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(bandedView->bandOfColumn(column), bands[column]) << column;
        EXPECT_EQ(bandedView->isColumnHidden(column), hidden[column]) << column;
    }

    // The second band now takes two columns and is shown, and the query is reopened.
    bandedView->setBands({{.caption = "Empresa", .columnCount = 2}, {.caption = "Valores", .columnCount = 2}});
    openCompanies("WHERE CODIGO_EMPRESA > 1");
    EXPECT_FALSE(bandedView->isColumnHidden(2)) << "the band shows again";
    EXPECT_TRUE(bandedView->isColumnHidden(1)) << "a hidden column stays hidden under a shown band";
    EXPECT_EQ(bandedView->bandOfColumn(3), 1);

    banded.resize(600, 300);
    banded.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&banded));
    // A header more than one and a half times the table view's height leaves a row for band
    // captions above the column titles.
    EXPECT_GT(bandedView->horizontalHeader()->height(), view->horizontalHeader()->height() * 3 / 2)
        << "room for the band captions over the column titles";
}

} // namespace
