/*
 * Tests the two client listing forms, TF_Listagem and TF_Listagem5, which build a printable report
 * from the columns of a grid bound to a query. The fixture creates a client table and fills it. It
 * binds a data source to the query and reopens the query whenever rows change. Each test wires a
 * grid, calls CriaRelatorio, then lays out or exports the report. It checks page items by name and
 * geometry, converted to screen units measured from the page's top-left margin. LogoReads traces
 * the session's statements to count how often the company logo is queried.
 */
#include "module_connection.h"

#include "core/db/data_source.h"
#include "core/db/query.h"
#include "core/report/document.h"
#include "core/report/image_element.h"
#include "core/report/line_element.h"
#include "core/report/preview_window.h"
#include "core/ui/scripted_dialogs.h"
#include "core/report/static_text.h"
#include "core/report/system_data.h"
#include "core/report/units.h"
#include "core/ui/db_grid.h"
#include "core/ui/toolkit_grid.h"
#include "core/ui/toolkit_grid_banded_view.h"
#include "module/framework/listings/plain_grid_listing.h"
#include "module/framework/listings/grid_listing.h"
#include "support/pdf_text.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <sqlite3.h>

using namespace nexor;
using namespace nexor::patch;
using report::Document;
using report::DocumentPage;
using report::FillItem;
using report::ImageItem;
using report::LineItem;
using report::TextItem;

namespace {

// Page margin on every side, in millimetres; unitsOnPage subtracts it so an item at 10 mm reads as
// 0 units.
constexpr double kMargin = 10;  // mm

// Converts millimetres to the report's screen units, the scale the grid column widths are given
// in.
double units(double mm) { return report::mmToScreenUnits(mm); }

// Where an item sits on the page, in screen units from the top-left margin.
QRectF unitsOnPage(const QRectF &mm) {
    // For example, a rect starting at (10 mm, 10 mm) maps to (0, 0), so expected positions read as
    // offsets inside the printable area.
    return QRectF(units(mm.left() - kMargin), units(mm.top() - kMargin), units(mm.width()), units(mm.height()));
}

// Rounded to a hundredth of a unit, for comparisons free of the millimetre round trip.
QRectF rounded(const QRectF &r) {
    // Rounding to two decimals lets exact QRectF comparisons pass, e.g. a band width of about
    // 718.1102 units compares equal to 718.11.
    auto round = [](double v) { return std::round(v * 100) / 100; };
    return QRectF(round(r.left()), round(r.top()), round(r.width()), round(r.height()));
}

// Counts the statements that read a company's logo on the session.
class LogoReads {
public:
    // Registers a statement trace on the raw SQLite handle; only one trace callback exists per
    // connection, so this replaces any earlier one for the object's lifetime.
    explicit LogoReads(sqlite3 *handle) : m_handle(handle) {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &LogoReads::traced, this);
    }
    // A zero mask with a null callback switches tracing off, so later statements no longer touch
    // the destroyed counter.
    ~LogoReads() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    int count() const { return m_count; }

private:
    // For SQLITE_TRACE_STMT the fourth argument is the statement's SQL text; any statement that
    // names the logo column, in any letter case, counts once.
    static int traced(unsigned, void *self, void *, void *text) {
        if (QString::fromUtf8(static_cast<const char *>(text)).contains("LOGOTIPO", Qt::CaseInsensitive))
            ++static_cast<LogoReads *>(self)->m_count;
        // The return value of a trace callback is ignored by SQLite; zero keeps the call well
        // formed.
        return 0;
    }
    sqlite3 *m_handle;
    int m_count = 0;
};

// A list of clients (code, name, registration date, balance, remarks) in the grids a list
// window prints, on the demo database whose current company has a logo.
class ListagemTest : public ModuleConnectionTest {
protected:
    // The table is created per test, after the base setup has opened the session; the data source
    // is bound to the query once, so every grid set on it follows the query's current rows.
    void SetUp() override {
        ModuleConnectionTest::SetUp();
        exec(*session, "CREATE TABLE nexor.listagem_cliente (codigo NUMBER(10), nome VARCHAR2(40), cadastro DATE, "
                       "saldo NUMBER(15,2), obs CLOB)");
        source.setDataSet(&list);
    }
    void TearDown() override {
        // Closes the query before the base teardown runs, so no open cursor outlives the test's
        // connection setup.
        list.close();
        ModuleConnectionTest::TearDown();
    }

