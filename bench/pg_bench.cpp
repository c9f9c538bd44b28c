// The database layer on a PostgreSQL server against bare libpq on the same server:
//   point lookup by key (through Query: translate, bind, open, read, close; on libpq: a
//   statement prepared once, executed per lookup), reading every row of a 1,000,000-row query
//   forward-only (on libpq: the prepared statement's whole result, and a cursor fetched in
//   batches), and opening a query of 1,000 and of 1,000,000 rows up to its first row.
// The server is the one NEXOR_BENCH_SERVER names (a postgresql:// URI of a database the
// bench may fill), or else a throw-away server of its own, started and stopped here.
// Prints each run and then the ratios (Query time / libpq time; first row: 1,000,000 rows /
// 1,000 rows).
#include "core/db/database.h"
#include "core/db/native_handles.h"
#include "core/db/postgres/oracle_support.h"
#include "core/db/query.h"
#include "ratio_reporter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <memory>
#include <string>

namespace {

using nexor::db::Database;
using nexor::db::Query;

// The table's row count matches generate_series in the setup and is used for the items-per-second
// figures.
constexpr int kRows = 1'000'000;

// Any status but COMMAND_OK or TUPLES_OK ends the process with the server's message, so a failed
// setup never reaches the timed runs.
void check(PGresult *r, const char *what) {
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "pg_bench: %s: %s", what, PQresultErrorMessage(r));
        std::exit(1);
    }
}

void run(PGconn *conn, const char *sql) {
    PGresult *r = PQexec(conn, sql);
    check(r, sql);
    PQclear(r);
}

// The libpq benchmarks use the one libpq connection directly, and it is also attached to the
// Database.
struct Bench {
    QTemporaryDir dir;
    QString serverDir;
    PGconn *handle = nullptr;
    std::unique_ptr<Database> db;

    Bench() {
        QString uri = qEnvironmentVariable("NEXOR_BENCH_SERVER");
        if (uri.isEmpty()) {
            // The directory is named by process id, so two runs on one machine start separate
            // servers.
            serverDir = QStringLiteral("/tmp/nexor-pgbench-%1").arg(QCoreApplication::applicationPid());
            if (QProcess::execute(QStringLiteral(NEXOR_TEST_SERVER_SCRIPT), {QStringLiteral("start"), serverDir}) != 0) {
                std::fprintf(stderr, "pg_bench: the throw-away server did not start\n");
                std::exit(1);
            }
            // A host that is a directory path makes libpq connect through the Unix socket in that
            // directory.
            uri = QStringLiteral("postgresql:///postgres?host=%1&user=postgres").arg(serverDir);
        }
        handle = PQconnectdb(uri.toUtf8().constData());
        if (PQstatus(handle) != CONNECTION_OK) {
            std::fprintf(stderr, "pg_bench: cannot connect: %s", PQerrorMessage(handle));
            std::exit(1);
        }
        // Discards server notices, such as the one DROP TABLE IF EXISTS gives when the table is
        // absent.
        PQsetNoticeProcessor(handle, [](void *, const char *) {}, nullptr);
        run(handle, "DROP TABLE IF EXISTS \"ITEM\"");
        // The names are quoted and upper-case, and the libpq statements below quote them the same
        // way to reach this table.
        run(handle, "CREATE TABLE \"ITEM\" (\"ID\" integer PRIMARY KEY, \"NOME\" varchar(40), \"VALOR\" numeric(15,2), \"DATA\" timestamp(0))");
        run(handle, "INSERT INTO \"ITEM\" SELECT i, 'Item ' || i, i * 0.25, timestamp '2024-03-05 10:00:00' "
                    "FROM generate_series(1, 1000000) i");
        // Gives the planner statistics for the freshly filled table before anything is timed.
        run(handle, "VACUUM ANALYZE \"ITEM\"");
        nexor::db::postgres::installOracleSupport(handle);
        nexor::db::registerNativeHandle(handle, nexor::db::Engine::Server);
        db = std::make_unique<Database>("Data_Base");
        db->attach(handle);
    }
    ~Bench() {
        // The Database goes first, while the handle it was attached to is still open and
        // registered.
        db.reset();
        run(handle, "DROP TABLE IF EXISTS \"ITEM\"");
        nexor::db::unregisterNativeHandle(handle);
        PQfinish(handle);
        if (!serverDir.isEmpty()) QProcess::execute(QStringLiteral(NEXOR_TEST_SERVER_SCRIPT), {QStringLiteral("stop"), serverDir});
    }
};

