/*
 * Builds a listing at run time from a list of grid columns, as a record list window would print
 * one, then checks the laid-out document. build() sums the column widths in screen pixels and
 * turns the page landscape when they exceed the portrait printable width. It then scales every
 * column so the columns fill the printable width exactly, with a caption in the column header band
 * and a data field in the detail band. The detail band's beforePrint adds each row's SALDO to a
 * running total, and the summary band's beforePrint formats that total, so both hooks share the
 * fixture's total and read the pipeline's current row.
 */
#include "core/report/data_text.h"
#include "core/report/image_element.h"
#include "core/report/memory_pipeline.h"
#include "core/report/number_mask.h"
#include "core/report/report.h"
#include "core/report/report_layout.h"
#include "core/report/static_text.h"
#include "core/report/system_data.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace nexor::report;

namespace {

// What a record list window knows of a visible grid column.
struct GridColumn {
    QString field;
    QString caption;
    int width;  // pixels on the screen
    QString displayFormat;
};

// A listing built at run time from the grid's columns, as the record list window prints:
// landscape when the columns are wider than a portrait page, widths scaled to the page.
class ListingTest : public ::testing::Test {
protected:
    void build(const std::vector<GridColumn> &columns) {
        // Total width in pixels; with the test's columns it is 80 + 400 + 300 + 120 + 150 = 1050,
        // and each column width is scaled against this sum.
        const int gridWidth = std::accumulate(columns.begin(), columns.end(), 0,
                                              [](int sum, const GridColumn &c) { return sum + c.width; });
        report.setTitle("Listagem de Clientes");
        report.pageSetup().setMargins(QMarginsF(10, 10, 10, 10));
        // Converts pixels to millimetres at 96 per inch: 1050 pixels are about 277.8 mm, wider
        // than the 190 mm of a portrait A4 page with 10 mm margins, so the page turns landscape.
        if (gridWidth * 25.4 / 96 > report.pageSetup().printableRectMm().width())
            report.pageSetup().setOrientation(QPageLayout::Landscape);
        // Read after the orientation is set, so it is the landscape width when the page turned:
        // 297 - 20 = 277 mm.
        const double pageWidth = report.pageSetup().printableRectMm().width();

        Band &title = report.addBand(BandKind::Title, 22);
        QImage logo(300, 100, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        title.add<ImageElement>("imLogo", QRectF(0, 0, 30, 20), logo);
        title.add<StaticText>("lbTitulo", QRectF(35, 0, 150, 8), report.title());
        title.add<StaticText>("lbEmpresa", QRectF(35, 9, 150, 5), "Nexor Comércio Ltda");
        // Placed 60 mm in from the right end of the printable width, so it follows the orientation
        // chosen above.
        title.add<SystemData>("sdEmissao", QRectF(pageWidth - 60, 0, 60, 5), SystemField::PrintDateTime)
            .setAlignment(Qt::AlignRight);
        title.add<SystemData>("sdPagina", QRectF(pageWidth - 60, 6, 60, 5), SystemField::PageNumberOfCount)
            .setFormat("Página %1 de %2");

        Band &header = report.addBand(BandKind::ColumnHeader, 6);
        Band &detail = report.addBand(BandKind::Detail, 5);
        double left = 0;
        for (const GridColumn &column : columns) {
            // Scaled so the widths add up to the page width; NOME gets 400 * 277 / 1050, about
            // 105.5 mm.
            const double width = column.width * pageWidth / gridWidth;
            header.add<StaticText>("lb" + column.field, QRectF(left, 0, width, 5), column.caption);
            detail.add<DataText>("db" + column.field, QRectF(left, 0, width, 5), column.field)
                .setDisplayFormat(column.displayFormat);
            left += width;
        }

        // Runs before each detail row prints, while the pipeline stands on that row.
        detail.beforePrint = [this](Band &) { total += rows.value("SALDO").toDouble(); };
        Band &summary = report.addBand(BandKind::Summary, 6);
        auto &totalText = summary.add<StaticText>("lbTotal", QRectF(0, 1, 100, 5));
        // The lambda holds a reference to the element the band holds, and runs before the summary
        // prints, after every row has been added to total.
        summary.beforePrint = [this, &totalText](Band &) {
            totalText.setText("Total: " + formatNumberMask(total, "#,##0.00"));
        };
        report.addBand(BandKind::PageFooter, 6).add<StaticText>("lbRodape", QRectF(0, 1, 100, 5), "Nexor");
        // rows is a fixture member, so the pipeline stays alive for every layout the test makes.
        report.setPipeline(&rows);
    }

    Report report;
    MemoryPipeline rows{{"CODIGO", "NOME", "CIDADE", "CADASTRO", "SALDO"}};
    double total = 0;
};

TEST_F(ListingTest, ColumnsTitleAndTotalsBuiltAtRunTimeFromTheGrid) {
    build({{"CODIGO", "Código", 80, ""},
           {"NOME", "Nome", 400, ""},
           {"CIDADE", "Cidade", 300, ""},
           {"CADASTRO", "Cadastro", 120, "dd/MM/yy"},
           {"SALDO", "Saldo", 150, "#,##0.00"}});
    for (int i = 1; i <= 40; ++i)
        rows.addRow({i, QString("Cliente %1").arg(i), "Ribeirão Preto", QDate(2024, 1, i % 28 + 1), 100.5 * i});
    // A fixed print time lets the emission date be compared exactly.
    const Document document = layOutReport(report, {QDateTime(QDate(2024, 4, 2), QTime(9, 15))});

    EXPECT_EQ(document.pageSetup.paperSizeMm().toSize(), QSize(297, 210)) << "1050 pixels do not fit a portrait page";
    ASSERT_EQ(document.pageCount(), 2);
    const DocumentPage &first = document.pages[0];
    EXPECT_EQ(first.itemsNamed<TextItem>("lbTitulo").at(0)->text, "Listagem de Clientes");
    EXPECT_EQ(first.itemsNamed<TextItem>("sdEmissao").at(0)->text, "02/04/2024 09:15:00");
    EXPECT_EQ(first.itemsNamed<TextItem>("sdPagina").at(0)->text, "Página 1 de 2");
    // The test expects the 300x100 logo to keep its 3:1 shape in its 30x20 box: 30x10, placed 5 mm
    // down, then shifted by the 10 mm margins.
    EXPECT_EQ(first.itemsNamed<ImageItem>("imLogo").at(0)->rect, QRectF(10, 15, 30, 10));
    EXPECT_TRUE(document.pages[1].itemsNamed<TextItem>("lbTitulo").empty());

    const TextItem *name = first.itemsNamed<TextItem>("lbNOME").at(0);
    // The NOME caption starts after the 80-pixel CODIGO column, scaled: 10 + 277 * 80 / 1050.
    EXPECT_NEAR(name->rect.left(), 10 + 277.0 * 80 / 1050, 1e-9);
    EXPECT_NEAR(name->rect.width(), 277.0 * 400 / 1050, 1e-9);
    // The last column ends at the right margin: 10 + 277 = 287 mm.
    EXPECT_NEAR(first.itemsNamed<TextItem>("lbSALDO").at(0)->rect.right(), 287, 1e-9);
    EXPECT_EQ(document.pages[1].itemsNamed<TextItem>("lbSALDO").size(), 1u) << "column captions on every page";

    // Row 1's date is 2024-01-02 (1 % 28 + 1 = 2), shown with dd/MM/yy.
    EXPECT_EQ(first.itemsNamed<TextItem>("dbCADASTRO").at(0)->text, "02/01/24");
    // Index 1 is row 2: 100.5 * 2 = 201, written with a comma for decimals.
    EXPECT_EQ(first.itemsNamed<TextItem>("dbSALDO").at(1)->text, "201,00");
    // The sum of 100.5 * i for i from 1 to 40 is 100.5 * 820 = 82410.
    EXPECT_EQ(document.pages[1].itemsNamed<TextItem>("lbTotal").at(0)->text, "Total: 82.410,00");
}

} // namespace