    // Inserts codes 1..count in one transaction, each named "CLIENTE i" with balance i * 10.5
    // (client 3 gets 31.5) and the same registration date, which the PDF test then looks for as
    // 05/03/2024.
    void addClients(int count) {
        db::Transaction transaction(*connection);
        db::Query insert;
        insert.setSqlText("INSERT INTO nexor.listagem_cliente VALUES (:codigo, :nome, TO_DATE('05/03/2024', "
                          "'DD/MM/YYYY'), :saldo, 'obs')");
        for (int i = 1; i <= count; ++i) {
            insert.paramByName("codigo").setAsInteger(i);
            insert.paramByName("nome").setAsString(QStringLiteral("CLIENTE %1").arg(i));
            insert.paramByName("saldo").setAsFloat(i * 10.5);
            insert.execSql();
        }
        // Commits only after the loop, so the rows become visible together when openList reopens
        // the query.
        transaction.commit();
    }

    // Closing first makes open() run the query again, so rows added or deleted since the last open
    // are seen. Ordering by code keeps row order equal to the inserted numbers.
    void openList() {
        list.close();
        list.setSqlText("select codigo, nome, cadastro, saldo, obs from nexor.listagem_cliente order by codigo");
        list.open();
    }

    // Builds one column per width; field names cycle through the five table columns by index
    // modulo 5, and captions are numbered from 1 ("Coluna 1", ...).
    static QList<ui::GridColumn> columnsOfWidths(const std::vector<int> &widths) {
        static const char *const fields[] = {"CODIGO", "NOME", "CADASTRO", "SALDO", "OBS"};
        QList<ui::GridColumn> columns;
        for (std::size_t i = 0; i < widths.size(); ++i)
            columns.append({.fieldName = fields[i % 5], .caption = QStringLiteral("Coluna %1").arg(i + 1), .width = widths[i]});
        return columns;
    }

    // The captions laid out on the first page: their left edge and width in screen units.
    static std::vector<std::pair<double, double>> captionsOn(const DocumentPage &page) {
        // Collects pairs in page item order, which is the order the captions were laid out left to
        // right.
        std::vector<std::pair<double, double>> found;
        for (const auto &item : page.items)
            if (const auto *text = std::get_if<TextItem>(&item); text && text->name.startsWith("Titulo_")) {
                const QRectF at = rounded(unitsOnPage(text->rect));
                found.emplace_back(at.left(), at.width());
            }
        return found;
    }

    QString exportPdf(ReportTemplate &listing) {
        // The old file is removed first, so a failed export cannot leave an earlier PDF behind for
        // the reader to parse.
        const QString fileName = dir.filePath("listagem.pdf");
        QFile::remove(fileName);
        EXPECT_TRUE(listing.exportToPdf(fileName));
        return fileName;
    }

    db::Query list;
    db::DataSource source;
};

