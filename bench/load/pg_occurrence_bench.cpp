// The payables-occurrence register on a PostgreSQL server, through the loaded module on the
// host's session:
//   OpenList_1000Rows / OpenList_1000000Rows: from the call of Ex_F_OcorrenciaPagar to the
//     first rows painted in the list's grid, over registers of 1,000 and 1,000,000
//     occurrences: about equal, since the grid reads only what it shows;
//   TitleClick_1000000Rows: a click on the title "Descrição" of the open list, which reorders
//     1,000,000 rows on the server, to the rows painted again; TitleClick_1000Rows its fixed cost;
//   ListStatement_Libpq_1000Rows and _1000000Rows, OrderedStatement_Libpq_1000Rows and _1000000Rows: the
//     list's statement and the click's ORDER BY statement, translated for the server, on bare
//     libpq as a careful user reads a large result to its first rows: a cursor declared in a
//     transaction and its first 100 rows fetched, the transaction then ended.
// The server is the one NEXOR_BENCH_SERVER names, or a throw-away one. Prints each and then
// the ratios.
#include "core/db/postgres/postgres_catalog.h"
#include "core/db/postgres/postgres_translation.h"
#include "core/db/sqlite/translate/catalog.h"
#include "erp/erp_session.h"
#include "host/module_loader.h"
#include "occurrence_list_driver.h"
#include "server_setup.h"
#include "window_bench_main.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using namespace nexor;

// A register of `rows` occurrences; their descriptions come in another order than their ids.
void fillOccurrences(load::AdminSession &admin, int rows) {
    admin.exec("INSERT INTO \"NEXOR_FIN\".\"OCORRENCIA_PAGAR\" (\"ID_OCORRENCIA_PAGAR\", \"DESCRICAO\", \"COMPLEMENTO\", "
               "\"TIPO_COMPLEMENTO\", \"ATUALIZA_TITULO\", \"CAMPO_MODIFICACAO\", \"TIPO_MODIFICACAO\", \"NECESSITA_APROVACAO\", "
               "\"CONTABILIZAR\", \"UTILIZA_PERMISSAO_USUARIO\") "
               "SELECT id, 'Ocorrência ' || lpad(((id::bigint * 7919) % 1000003)::text, 7, '0'), id % 2, 'N', id % 2, 'V', 'A', 0, 0, 0 "
               "FROM generate_series(1, " + QByteArray::number(rows) + ") id");
    admin.exec("VACUUM ANALYZE \"NEXOR_FIN\".\"OCORRENCIA_PAGAR\"");
}

