/*
 * Tests the banded layout that turns a report and its rows into pages of positioned items. Element
 * positions are in millimetres from the page margins; page header, column header and page footer
 * repeat on each page; the title band opens the first page; detail rows fill the body and overflow
 * onto new pages; and the summary follows the last row when it fits. The fixture also covers
 * system fields, lookup of elements by name, print hooks, hidden bands and elements, alignment to
 * the band, images, rules, band fills and borders, and the setting for empty reports.
 */
#include "core/report/data_text.h"
#include "core/report/image_element.h"
#include "core/report/line_element.h"
#include "core/report/memory_pipeline.h"
#include "core/report/report.h"
#include "core/report/report_layout.h"
#include "core/report/report_output.h"
#include "core/report/static_text.h"
#include "core/report/system_data.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nexor::report;

namespace {

// Paper A4 with margins left 10, top 15, right 10, bottom 20: the printable area runs from
// (10, 15) to (200, 277). Page header 10 mm, column header 5 mm and page footer 8 mm leave
// 239 mm of body: 23 detail rows of 10 mm a page.
class LayoutTest : public ::testing::Test {
protected:
    // The body starts below the top margin of 15, the page header of 10 and the column header of
    // 5, at 30 mm.
    static constexpr double kBodyTop = 15 + 10 + 5;
    // The page footer sits on the bottom margin: 297 - 20 - 8 = 269 mm.
    static constexpr double kFooterTop = 297 - 20 - 8;

    LayoutTest() {
        report.pageSetup().setMargins(QMarginsF(10, 15, 10, 20));
        report.addBand(BandKind::PageHeader, 10).add<StaticText>("lbCabecalho", QRectF(0, 0, 50, 5), "Cabeçalho");
        report.addBand(BandKind::ColumnHeader, 5).add<StaticText>("lbColuna", QRectF(20, 0, 30, 5), "Valor");
        auto &value = report.addBand(BandKind::Detail, 10).add<DataText>("dbValor", QRectF(20, 2, 30, 5), "valor");
        value.setAlignment(Qt::AlignRight);
        auto &page = report.addBand(BandKind::PageFooter, 8)
                         .add<SystemData>("sdPagina", QRectF(100, 1, 90, 5), SystemField::PageNumberOfCount);
        page.setAlignment(Qt::AlignRight);
        // The report keeps a pointer to the rows member, so tests that reassign rows keep the
        // report pointed at the new rows.
        report.setPipeline(&rows);
    }

    void addRows(int count) {
        for (int i = 1; i <= count; ++i) rows.addRow({i});
    }

    // The print moment is fixed so the date and time fields give known text.
    Document layOut() { return layOutReport(report, {QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))}); }

    // Reads the printed value of each detail row on a page, in the order the items were placed.
    static std::vector<int> valuesOn(const DocumentPage &page) {
        std::vector<int> values;
        for (const TextItem *item : page.itemsNamed<TextItem>("dbValor")) values.push_back(item->text.toInt());
        return values;
    }

    Report report;
    MemoryPipeline rows{{"VALOR"}};
};

TEST_F(LayoutTest, ElementsArePlacedInMillimetresFromTheMargins) {
    addRows(2);
    const Document document = layOut();
    ASSERT_EQ(document.pageCount(), 1);
    const DocumentPage &page = document.pages[0];

    // The page header is offset by the left and top margins, from (0, 0) to (10, 15).
    EXPECT_EQ(page.itemsNamed<TextItem>("lbCabecalho").at(0)->rect, QRectF(10, 15, 50, 5));
    // The column header comes right after the 10 mm page header, so its top is 15 + 10 = 25 and
    // its left is 20 + 10 = 30.
    EXPECT_EQ(page.itemsNamed<TextItem>("lbColuna").at(0)->rect, QRectF(30, 25, 30, 5));
    const auto values = page.itemsNamed<TextItem>("dbValor");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]->rect, QRectF(30, kBodyTop + 2, 30, 5));
    // Each detail row is 10 mm high, so the second row's text is 10 mm below the first, at 30 + 12
    // = 42.
    EXPECT_EQ(values[1]->rect, QRectF(30, kBodyTop + 12, 30, 5));
    EXPECT_EQ(values[1]->text, "2");
    EXPECT_TRUE(values[0]->alignment & Qt::AlignRight);

    const TextItem *footer = page.itemsNamed<TextItem>("sdPagina").at(0);
    // The footer band starts at 269, so the element's top is 270 and its left is 100 + 10 = 110.
    EXPECT_EQ(footer->rect, QRectF(110, kFooterTop + 1, 90, 5)) << "the page footer ends on the bottom margin";
    EXPECT_EQ(footer->rect.right(), 200);
    EXPECT_TRUE(footer->alignment & Qt::AlignRight);
    // With no format, page number of count prints as number de count.
    EXPECT_EQ(footer->text, "1 de 1");
}