// Lays out both forms over the same two-row grid and compares their headers, rules, bands, fonts
// and footers item by item.
TEST_F(ListagemTest, TheTwoListingsHaveTheirFramesBandsAndFonts) {
    addClients(2);
    openList();
    ui::DbGrid grid;
    grid.setDataSource(&source);
    grid.setColumns(columnsOfWidths({60}));

    TF_Listagem listagem;
    listagem.CriaRelatorio(grid);
    TF_Listagem5 listagem5;
    listagem5.CriaRelatorio(grid);
    const DocumentPage page = listagem.layOut().pages.at(0);
    const DocumentPage page5 = listagem5.layOut().pages.at(0);

    // Page header: the logo stretched to its box, the title against the band's right edge.
    EXPECT_EQ(rounded(unitsOnPage(page.itemsNamed<ImageItem>("QRImage1").at(0)->rect)), QRectF(0, 0, 146, 41));
    // Same logo box width in both forms; only its height differs, 41 against 61 units, following
    // the taller header of TF_Listagem5.
    EXPECT_EQ(rounded(unitsOnPage(page5.itemsNamed<ImageItem>("QRImage1").at(0)->rect)), QRectF(0, 0, 146, 61));
    const TextItem *title = page.itemsNamed<TextItem>("QRLabel1").at(0);
    const TextItem *title5 = page5.itemsNamed<TextItem>("QRLabel1").at(0);
    EXPECT_EQ(title->text, "Título do Relatório");
    EXPECT_EQ(title5->text, "Visualização");
    EXPECT_EQ(title->font.family(), "Tahoma");
    EXPECT_EQ(title5->font.family(), "Arial");
    EXPECT_EQ(title->font.pointSize(), 14);
    // The title's right edge ends at 718 units, the right side of the portrait printable width.
    EXPECT_NEAR(units(title->rect.right() - kMargin), 718, 0.5);
    EXPECT_NEAR(units(title5->rect.top() - kMargin), 40, 0.01) << "lowered in the taller header";

    // No rules in the frame; a border along the footer's top instead.
    for (const char *rule : {"QRShape1", "QRShape2", "ShapeRodape"}) {
        EXPECT_TRUE(page.itemsNamed<LineItem>(rule).empty()) << rule;
        EXPECT_TRUE(page5.itemsNamed<LineItem>(rule).empty()) << rule;
    }
    // The footer border's top in millimetres: the 297 mm page height, less the bottom margin and a
    // 34-unit footer band.
    const double footerTop = 297 - kMargin - report::screenUnitsToMm(34);
    ASSERT_EQ(page.itemsNamed<LineItem>("QRBand4").size(), 1u);
    EXPECT_NEAR(page.itemsNamed<LineItem>("QRBand4").at(0)->rect.top(), footerTop, 1e-6);
    ASSERT_EQ(page5.itemsNamed<LineItem>("QRBand4").size(), 1u);

    // Bands: header 49 / 66, captions 18 / 20 on silver, details 14 / 17.
    const QRectF band = rounded(unitsOnPage(page.itemsNamed<FillItem>("ColumnHeaderBand1").at(0)->rect));
    // The caption band spans the full printable width of 718.11 units and starts right below the
    // 49-unit page header.
    EXPECT_EQ(band, QRectF(0, 49, 718.11, 18));
    EXPECT_EQ(page.itemsNamed<FillItem>("ColumnHeaderBand1").at(0)->color, QColor(192, 192, 192));
    EXPECT_EQ(rounded(unitsOnPage(page5.itemsNamed<FillItem>("ColumnHeaderBand1").at(0)->rect)), QRectF(0, 66, 718.11, 20));
    const auto values = page.itemsNamed<TextItem>("Valor_CODIGO");
    ASSERT_EQ(values.size(), 2u);
    // The distance between the first two rows' tops gives the detail band height, 14 units here
    // and 17 in TF_Listagem5.
    EXPECT_NEAR(units(values[1]->rect.top() - values[0]->rect.top()), 14, 0.01);
    EXPECT_EQ(values[0]->font.family(), "Arial");
    EXPECT_EQ(values[0]->font.pointSize(), 9);
    const auto values5 = page5.itemsNamed<TextItem>("Valor_CODIGO");
    EXPECT_NEAR(units(values5[1]->rect.top() - values5[0]->rect.top()), 17, 0.01);
    EXPECT_TRUE(page.itemsNamed<TextItem>("Titulo_CODIGO").at(0)->font.bold());

    // Footer: the product label, the print date and time, the page number 42 wide.
    EXPECT_EQ(page.itemsNamed<TextItem>("QRLabel4").at(0)->text, "NEXOR - Sistemas Corporativos");
    const TextItem *label5 = page5.itemsNamed<TextItem>("QRLabel4").at(0);
    // TF_Listagem5's label starts with a space and sits at the left margin; the check pins both.
    EXPECT_EQ(label5->text, " NEXOR - Sistemas Corporativos");
    EXPECT_NEAR(label5->rect.left(), kMargin, 1e-6);
    EXPECT_EQ(page.itemsNamed<TextItem>("QRLabel5").at(0)->text, "Emissão:");
    EXPECT_EQ(page.itemsNamed<TextItem>("QRLabel6").at(0)->text, "Página:");
    const TextItem *pageNumber = page.itemsNamed<TextItem>("QRSysData2").at(0);
    EXPECT_EQ(pageNumber->text, "1");
    EXPECT_NEAR(units(pageNumber->rect.width()), 42, 0.01);
    // The page number's right edge meets the printable width, so with a width of 42 it starts at
    // 676.11 units.
    EXPECT_NEAR(units(pageNumber->rect.right() - kMargin), 718.11, 0.01);
}

