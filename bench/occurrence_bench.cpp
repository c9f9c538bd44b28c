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
#include "occurrence_list_driver.h"
#include "window_bench_main.h"

#include <QTemporaryDir>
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

void OpenList_1000Rows(benchmark::State &state) {
    bench().bind(1'000);
    occurrence_bench::openList(state, bench().entry);
}
void OpenList_1000000Rows(benchmark::State &state) {
    bench().bind(1'000'000);
    occurrence_bench::openList(state, bench().entry);
}
void TitleClick_1000Rows(benchmark::State &state) {
    bench().bind(1'000);
    occurrence_bench::titleClick(state, bench().entry);
}
void TitleClick_1000000Rows(benchmark::State &state) {
    bench().bind(1'000'000);
    occurrence_bench::titleClick(state, bench().entry);
}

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

void ListStatement_CApi_1000Rows(benchmark::State &state) { firstRowOnCApi(state, 1'000, occurrence_bench::listStatement()); }
void OrderedStatement_CApi_1000Rows(benchmark::State &state) { firstRowOnCApi(state, 1'000, occurrence_bench::orderedStatement()); }
void OrderedStatement_CApi_1000000Rows(benchmark::State &state) { firstRowOnCApi(state, 1'000'000, occurrence_bench::orderedStatement()); }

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