// It is built in main after the application object and reset before benchmark::Shutdown; bench()
// dereferences it without a check.
std::unique_ptr<Bench> g_bench;

Bench &bench() { return *g_bench; }

// Walks the keys in steps: 1 gives 7,920, then 15,839; 999,999 gives 1,007,918, which is past the
// last ID, so some lookups find no row.
int nextKey(int key) { return key % kRows + 7919; }

void PointLookup_Query(benchmark::State &state) {
    // The Query is built fresh each iteration, so setting the text, binding, opening and closing
    // are all timed.
    bench();
    int key = 1;
    for (auto _ : state) {
        Query q;
        q.setSqlText("SELECT nome, valor FROM item WHERE id = :id");
        q.paramByName("id").setAsInteger(key);
        q.open();
        benchmark::DoNotOptimize(q.field(0).asString());
        benchmark::DoNotOptimize(q.field(1).asFloat());
        q.close();
        key = nextKey(key);
    }
}

void PointLookup_Libpq(benchmark::State &state) {
    PGconn *conn = bench().handle;
    // Prepared once, outside the timed loop, so each iteration pays only for execution.
    PGresult *prepared = PQprepare(conn, "bench_lookup", "SELECT \"NOME\", \"VALOR\" FROM \"ITEM\" WHERE \"ID\" = $1", 1, nullptr);
    check(prepared, "prepare");
    PQclear(prepared);
    int key = 1;
    for (auto _ : state) {
        const std::string text = std::to_string(key);
        const char *values[] = {text.c_str()};
        PGresult *r = PQexecPrepared(conn, "bench_lookup", 1, values, nullptr, nullptr, 0);
        // Keys past 1,000,000 return no row, so values are read only on a hit.
        if (PQntuples(r) == 1) {
            benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, 0, 0)));
            benchmark::DoNotOptimize(std::strtod(PQgetvalue(r, 0, 1), nullptr));
        }
        PQclear(r);
        key = nextKey(key);
    }
    // Google Benchmark calls this function more than once while it settles the iteration count,
    // and without this DEALLOCATE the next PQprepare of the same name would fail.
    PQclear(PQexec(conn, "DEALLOCATE bench_lookup"));
}

void ReadAll_Query_UniDirectional(benchmark::State &state) {
    bench();
    for (auto _ : state) {
        Query q;
        // Rows are read forward only, and each row's VALOR is summed so the reading cannot be
        // optimized away.
        q.setUniDirectional(true);
        q.setSqlText("SELECT id, nome, valor, data FROM item");
        q.open();
        double sum = 0;
        for (; !q.eof(); q.next()) sum += q.field(2).asFloat();
        benchmark::DoNotOptimize(sum);
    }
    // Items per second then count rows: 3 iterations of 1,000,000 rows each report 3,000,000
    // items.
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Every value read as the layer reads it: the text of the name, the others as numbers.
double readRows(PGresult *r) {
    double sum = 0;
    for (int row = 0, rows = PQntuples(r); row < rows; ++row) {
        benchmark::DoNotOptimize(std::strtoll(PQgetvalue(r, row, 0), nullptr, 10));
        benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, row, 1), PQgetlength(r, row, 1)));
        sum += std::strtod(PQgetvalue(r, row, 2), nullptr);
        // The timestamp is kept as its text bytes, not parsed.
        benchmark::DoNotOptimize(QByteArray(PQgetvalue(r, row, 3), PQgetlength(r, row, 3)));
    }
    return sum;
}