// Columns are placed left to right with a 10-unit gap. {100, 200, 398} needs 100+10+200+10+398 =
// 718 units and fits the 718.11 portrait width. {100, 200, 399} needs 719, so the page turns. Once
// landscape, a column that no longer fits is skipped. In {300, 1100, 200, 900, 30}, 900 at 520
// overruns and 30 takes its place.
TEST_F(ListagemTest, ColumnsGoSideBySideAndTheFirstThatPassesThePortraitWidthTurnsThePageOnce) {
    openList();
    const struct {
        std::vector<int> widths;
        bool landscape;
        std::vector<std::pair<double, double>> captions;  // left, width
    } cases[] = {
        {{100, 200, 398}, false, {{0, 100}, {110, 200}, {320, 398}}},
        {{718}, false, {{0, 718}}},
        {{100, 200, 399}, true, {{0, 100}, {110, 200}, {320, 399}}},
        // A column too wide even for landscape is left out; the next goes in its place.
        {{300, 1100, 200, 900, 30}, true, {{0, 300}, {310, 200}, {520, 30}}},
        {{1047, 1046}, true, {{0, 1046}}},
    };
    for (const auto &c : cases) {
        ui::DbGrid grid;
        grid.setDataSource(&source);
        grid.setColumns(columnsOfWidths(c.widths));
        TF_Listagem listagem;
        // The footer elements whose left edges must shift by exactly one landscape offset, however
        // many columns trigger the turn.
        const std::vector<report::Element *> footer = {listagem.QRLabel5, listagem.QRSysData1, listagem.QRLabel6,
                                                       listagem.QRSysData2};
        std::vector<double> leftsBefore;
        for (report::Element *element : footer) leftsBefore.push_back(element->geometry().left());
        listagem.CriaRelatorio(grid);
        const bool landscape = listagem.report().pageSetup().orientation() == QPageLayout::Landscape;
        EXPECT_EQ(landscape, c.landscape) << c.widths.size() << " columns, first " << c.widths[0];
        for (std::size_t i = 0; i < footer.size(); ++i)
            EXPECT_NEAR(units(footer[i]->geometry().left() - leftsBefore[i]), landscape ? 328 : 0, 1e-6)
                << footer[i]->name().toStdString() << " moved once";
        // The table is still empty here, so TF_Listagem must produce no pages even though its
        // columns are set.
        EXPECT_EQ(listagem.layOut().pageCount(), 0) << "an empty list prints nothing";

        // Laid out with a row, to see the captions where they print.
        addClients(1);
        openList();
        const DocumentPage page = listagem.layOut().pages.at(0);
        EXPECT_EQ(captionsOn(page), c.captions) << c.widths.size() << " columns, first " << c.widths[0];
        EXPECT_EQ(page.itemsNamed<TextItem>("Valor_CODIGO").size(), page.itemsNamed<TextItem>("Titulo_CODIGO").size());
        if (landscape) {
            const TextItem *pageNumber = page.itemsNamed<TextItem>("QRSysData2").at(0);
            EXPECT_NEAR(units(pageNumber->rect.right() - kMargin), units(277), 0.01) << "at the landscape edge";
        }
        // Emptying the table at the end of each case keeps the empty-list check above valid for
        // the next case.
        exec(*session, "DELETE FROM nexor.listagem_cliente");
        openList();
    }
}