struct Register {
    std::unique_ptr<load::ErpDatabase> database;
    std::unique_ptr<load::AdminSession> libpq;
    std::unique_ptr<erp::ErpSession> session;
    db::sqlite::OracleCatalog catalog;
};

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<load::BenchServer> server;
    std::map<int, Register> registers;  // by row count
    std::unique_ptr<host::ModuleLoader> module;
    patch::OcorrenciaPagarEntry entry = nullptr;

    Bench() {
        qputenv("NEXOR_ROLE_PASSWORD", "BENCHROLEPASSWORD");
        qputenv("NEXOR_DEPLOYMENT_FILE", dir.filePath(QStringLiteral("deployment.ini")).toUtf8());
        server = std::make_unique<load::BenchServer>(qEnvironmentVariable("NEXOR_BENCH_SERVER"));
        for (int rows : {1'000, 1'000'000}) {
            Register &r = registers[rows];
            r.database = std::make_unique<load::ErpDatabase>(
                *server, QStringLiteral("nexor_pgoccurrences_%1_%2").arg(QCoreApplication::applicationPid()).arg(rows), false);
            r.libpq = std::make_unique<load::AdminSession>(r.database->uri());
            fillOccurrences(*r.libpq, rows);
            load::AdminSession *libpq = r.libpq.get();
            r.catalog = db::postgres::loadPostgresCatalog([libpq](const QString &sql) {
                QList<QStringList> result;
                for (const auto &row : libpq->rows(sql.toUtf8())) result << QStringList(row.begin(), row.end());
                return result;
            });
            r.session = std::make_unique<erp::ErpSession>(r.database->uri(), QStringLiteral("NEXOR"));
        }
        module = std::make_unique<host::ModuleLoader>(QStringLiteral(NEXOR_PATCH_LIBRARY));
        module->load();
        entry = module->entry<patch::OcorrenciaPagarEntry>("Ex_F_OcorrenciaPagar");
    }
    ~Bench() {
        module->close();
        registers.clear();
        server.reset();
    }

    Register &bind(int rows) {
        Register &r = registers.at(rows);
        module->dbSync(r.session->nativeHandle());
        return r;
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

// A statement translated for the server on bare libpq: a cursor declared in a transaction,
// its first 100 rows fetched and read, the transaction ended; the cursor's statement is
// planned once per declare, as the server plans any cursor.
void firstRowsOnLibpq(benchmark::State &state, int rows, const QString &oracle) {
    Register &r = bench().bind(rows);
    const db::postgres::PostgresTranslation t = db::postgres::translateForPostgres(oracle, r.catalog);
    const QByteArray declare = "DECLARE bench_c NO SCROLL CURSOR FOR " + t.statements.front().sql.toUtf8();
    PGconn *conn = r.libpq->conn();
    for (auto _ : state) {
        PQclear(PQexec(conn, "BEGIN"));
        PGresult *declared = PQexec(conn, declare.constData());
        if (PQresultStatus(declared) != PGRES_COMMAND_OK) state.SkipWithError(PQresultErrorMessage(declared));
        PQclear(declared);
        PGresult *first = PQexec(conn, "FETCH FORWARD 100 FROM bench_c");
        if (PQntuples(first) == 0) state.SkipWithError("no row");
        for (int row = 0; row < PQntuples(first); ++row)
            for (int c = 0; c < PQnfields(first); ++c) benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(first, row, c)));
        PQclear(first);
        PQclear(PQexec(conn, "COMMIT"));
    }
}

void ListStatement_Libpq_1000Rows(benchmark::State &state) { firstRowsOnLibpq(state, 1'000, occurrence_bench::listStatement()); }
void ListStatement_Libpq_1000000Rows(benchmark::State &state) { firstRowsOnLibpq(state, 1'000'000, occurrence_bench::listStatement()); }
void OrderedStatement_Libpq_1000Rows(benchmark::State &state) { firstRowsOnLibpq(state, 1'000, occurrence_bench::orderedStatement()); }
void OrderedStatement_Libpq_1000000Rows(benchmark::State &state) { firstRowsOnLibpq(state, 1'000'000, occurrence_bench::orderedStatement()); }

BENCHMARK(OpenList_1000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenList_1000000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(ListStatement_Libpq_1000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(ListStatement_Libpq_1000000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleClick_1000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(OrderedStatement_Libpq_1000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleClick_1000000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OrderedStatement_Libpq_1000000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv,
                               "on the server: opening, 1,000,000 rows / 1,000 rows; then each window action / its statement "
                               "on bare libpq through a cursor to its first 100 rows: over 1,000 rows the window's fixed cost, "
                               "over 1,000,000 rows a sort on the server that the window adds little to",
                               {{"OpenList_1000000Rows", "OpenList_1000Rows"},
                                {"ListStatement_Libpq_1000000Rows", "ListStatement_Libpq_1000Rows"},
                                {"OpenList_1000000Rows", "ListStatement_Libpq_1000000Rows"},
                                {"OpenList_1000Rows", "ListStatement_Libpq_1000Rows"},
                                {"TitleClick_1000Rows", "OrderedStatement_Libpq_1000Rows"},
                                {"TitleClick_1000000Rows/iterations:5", "OrderedStatement_Libpq_1000000Rows/iterations:5"}});
}
