// The payables-occurrence register as a user meets it:
//   OpenList_1000Rows / OpenList_1000000Rows: from the call of Ex_F_OcorrenciaPagar (not
//     modal, so without the clock check) to the first rows painted in the list's grid, over a
//     register of 1,000 and of 1,000,000 occurrences; the two should be about equal, since the
//     grid reads only the rows it shows;
//   TitleClick_1000000Rows: a click on the title "Descrição" of the open list of 1,000,000
//     rows, which reorders the list through its statement, to the first rows painted again;
//   TitleClick_1000Rows: the same over 1,000 rows, where the sort costs nothing: the click's
//     fixed cost;
//   ListStatement_CApi_1000Rows, OrderedStatement_CApi_1000Rows and _1000000Rows: the list's
//     statement and the same ORDER BY statement alone, translated and prepared once, stepped
//     to the first row and reset per pass on the SQLite C API.
// Prints each and then the ratios.
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/translator.h"
#include "erp/erp_database.h"
#include "erp/erp_session.h"
#include "host/module_loader.h"
#include "module/occurrences/occurrence_statements.h"
#include "window_bench_main.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace {

using namespace nexor;

// A register of `rows` occurrences; their descriptions come in another order than their ids.
void fillOccurrences(sqlite3 *db, int rows) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO \"NEXOR_FIN.OCORRENCIA_PAGAR\" (ID_OCORRENCIA_PAGAR, DESCRICAO, COMPLEMENTO, "
                           "TIPO_COMPLEMENTO, ATUALIZA_TITULO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO, NECESSITA_APROVACAO, "
                           "CONTABILIZAR, UTILIZA_PERMISSAO_USUARIO) "
                           "VALUES (?1, printf('Ocorrência %07d', (?1 * 7919) % 1000003), ?1 % 2, 'N', ?1 % 2, 'V', 'A', 0, 0, 0)",
                           -1, &insert, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (int id = 1; id <= rows; ++id) {
        sqlite3_bind_int(insert, 1, id);
        if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Waits until the widget has been painted since the probe was made.
class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintProbe() override {
        if (m_widget) m_widget->removeEventFilter(this);
    }
    void wait() {
        while (!m_painted) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) m_painted = true;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    bool m_painted = false;
};

struct Bench {
    QTemporaryDir dir;
    std::map<int, std::unique_ptr<erp::ErpSession>> sessions;  // by row count
    std::unique_ptr<host::ModuleLoader> module;
    patch::OcorrenciaPagarEntry entry = nullptr;

    Bench() {
        qputenv("NEXOR_ROLE_PASSWORD", "BENCHROLEPASSWORD");
        qputenv("NEXOR_DEPLOYMENT_FILE", dir.filePath(QStringLiteral("deployment.ini")).toUtf8());
        for (int rows : {1'000, 1'000'000}) {
            const QString path = dir.filePath(QStringLiteral("occurrences_%1.db").arg(rows));
            erp::createErpDatabase(path, erp::DemoData::Without);
            auto session = std::make_unique<erp::ErpSession>(path, QStringLiteral("NEXOR"));
            fillOccurrences(session->handle(), rows);
            sessions[rows] = std::move(session);
        }
        module = std::make_unique<host::ModuleLoader>(QStringLiteral(NEXOR_PATCH_LIBRARY));
        module->load();
        entry = module->entry<patch::OcorrenciaPagarEntry>("Ex_F_OcorrenciaPagar");
    }
    ~Bench() {
        module->close();
        sessions.clear();
    }

    erp::ErpSession &bind(int rows) {
        erp::ErpSession &session = *sessions.at(rows);
        module->dbSync(session.handle());
        return session;
    }
};

Bench &bench() { return applicationScoped<Bench>(); }

// The newest list window the entry opened.
QWidget *listWindow() {
    QWidget *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_OcorrenciaPagar") && w->isVisible()) found = w;
    if (!found) throw std::runtime_error("the occurrence list did not open");
    return found;
}

QTableView *gridOf(QWidget *window) {
    auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    if (!grid) throw std::runtime_error("the occurrence list has no grid");
    return grid;
}

void closeList(QWidget *window) {
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void openList(benchmark::State &state, int rows) {
    Bench &b = bench();
    b.bind(rows);
    for (auto _ : state) {
        b.entry(nullptr, 0);
        QTableView *grid = gridOf(listWindow());
        PaintProbe(grid->viewport()).wait();
        state.PauseTiming();
        if (grid->model()->rowCount() == 0) state.SkipWithError("no rows shown");
        closeList(grid->window());
        state.ResumeTiming();
    }
}

void OpenList_1000Rows(benchmark::State &state) { openList(state, 1'000); }
void OpenList_1000000Rows(benchmark::State &state) { openList(state, 1'000'000); }

void titleClick(benchmark::State &state, int rows) {
    Bench &b = bench();
    b.bind(rows);
    b.entry(nullptr, 0);
    QWidget *window = listWindow();
    QTableView *grid = gridOf(window);
    PaintProbe(grid->viewport()).wait();
    QHeaderView *header = grid->horizontalHeader();
    const int column = 1;  // "Descrição"
    for (auto _ : state) {
        const QPoint title(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        PaintProbe probe(grid->viewport());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        probe.wait();
    }
    closeList(window);
}

void TitleClick_1000Rows(benchmark::State &state) { titleClick(state, 1'000); }
void TitleClick_1000000Rows(benchmark::State &state) { titleClick(state, 1'000'000); }

// A statement on its own, translated and prepared once, then stepped to its first row and
// reset per pass on the SQLite C API.
void firstRowOnCApi(benchmark::State &state, int rows, const QString &oracle) {
    sqlite3 *db = bench().bind(rows).handle();
    const db::sqlite::Translation translation = db::sqlite::translateOracle(oracle, db::sqlite::OracleCatalog::load(db));
    const QByteArray sql = translation.statements.front().sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    for (auto _ : state) {
        if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("no row");
        benchmark::DoNotOptimize(sqlite3_column_text(stmt, 2));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

QString listStatement() { return patch::ocorrenciaPagarSelect().join(QStringLiteral("\r\n")); }
QString orderedStatement() {
    return QStringLiteral("SELECT * FROM (") + listStatement() +
           QStringLiteral(") X\r\n/* Clausula ORDER BY */\r\nORDER BY \"Descrição\" ASC /* ORDER ASC */");
}

void ListStatement_CApi_1000Rows(benchmark::State &state) { firstRowOnCApi(state, 1'000, listStatement()); }
void OrderedStatement_CApi_1000Rows(benchmark::State &state) { firstRowOnCApi(state, 1'000, orderedStatement()); }
void OrderedStatement_CApi_1000000Rows(benchmark::State &state) { firstRowOnCApi(state, 1'000'000, orderedStatement()); }

BENCHMARK(OpenList_1000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenList_1000000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(ListStatement_CApi_1000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleClick_1000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(OrderedStatement_CApi_1000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleClick_1000000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(OrderedStatement_CApi_1000000Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv,
                               "opening: 1,000,000 rows / 1,000 rows; then each window action / its statement alone on the "
                               "SQLite C API, prepared once, to its first row: over 1,000 rows the window's fixed cost, "
                               "over 1,000,000 rows a sort that the window adds little to",
                               {{"OpenList_1000000Rows", "OpenList_1000Rows"},
                                {"OpenList_1000Rows", "ListStatement_CApi_1000Rows"},
                                {"TitleClick_1000Rows", "OrderedStatement_CApi_1000Rows"},
                                {"TitleClick_1000000Rows", "OrderedStatement_CApi_1000000Rows"}});
}