// Each form and grid kind decides which columns print and how captions and values align. Hidden
// columns, such as SALDO and the hidden "Datas" band's column, are dropped only where the expected
// lists leave them out.
TEST_F(ListagemTest, EachFormTakesItsColumnsAndAlignsThemByItsRule) {
    addClients(1);
    openList();
    const QList<ui::GridColumn> columns = {
        {.fieldName = "CODIGO", .caption = "Código", .headerAlignment = Qt::AlignCenter, .width = 60},
        {.fieldName = "NOME", .caption = "Nome", .alignment = Qt::AlignRight, .width = 150},
        {.fieldName = "CADASTRO", .caption = "Cadastro", .width = 80},
        {.fieldName = "SALDO", .caption = "Saldo", .width = 90, .visible = false},
        {.fieldName = "OBS", .caption = "Obs", .width = 100},
    };
    ui::DbGrid grid;
    grid.setDataSource(&source);
    grid.setColumns(columns);
    // The same column list is fed to a plain table view and to a banded view; the banded view's
    // first two columns belong to the "Cliente" band and the third to the hidden "Datas" band.
    ui::ToolkitGrid table("cxGridTV");
    table.view()->setDataSource(&source);
    table.view()->setColumns(columns);
    ui::ToolkitGrid banded("cxGridBDTV", nullptr, ui::ToolkitGrid::ViewKind::Banded);
    banded.view()->setDataSource(&source);
    banded.view()->setColumns(columns);
    banded.bandedView()->setBands({{.caption = "Cliente", .columnCount = 2}, {.caption = "Datas", .columnCount = 1, .visible = false}});
    // Reopened after all three grids are bound, so every view starts on the first row of the same
    // data.
    openList();

    constexpr Qt::Alignment L = Qt::AlignLeft, R = Qt::AlignRight;
    struct Printed {
        const char *field;
        Qt::Alignment caption;
        Qt::Alignment value;
    };
    const struct {
        const char *form;
        // Each maker allocates a form and hands it back through the reference, and the loop gives
        // it to a unique_ptr; each form type is then destroyed through the ReportTemplate pointer.
        std::function<void(ReportTemplate *&)> make;
        std::vector<Printed> printed;
    } cases[] = {
        {"TF_Listagem (Grid)", [&](ReportTemplate *&made) { auto *l = new TF_Listagem; l->CriaRelatorio(grid); made = l; },
         // the titles sit over their values, aligned like them whatever the grid's titles do
         {{"CODIGO", R, R}, {"NOME", R, R}, {"CADASTRO", L, L}, {"OBS", L, L}}},
        {"TF_Listagem5 (Grid)", [&](ReportTemplate *&made) { auto *l = new TF_Listagem5; l->CriaRelatorio(grid); made = l; },
         {{"CODIGO", R, R}, {"NOME", L, L}, {"CADASTRO", L, L}, {"SALDO", R, R}, {"OBS", L, L}}},
        {"TF_Listagem5 (cxGridTV)",
         [&](ReportTemplate *&made) { auto *l = new TF_Listagem5; l->CriaRelatorio(*table.view()); made = l; },
         {{"CODIGO", R, R}, {"NOME", R, R}, {"CADASTRO", R, R}, {"SALDO", R, R}, {"OBS", L, L}}},
        {"TF_Listagem5 (cxGridBDTV)",
         [&](ReportTemplate *&made) { auto *l = new TF_Listagem5; l->CriaRelatorio(*banded.bandedView()); made = l; },
         {{"CODIGO", R, R}, {"NOME", R, R}, {"OBS", L, L}}},
    };
    for (const auto &c : cases) {
        ReportTemplate *made = nullptr;
        c.make(made);
        std::unique_ptr<ReportTemplate> listing(made);
        const DocumentPage page = listing->layOut().pages.at(0);
        std::vector<std::string> fields;
        for (const auto &item : page.items)
            if (const auto *text = std::get_if<TextItem>(&item); text && text->name.startsWith("Titulo_"))
                fields.push_back(text->name.mid(7).toStdString());
        std::vector<std::string> expected;
        for (const Printed &p : c.printed) expected.push_back(p.field);
        EXPECT_EQ(fields, expected) << c.form;
        for (const Printed &p : c.printed) {
            const auto captions = page.itemsNamed<TextItem>(QStringLiteral("Titulo_") + p.field);
            const auto values = page.itemsNamed<TextItem>(QStringLiteral("Valor_") + p.field);
            // Fields with no caption or no value on the page were already caught by the field list
            // comparison, so they are skipped here instead of indexing an empty list.
            if (captions.empty() || values.empty()) continue;
            EXPECT_EQ(captions[0]->alignment & Qt::AlignHorizontal_Mask, p.caption) << c.form << " " << p.field;
            EXPECT_EQ(values[0]->alignment & Qt::AlignHorizontal_Mask, p.value) << c.form << " " << p.field;
            // A caption must share its value's left edge and width exactly, so they line up in one
            // column.
            EXPECT_EQ(captions[0]->rect.left(), values[0]->rect.left());
            EXPECT_EQ(captions[0]->rect.width(), values[0]->rect.width());
        }
    }
}