TEST_F(LayoutTest, DetailRowsOverflowOntoNewPagesUnderRepeatedHeaders) {
    const struct {
        int rows;
        std::vector<int> rowsPerPage;
    } cases[] = {
        {0, {0}}, {1, {1}}, {23, {23}}, {24, {23, 1}}, {46, {23, 23}}, {47, {23, 23, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        // Assigning a new pipeline keeps the report's pointer to this member valid and drops the
        // previous case's rows.
        rows = MemoryPipeline({"VALOR"});
        addRows(c.rows);
        const Document document = layOut();
        ASSERT_EQ(document.pageCount(), int(c.rowsPerPage.size()));
        int expected = 1;
        for (int p = 0; p < document.pageCount(); ++p) {
            const DocumentPage &page = document.pages[std::size_t(p)];
            EXPECT_EQ(page.itemsNamed<TextItem>("lbCabecalho").size(), 1u);
            EXPECT_EQ(page.itemsNamed<TextItem>("lbColuna").size(), 1u);
            const auto footer = page.itemsNamed<TextItem>("sdPagina");
            ASSERT_EQ(footer.size(), 1u);
            // Every page knows the final page count, so the total is known before any footer is
            // printed.
            EXPECT_EQ(footer[0]->text, QString("%1 de %2").arg(p + 1).arg(document.pageCount()));
            EXPECT_EQ(footer[0]->rect.top(), kFooterTop + 1);

            std::vector<int> values = valuesOn(page);
            ASSERT_EQ(int(values.size()), c.rowsPerPage[std::size_t(p)]);
            // expected runs on across pages, which checks that no row is lost or repeated at a
            // page break.
            for (int value : values) EXPECT_EQ(value, expected++);
            const auto items = page.itemsNamed<TextItem>("dbValor");
            if (!items.empty()) {
                EXPECT_EQ(items.front()->rect.top(), kBodyTop + 2) << "rows start under the column header";
                // The last row's band top plus its 10 mm height must not pass the footer top.
                EXPECT_LE(items.back()->rect.top() - 2 + 10, kFooterTop) << "rows end above the page footer";
            }
        }
    }
}

TEST_F(LayoutTest, TheTitleBandPrintsOnlyOnTheFirstPageUnderThePageHeader) {
    report.addBand(BandKind::Title, 20).add<StaticText>("lbTitulo", QRectF(0, 0, 190, 8), "Listagem");
    addRows(44);
    const Document document = layOut();
    ASSERT_EQ(document.pageCount(), 2);
    const auto title = document.pages[0].itemsNamed<TextItem>("lbTitulo");
    ASSERT_EQ(title.size(), 1u);
    // The title prints after the page header, at 15 + 10 = 25, and pushes the column header down
    // to 45.
    EXPECT_EQ(title[0]->rect.top(), 25);
    EXPECT_EQ(document.pages[0].itemsNamed<TextItem>("lbColuna").at(0)->rect.top(), 45);
    EXPECT_TRUE(document.pages[1].itemsNamed<TextItem>("lbTitulo").empty());
    // The title leaves 239 - 20 = 219 mm of body, which fits 21 rows, so 44 rows split 21 and 23.
    EXPECT_EQ(valuesOn(document.pages[0]).size(), 21u) << "the title takes the room of two rows";
    EXPECT_EQ(valuesOn(document.pages[1]).size(), 23u);
}

TEST_F(LayoutTest, TheSummaryFollowsTheLastRowOrStartsAPageOfItsOwn) {
    report.addBand(BandKind::Summary, 15).add<StaticText>("lbTotal", QRectF(0, 1, 50, 5), "Total");
    const struct {
        int rows;
        int summaryPage;
        double summaryTop;
    } cases[] = {
        {3, 0, kBodyTop + 30 + 1},
        {22, 0, kBodyTop + 220 + 1},
        {23, 1, kBodyTop + 1},  // 9 mm left on the first page
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        rows = MemoryPipeline({"VALOR"});
        addRows(c.rows);
        const Document document = layOut();
        ASSERT_EQ(document.pageCount(), c.summaryPage + 1);
        const auto total = document.pages[std::size_t(c.summaryPage)].itemsNamed<TextItem>("lbTotal");
        ASSERT_EQ(total.size(), 1u);
        EXPECT_EQ(total[0]->rect.top(), c.summaryTop);
        // The page footer still prints on a page that holds only the summary.
        EXPECT_EQ(document.pages.back().itemsNamed<TextItem>("sdPagina").size(), 1u);
    }
}

TEST_F(LayoutTest, SystemFieldsShowTheStartOfPrintingAndThePageInTheCallersFormats) {
    // Thirty rows make two pages, 23 and 7, so page and count fields both read 2 on page two.
    addRows(30);
    Band &footer = *report.bands(BandKind::PageFooter).front();
    const struct {
        SystemField field;
        const char *format;
        const char *onPageTwo;
    } cases[] = {
        {SystemField::PrintDate, "", "05/03/2024"},
        {SystemField::PrintTime, "", "14:30:15"},
        {SystemField::PrintDateTime, "", "05/03/2024 14:30:15"},
        {SystemField::PrintDateTime, "dd/MM/yy HH:mm", "05/03/24 14:30"},
        {SystemField::PageNumber, "", "2"},
        {SystemField::PageNumber, "Pág. %1", "Pág. 2"},
        {SystemField::PageCount, "", "2"},
        {SystemField::PageNumberOfCount, "", "2 de 2"},
        {SystemField::PageNumberOfCount, "Página %1 de %2", "Página 2 de 2"},
    };
    int index = 0;
    for (const auto &c : cases) {
        // The elements get distinct names sd0, sd1 and so on, so each case's text can be found on
        // page two.
        auto &element = footer.add<SystemData>(QString("sd%1").arg(index++), QRectF(0, 1, 40, 5), c.field);
        element.setFormat(c.format);
    }
    const Document document = layOut();
    ASSERT_EQ(document.pageCount(), 2);
    index = 0;
    for (const auto &c : cases) {
        const QString name = QString("sd%1").arg(index++);
        EXPECT_EQ(document.pages[1].itemsNamed<TextItem>(name).at(0)->text, QString::fromUtf8(c.onPageTwo)) << name.toStdString();
    }
}

TEST_F(LayoutTest, ElementsAreFoundByNameAndTypeAndTheHookSetsThemBeforeLayout) {
    // Lookup ignores the case of the name and checks the type, so a data text is found as DataText
    // but not as StaticText.
    EXPECT_NE(report.findElement<DataText>("DBVALOR"), nullptr);
    EXPECT_EQ(report.findElement<StaticText>("dbValor"), nullptr) << "a data text is no static text";
    EXPECT_EQ(report.findElement("nenhum"), nullptr);
    EXPECT_EQ(report.bands(BandKind::Detail).size(), 1u);

    // The report hook runs at the start of layout, so a text it sets is what gets printed.
    report.beforePrint = [](Report &r) { r.findElement<StaticText>("lbCabecalho")->setText("Empresa 1"); };
    const Document document = layOut();
    EXPECT_EQ(document.pages[0].itemsNamed<TextItem>("lbCabecalho").at(0)->text, "Empresa 1");
}

TEST_F(LayoutTest, BandHooksRunPerPrintAndHiddenBandsAndElementsTakeNoRoom) {
    addRows(4);
    Band &detail = *report.bands(BandKind::Detail).front();
    // The band hook runs before each detail print while the pipeline stands on that row, so it can
    // read the current value; the even rows are hidden.
    detail.beforePrint = [this](Band &band) { band.setVisible(rows.value("VALOR").toInt() % 2 == 1); };
    report.findElement<StaticText>("lbColuna")->setVisible(false);
    const Document document = layOut();
    EXPECT_EQ(valuesOn(document.pages[0]), (std::vector<int>{1, 3}));
    // Row 2 is hidden and takes no room, so row 3 prints in the second slot at 30 + 12.
    EXPECT_EQ(document.pages[0].itemsNamed<TextItem>("dbValor").at(1)->rect.top(), kBodyTop + 12);
    EXPECT_TRUE(document.pages[0].itemsNamed<TextItem>("lbColuna").empty());
}

// With no pipeline there is nothing to iterate, so the detail band prints exactly once.
TEST(ReportLayout, WithoutAPipelineTheDetailPrintsOnceAndLandscapeSwapsThePaper) {
    Report report;
    report.pageSetup().setOrientation(QPageLayout::Landscape);
    report.pageSetup().setMargins(QMarginsF(10, 10, 10, 10));
    report.addBand(BandKind::Detail, 10).add<StaticText>("lbTexto", QRectF(0, 0, 277, 5), "Texto");
    const Document document = layOutReport(report);
    ASSERT_EQ(document.pageCount(), 1);
    // Landscape swaps the A4 sides to 297 by 210, so the printable area is 277 by 190.
    EXPECT_EQ(document.pageSetup.paperSizeMm().toSize(), QSize(297, 210));
    EXPECT_EQ(report.pageSetup().printableRectMm(), QRectF(10, 10, 277, 190));
    EXPECT_EQ(document.pages[0].itemsNamed<TextItem>("lbTexto").size(), 1u);
}

TEST(ReportLayout, ImagesKeepTheirAspectCentredOrStretchAndRulesKeepTheirWidth) {
    Report report;
    report.pageSetup().setMargins(QMarginsF(10, 10, 10, 10));
    Band &band = report.addBand(BandKind::Detail, 50);
    // The image is twice as wide as it is high.
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    band.add<ImageElement>("imLogo", QRectF(0, 0, 40, 40), logo);
    band.add<ImageElement>("imEsticada", QRectF(50, 0, 40, 40), logo).setScaling(ImageElement::Scaling::Stretch);
    auto &rule = band.add<LineElement>("lnVertical", QRectF(100, 0, 0, 40), Qt::Vertical);
    rule.setWidth(0.5);

    const DocumentPage page = layOutReport(report).pages.at(0);
    // By default the image keeps its aspect: 2:1 in a 40 mm square gives 40 by 20, centred at 10 +
    // (40 - 20) / 2 = 20.
    EXPECT_EQ(page.itemsNamed<ImageItem>("imLogo").at(0)->rect, QRectF(10, 20, 40, 20));
    // Stretch fills the whole rectangle and gives up the aspect.
    EXPECT_EQ(page.itemsNamed<ImageItem>("imEsticada").at(0)->rect, QRectF(60, 10, 40, 40));
    const LineItem *line = page.itemsNamed<LineItem>("lnVertical").at(0);
    EXPECT_EQ(line->orientation, Qt::Vertical);
    EXPECT_EQ(line->width, 0.5);
    // A vertical rule keeps its width of zero in the rect; the 0.5 mm line width is carried
    // separately.
    EXPECT_EQ(line->rect, QRectF(110, 10, 0, 40));
}

// With alignToBand, a text's horizontal place comes from the band's edges and its alignment, not
// from its own x, so it follows the printable width when the orientation changes.
TEST(ReportLayout, TextsAlignedToTheBandFollowItsEdgesWhenThePageTurns) {
    Report report;
    report.pageSetup().setMargins(QMarginsF(10, 10, 10, 10));
    Band &band = report.addBand(BandKind::PageHeader, 10);
    const struct {
        const char *name;
        Qt::Alignment alignment;
        double portraitLeft;
        double landscapeLeft;
    } cases[] = {
        {"lbDireita", Qt::AlignRight, 10 + 190 - 40, 10 + 277 - 40},
        {"lbCentro", Qt::AlignHCenter, 10 + 75, 10 + 118.5},
        {"lbEsquerda", Qt::AlignLeft, 10, 10},
    };
    for (const auto &c : cases) {
        auto &text = band.add<StaticText>(c.name, QRectF(50, 2, 40, 5), "Texto");
        text.setAlignment(c.alignment);
        text.setAlignToBand(true);
    }
    band.add<StaticText>("lbFixo", QRectF(50, 2, 40, 5), "Texto").setAlignment(Qt::AlignRight);
    for (auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        report.pageSetup().setOrientation(orientation);
        const DocumentPage page = layOutReport(report).pages.at(0);
        for (const auto &c : cases) {
            const double left = orientation == QPageLayout::Portrait ? c.portraitLeft : c.landscapeLeft;
            EXPECT_EQ(page.itemsNamed<TextItem>(c.name).at(0)->rect, QRectF(left, 12, 40, 5)) << c.name;
        }
        // Without alignToBand, right alignment only moves the text inside its own box, which stays
        // at 50 + 10 = 60.
        EXPECT_EQ(page.itemsNamed<TextItem>("lbFixo").at(0)->rect, QRectF(60, 12, 40, 5));
    }
}

// Band fills and borders are page items named as their band, and their place in the item list
// decides what is painted over what.
TEST_F(LayoutTest, ABandBackgroundFillsThePrintableWidthUnderItsElementsAndABorderRulesItsTop) {
    addRows(2);
    Band &header = *report.bands(BandKind::ColumnHeader).front();
    header.setBackground(Qt::lightGray);
    Band &footer = *report.bands(BandKind::PageFooter).front();
    footer.setTopBorder(true);
    const DocumentPage page = layOut().pages.at(0);

    // Elements are named as the band (here without a name) and sit under or over the texts.
    const auto fills = page.itemsNamed<FillItem>("");
    ASSERT_EQ(fills.size(), 1u) << "once per print of the band, never per row";
    // The fill covers the column header band from margin to margin: x 10, top 25, 190 mm wide and
    // 5 mm high.
    EXPECT_EQ(fills[0]->rect, QRectF(10, 25, 190, 5));
    EXPECT_EQ(fills[0]->color, QColor(Qt::lightGray));
    const auto rules = page.itemsNamed<LineItem>("");
    ASSERT_EQ(rules.size(), 1u);
    // The top border is a horizontal rule of zero height along the footer's top edge at 269.
    EXPECT_EQ(rules[0]->rect, QRectF(10, kFooterTop, 190, 0));

    auto position = [&](auto predicate) {
        return std::find_if(page.items.begin(), page.items.end(), predicate) - page.items.begin();
    };
    const auto fillAt = position([](const PageItem &item) { return std::holds_alternative<FillItem>(item); });
    const auto captionAt = position([](const PageItem &item) { return itemName(item) == "lbColuna"; });
    const auto pageNumberAt = position([](const PageItem &item) { return itemName(item) == "sdPagina"; });
    const auto ruleAt = position([](const PageItem &item) { return std::holds_alternative<LineItem>(item); });
    EXPECT_LT(fillAt, captionAt) << "painted first, so the caption shows on it";
    // The border comes after the footer's page number in the item list, so it is painted over the
    // footer's elements.
    EXPECT_GT(ruleAt, pageNumberAt);
}

TEST_F(LayoutTest, AReportThatDoesNotPrintWhenEmptyHasNoPagesAndGoesNowhere) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath("vazio.pdf");
    int hookRuns = 0;
    report.beforePrint = [&](Report &) { ++hookRuns; };

    // Without rows the default prints one page with the headers and footer but no detail.
    EXPECT_EQ(layOut().pageCount(), 1) << "printed when empty by default: the frame without rows";
    EXPECT_TRUE(layOut().pages[0].itemsNamed<TextItem>("dbValor").empty());

    report.setPrintIfEmpty(false);
    // With printIfEmpty off and no rows there are no pages, and previewing or exporting then does
    // nothing and returns false.
    EXPECT_EQ(layOut().pageCount(), 0);
    EXPECT_FALSE(previewReport(report)) << "no window is opened";
    EXPECT_FALSE(exportReportToPdf(report, fileName));
    EXPECT_FALSE(QFile::exists(fileName));
    // Five runs: the three layouts above, the preview and the export each call the hook, which
    // shows it runs before the emptiness check.
    EXPECT_EQ(hookRuns, 5) << "the hook runs each time, before the rows are looked at";

    addRows(1);
    EXPECT_EQ(layOut().pageCount(), 1);
    // Without a pipeline the detail prints once, so the setting for empty reports no longer
    // removes the page.
    report.setPipeline(nullptr);
    EXPECT_EQ(layOut().pageCount(), 1) << "without rows to look at, the detail prints once";
}

} // namespace