void ReadAll_Libpq(benchmark::State &state) {
    PGconn *conn = bench().handle;
    PGresult *prepared = PQprepare(conn, "bench_all", "SELECT \"ID\", \"NOME\", \"VALOR\", \"DATA\" FROM \"ITEM\"", 0, nullptr);
    check(prepared, "prepare");
    PQclear(prepared);
    for (auto _ : state) {
        // PQexecPrepared returns only when the whole result of 1,000,000 rows is in client memory,
        // so the transfer is timed before any row is read.
        PGresult *r = PQexecPrepared(conn, "bench_all", 0, nullptr, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(readRows(r));
        PQclear(r);
    }
    PQclear(PQexec(conn, "DEALLOCATE bench_all"));
    state.SetItemsProcessed(state.iterations() * kRows);
}

void ReadAll_LibpqCursor(benchmark::State &state) {
    PGconn *conn = bench().handle;
    for (auto _ : state) {
        // A cursor without WITH HOLD exists only inside a transaction, so each pass opens one;
        // COMMIT closes the cursor and frees the name bench_c for the next pass.
        run(conn, "BEGIN");
        run(conn, "DECLARE bench_c NO SCROLL CURSOR FOR SELECT \"ID\", \"NOME\", \"VALOR\", \"DATA\" FROM \"ITEM\"");
        double sum = 0;
        for (;;) {
            PGresult *r = PQexec(conn, "FETCH FORWARD 5000 FROM bench_c");
            const int rows = PQntuples(r);
            sum += readRows(r);
            PQclear(r);
            // A short batch ends the loop: the 200th fetch still returns 5,000 rows, and the 201st
            // returns none.
            if (rows < 5000) break;
        }
        run(conn, "COMMIT");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void openToFirstRow(benchmark::State &state, const char *sql) {
    bench();
    for (auto _ : state) {
        Query q;
        q.setSqlText(sql);
        // Only the first row is read; the Query is destroyed at the end of each iteration, inside
        // the timed region.
        q.open();
        benchmark::DoNotOptimize(q.field(1).asString());
    }
}

void OpenToFirstRow_Query(benchmark::State &state) { openToFirstRow(state, "SELECT id, nome, valor, data FROM item"); }
void OpenToFirstRow_Query_1000Rows(benchmark::State &state) {
    openToFirstRow(state, "SELECT id, nome, valor, data FROM item WHERE id <= 1000");
}

// The first row of all 1,000,000 on libpq, as a careful user would get it: a cursor.
void OpenToFirstRow_LibpqCursor(benchmark::State &state) {
    PGconn *conn = bench().handle;
    for (auto _ : state) {
        run(conn, "BEGIN");
        run(conn, "DECLARE bench_c NO SCROLL CURSOR FOR SELECT \"ID\", \"NOME\", \"VALOR\", \"DATA\" FROM \"ITEM\"");
        // Fetches a batch of 100 and reads the name from its first row; COMMIT drops the rest of
        // the cursor.
        PGresult *r = PQexec(conn, "FETCH FORWARD 100 FROM bench_c");
        benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, 0, 1)));
        PQclear(r);
        run(conn, "COMMIT");
    }
}

BENCHMARK(PointLookup_Query);
BENCHMARK(PointLookup_Libpq);
// A fixed iteration count adds "/iterations:3" to the reported name, which is why main asks for
// the ratios under those names.
BENCHMARK(ReadAll_Query_UniDirectional)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadAll_Libpq)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadAll_LibpqCursor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenToFirstRow_Query)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenToFirstRow_Query_1000Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenToFirstRow_LibpqCursor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    g_bench = std::make_unique<Bench>();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (Query / libpq; open-to-first-row: 1,000,000 rows / 1,000 rows)\n");
    reporter.printRatio("PointLookup_Query", "PointLookup_Libpq");
    reporter.printRatio("ReadAll_Query_UniDirectional/iterations:3", "ReadAll_Libpq/iterations:3");
    reporter.printRatio("ReadAll_Query_UniDirectional/iterations:3", "ReadAll_LibpqCursor/iterations:3");
    reporter.printRatio("OpenToFirstRow_Query", "OpenToFirstRow_Query_1000Rows");
    reporter.printRatio("OpenToFirstRow_Query", "OpenToFirstRow_LibpqCursor");
    // Drops the table and stops any throw-away server before benchmark::Shutdown and before the
    // application object goes.
    g_bench.reset();
    benchmark::Shutdown();
    return 0;
}