// With no rows, TF_Listagem yields zero pages and refuses to export, creating no file.
// TF_Listagem5 still prints one page with its title and captions but no values.
TEST_F(ListagemTest, AnEmptyListPrintsNothingOnTheFirstListingAndTheFrameOnTheSecond) {
    openList();
    ui::DbGrid grid;
    grid.setDataSource(&source);
    grid.setColumns(columnsOfWidths({60, 200}));
    TF_Listagem listagem;
    listagem.CriaRelatorio(grid);
    EXPECT_EQ(listagem.layOut().pageCount(), 0);
    EXPECT_FALSE(listagem.exportToPdf(dir.filePath("vazia.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("vazia.pdf")));

    TF_Listagem5 listagem5;
    listagem5.CriaRelatorio(grid);
    const Document document = listagem5.layOut();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.pages[0].itemsNamed<TextItem>("QRLabel1").size(), 1u);
    EXPECT_EQ(document.pages[0].itemsNamed<TextItem>("Titulo_NOME").size(), 1u);
    EXPECT_TRUE(document.pages[0].itemsNamed<TextItem>("Valor_NOME").empty());

    // An unbound grid gives no dataset, so the form has no columns. TF_Listagem then still lays
    // out one page, unlike with an empty bound list.
    ui::DbGrid unbound;  // no dataset: no columns, and the frame still prints
    TF_Listagem withoutData;
    withoutData.CriaRelatorio(unbound);
    EXPECT_EQ(withoutData.dataSet(), nullptr);
    ASSERT_EQ(withoutData.layOut().pageCount(), 1);
    EXPECT_TRUE(captionsOn(withoutData.layOut().pages[0]).empty());
}

TEST_F(ListagemTest, ThePdfCarriesTheFrameTheCaptionsAndEveryRowAndTheListStaysOnItsRow) {
    // The PDF's text is read back with the poppler tools, so the test is skipped where they are
    // absent.
    if (!hasPopplerTools()) GTEST_SKIP() << "pdftotext is not installed";
    addClients(120);
    openList();
    // Moving six rows forward puts the query at row index 6, which must survive both exports
    // unchanged.
    for (int i = 0; i < 6; ++i) list.next();
    ui::DbGrid grid;
    grid.setDataSource(&source);
    grid.setColumns({{.fieldName = "CODIGO", .caption = "Código", .width = 60},
                     {.fieldName = "NOME", .caption = "Nome do cliente", .width = 200},
                     {.fieldName = "CADASTRO", .caption = "Cadastro", .width = 90}});
    for (bool second : {false, true}) {
        std::unique_ptr<ReportTemplate> listing;
        if (second) {
            auto *l = new TF_Listagem5;
            l->CriaRelatorio(grid);
            l->QRLabel1->setText("Listagem Clientes");
            listing.reset(l);
        } else {
            auto *l = new TF_Listagem;
            l->CriaRelatorio(grid);
            l->QRLabel1->setText("Listagem Clientes");
            listing.reset(l);
        }
        const QString fileName = exportPdf(*listing);
        const QStringList pages = pdfPages(fileName);
        // At 14 units a row, 120 rows cannot fit one page, so the first and last pages are checked
        // separately.
        ASSERT_GE(pages.size(), 2) << "120 rows take more than one page";
        const QString first = collapsedWhitespace(pages[0]);
        for (const char *text : {"Listagem Clientes", "Código Nome do cliente Cadastro", "1 CLIENTE 1 05/03/2024",
                                 "NEXOR - Sistemas Corporativos", "Emissão:", "Página: 1"})
            EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text << " in " << first.toStdString();
        const QString last = collapsedWhitespace(pages.last());
        EXPECT_TRUE(last.contains("120 CLIENTE 120")) << last.toStdString();
        // The last page's number must equal the page count, e.g. "Página: 3" for a three-page PDF.
        EXPECT_TRUE(last.contains(QStringLiteral("Página: %1").arg(pages.size())));
        EXPECT_EQ(list.currentRowIndex(), 6) << "printing leaves the list on its row";
    }
}

// The logo is queried once per report even across repeated layouts, and its loaded state is marked
// by the image element's tag. A company without a logo, a hidden logo or a detached connection
// must not stop layout.
TEST_F(ListagemTest, TheLogoIsReadOncePerReportAndNeverStopsThePrinting) {
    addClients(120);
    openList();
    ui::DbGrid grid;
    grid.setDataSource(&source);
    grid.setColumns(columnsOfWidths({60}));
    EXPECT_FALSE(TF_Listagem().QRImage1->image().isNull()) << "a default picture before a logo is loaded";

    for (bool second : {false, true}) {
        // A fresh counter per form, so each form's reads are counted on their own.
        LogoReads reads(session->handle());
        std::unique_ptr<ReportTemplate> listing;
        report::ImageElement *image = nullptr;
        if (second) {
            auto *l = new TF_Listagem5;
            l->CriaRelatorio(grid);
            image = l->QRImage1;
            listing.reset(l);
        } else {
            auto *l = new TF_Listagem;
            l->CriaRelatorio(grid);
            image = l->QRImage1;
            listing.reset(l);
        }
        const Document document = listing->layOut();
        ASSERT_GE(document.pageCount(), 2);
        // A second layout of the same report must reuse the loaded logo; the count below stays at
        // 1.
        listing->layOut();
        EXPECT_EQ(reads.count(), 1) << (second ? "TF_Listagem5" : "TF_Listagem");
        EXPECT_EQ(image->tag(), 1);
        const auto *logo = document.pages.back().itemsNamed<ImageItem>("QRImage1").at(0);
        EXPECT_FALSE(logo->image.isNull()) << "the company's logo on every page";
        EXPECT_NE(logo->image, ReportTemplate::defaultLogo());
    }

    // A company without a logo prints without one; a logo switched off is not asked for.
    exec(*session, "BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(2); END;");
    TF_Listagem withoutLogo;
    withoutLogo.CriaRelatorio(grid);
    EXPECT_TRUE(withoutLogo.layOut().pages.at(0).itemsNamed<ImageItem>("QRImage1").at(0)->image.isNull());
    LogoReads reads(session->handle());
    TF_Listagem5 switchedOff;
    // Hiding the image before CriaRelatorio means the logo is never queried, so the count stays 0
    // and the tag stays unset.
    switchedOff.QRImage1->setVisible(false);
    switchedOff.CriaRelatorio(grid);
    EXPECT_GE(switchedOff.layOut().pageCount(), 2);
    EXPECT_EQ(reads.count(), 0);
    EXPECT_EQ(switchedOff.QRImage1->tag(), 0);
    // With the connection detached, CarregaLogotipo cannot query; the image stays empty and the
    // call returns normally.
    connection->detach();
    TF_Listagem5 detached;  // the logo cannot be read: the report still lays out its frame
    detached.CarregaLogotipo();
    EXPECT_TRUE(detached.QRImage1->image().isNull());
}

TEST_F(ListagemTest, ThePreviewOpensMaximizedWithTheWholePageInView) {
    addClients(3);
    openList();
    ui::DbGrid grid;
    grid.setDataSource(&source);
    grid.setColumns(columnsOfWidths({60, 200}));
    TF_Listagem5 listagem5;
    listagem5.CriaRelatorio(grid);
    bool seen = false;
    // A zero-delay timer runs from the event loop while Preview() still has its window open; the
    // window is closed from inside the timer so that Preview() can return.
    QTimer::singleShot(0, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *preview = qobject_cast<report::PreviewWindow *>(window);
            if (!preview || !preview->isVisible()) continue;
            seen = true;
            EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
            EXPECT_EQ(preview->previewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);
            EXPECT_EQ(preview->document().title, "Visualização");
            preview->close();
        }
    });
    listagem5.Preview();
    // seen is set only when a visible preview window was found, so this fails if Preview()
    // returned without showing one.
    EXPECT_TRUE(seen);

    exec(*session, "DELETE FROM nexor.listagem_cliente");
    openList();
    TF_Listagem empty;
    empty.CriaRelatorio(grid);
    // The scoped dialogs record messages instead of showing them until installed goes out of
    // scope, letting the test read what the user would be told.
    ui::ScriptedDialogs dialogs;
    const ui::ScopedDialogs installed(dialogs);
    empty.Preview();  // nothing to print: no window, and the user is told so
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Não há registros para imprimir.")});
    EXPECT_EQ(dialogs.shown().at(0).kind, ui::MessageKind::Information);
}

} // namespace
