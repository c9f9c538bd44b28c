// The framework's listing and filter builder:
//   a listing of 10,000 rows x 6 columns written to PDF (TF_Listagem5 over a plain grid): the
//   whole export, its layout alone, and its painting alone of pages laid out once, against
//   painting the same page items with QPainter straight into a QPdfWriter; and the
//   filter builder run hidden on a base statement over 1,000 and over 1,000,000 rows, whose
//   test run ("1 = 0") must not read the rows, and that test statement alone on the C API.
// Prints each run, pages per second for the listing, and then the ratios.
#include "core/db/data_source.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/sqlite/sqlite_driver.h"
#include "core/db/sqlite/translate/translator.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/report/document.h"
#include "core/report/pdf_export.h"
#include "core/report/static_text.h"
#include "core/ui/application.h"
#include "core/ui/db_grid.h"
#include "module/framework/filter/filter_window.h"
#include "module/framework/listings/grid_listing.h"
#include "window_bench_main.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

using namespace nexor;

constexpr int kListingRows = 10'000;

void fill(sqlite3 *handle, const char *table, int rows) {
    const std::string create = std::string("CREATE TABLE ") + table +
                               " (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), CIDADE VARCHAR2(30), VALOR NUMBER(15,2), "
                               "DATA DATE, QUANTIDADE NUMBER(10))";
    sqlite3_exec(handle, create.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    const std::string sql = std::string("INSERT INTO ") + table +
                            " VALUES (?1, 'Cliente ' || ?1, 'Cidade ' || (?1 % 97), ?1 * 0.25, '2024-03-05 00:00:00', ?1 % 13)";
    sqlite3_prepare_v2(handle, sql.c_str(), -1, &insert, nullptr);
    for (int i = 1; i <= rows; ++i) {
        sqlite3_bind_int(insert, 1, i);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
}

struct Bench {
    QTemporaryDir dir;
    sqlite3 *handle = nullptr;
    std::unique_ptr<db::Database> database;
    patch::ModuleContext context;
    ui::Application application;

    Bench() {
        handle = db::sqlite::SqliteDriver::openHandle(dir.filePath("bench.db"), true);
        fill(handle, "LISTA", kListingRows);
        fill(handle, "ITEM_MIL", 1'000);
        fill(handle, "ITEM_MILHAO", 1'000'000);
        database = std::make_unique<db::Database>("Data_Base");
        database->attach(handle);
    }
    ~Bench() {
        database.reset();
        db::sqlite::SqliteDriver::closeHandle(handle);
    }
};

Bench &bench() { return applicationScoped<Bench>(); }

// The listing of the 10,000 rows as a list window prints its grid: six columns, 718 units.
struct Listing {
    db::Query query;
    db::DataSource source;
    ui::DbGrid grid;
    patch::TF_Listagem5 report;

    Listing() {
        bench();
        query.setSqlText("SELECT ID, NOME, CIDADE, VALOR, DATA, QUANTIDADE FROM LISTA ORDER BY ID");
        query.open();
        source.setDataSet(&query);
        grid.setDataSource(&source);
        grid.setColumns({{.fieldName = "ID", .caption = "Código", .width = 70},
                         {.fieldName = "NOME", .caption = "Nome", .width = 180},
                         {.fieldName = "CIDADE", .caption = "Cidade", .width = 150},
                         {.fieldName = "VALOR", .caption = "Valor", .width = 100, .displayFormat = "#,##0.00"},
                         {.fieldName = "DATA", .caption = "Data", .width = 90},
                         {.fieldName = "QUANTIDADE", .caption = "Qtde", .width = 78}});
        report.CriaRelatorio(grid);
        report.QRLabel1->setText("Listagem de Clientes");
    }
};

Listing &listing() { return applicationScoped<Listing>(); }

// Laying the rows out and painting the pages into the PDF file.
void Listing_ToPdf(benchmark::State &state) {
    Listing &l = listing();
    const QString fileName = bench().dir.filePath("listagem.pdf");
    const int pages = l.report.layOut().pageCount();
    for (auto _ : state) benchmark::DoNotOptimize(l.report.exportToPdf(fileName));
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Laying the rows out alone: the pages' items at their places, nothing painted.
void Listing_Layout(benchmark::State &state) {
    Listing &l = listing();
    for (auto _ : state) benchmark::DoNotOptimize(l.report.layOut());
}

// Painting alone: the pages, laid out once, painted into the PDF file by the report engine.
void Listing_PaintToPdf(benchmark::State &state) {
    const report::Document document = listing().report.layOut();
    const QString fileName = bench().dir.filePath("pintura.pdf");
    for (auto _ : state) report::exportPdf(document, fileName);
    state.counters["pages"] = document.pageCount();
    state.counters["pages/s"] =
        benchmark::Counter(double(document.pageCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same items at the same places, laid out once, painted straight into a PDF writer.
void Listing_QPainterBaseline(benchmark::State &state) {
    const report::Document document = listing().report.layOut();
    const QString fileName = bench().dir.filePath("baseline.pdf");
    const double dotsPerMm = 1200 / 25.4;
    auto dots = [dotsPerMm](const QRectF &mm) {
        return QRectF(mm.left() * dotsPerMm, mm.top() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    for (auto _ : state) {
        QPdfWriter writer(fileName);
        writer.setResolution(1200);
        writer.setPageLayout(document.pageSetup.fullPageLayout());
        QPainter painter(&writer);
        bool first = true;
        for (const report::DocumentPage &page : document.pages) {
            if (!first) writer.newPage();
            first = false;
            for (const report::PageItem &item : page.items) {
                if (const auto *text = std::get_if<report::TextItem>(&item)) {
                    painter.setFont(text->font);
                    painter.drawText(dots(text->rect), int(text->alignment), text->text);
                } else if (const auto *line = std::get_if<report::LineItem>(&item)) {
                    painter.drawLine(dots(line->rect).topLeft(), dots(line->rect).topRight());
                } else if (const auto *fill = std::get_if<report::FillItem>(&item)) {
                    painter.fillRect(dots(fill->rect), fill->color);
                } else if (const auto *image = std::get_if<report::ImageItem>(&item)) {
                    if (!image->image.isNull()) painter.drawImage(dots(image->rect), image->image);
                }
            }
        }
    }
    state.counters["pages"] = document.pageCount();
    state.counters["pages/s"] =
        benchmark::Counter(double(document.pageCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The filter builder confirmed without being shown, on a list over the table.
void filterHidden(benchmark::State &state, const char *table) {
    Bench &b = bench();
    db::Query list;
    list.setSqlText(QStringLiteral("SELECT ID, NOME, CIDADE, VALOR, DATA, QUANTIDADE FROM ") + table);
    list.open();
    for (auto _ : state) {
        patch::TF_FiltroGlobal filtro(b.application, b.context);
        filtro.SQL_MAINTABLE = list.sqlText();
        filtro.setCriterion(R"("VALOR" > 10 AND "NOME" like 'Cliente 1%')");
        filtro.setOrderCommaText(R"(CIDADE,"ID desc")");
        benchmark::DoNotOptimize(filtro.Filtro(list, true));
    }
}

// The builder's test statement alone, translated and prepared once, stepped and reset per
// pass on the C API: the builder's fixed cost is its time over this one.
void FiltroStatement_CApi_1000Rows(benchmark::State &state) {
    sqlite3 *handle = bench().handle;
    const QString oracle = patch::TF_FiltroGlobal::FiltroSql(
        QStringLiteral("SELECT ID, NOME, CIDADE, VALOR, DATA, QUANTIDADE FROM ITEM_MIL"),
        QStringLiteral(R"(("VALOR" > 10 AND "NOME" like 'Cliente 1%'))"), QStringLiteral(R"(CIDADE,"ID desc")"), true);
    const db::sqlite::Translation translation = db::sqlite::translateOracle(oracle, db::sqlite::OracleCatalog::load(handle));
    const QByteArray sql = translation.statements.front().sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v3(handle, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sqlite3_step(stmt));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

void Filtro_Hidden_1000Rows(benchmark::State &state) { filterHidden(state, "ITEM_MIL"); }
void Filtro_Hidden_1000000Rows(benchmark::State &state) { filterHidden(state, "ITEM_MILHAO"); }

BENCHMARK(Listing_ToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Listing_Layout)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Listing_PaintToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Listing_QPainterBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Filtro_Hidden_1000Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(Filtro_Hidden_1000000Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(FiltroStatement_CApi_1000Rows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv,
                               "listing, painting pages laid out once: report engine / QPainter into QPdfWriter; the layout's "
                               "share of a whole export: layout alone / layout and painting; filter: 1,000,000 rows / 1,000 rows, and "
                               "the builder's fixed cost: its hidden run / its test statement alone on the SQLite C API",
                               {{"Listing_PaintToPdf/iterations:3", "Listing_QPainterBaseline/iterations:3"},
                                {"Listing_Layout/iterations:3", "Listing_ToPdf/iterations:3"},
                                {"Filtro_Hidden_1000000Rows", "Filtro_Hidden_1000Rows"},
                                {"Filtro_Hidden_1000Rows", "FiltroStatement_CApi_1000Rows"}});
}
