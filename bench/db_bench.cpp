// The database layer against the bare SQLite C API on the same file:
//   point lookup by key (translate, bind, open, read, close; the C API's statement prepared
//   once, reset and rebound, as a careful user writes it), the same lookup with the key
//   found by a scalar subquery (which must be proved to give one row), reading every row of a
//   1,000,000-row query (cached as a grid needs it, forward-only, and the driver's cursor
//   alone), and opening that query up to its first row.
// Also the translation of a 40-line statement, cold (translated afresh) and cached (as a
// connection prepares it again), and of "select 1+1+...+1" at 16,000, 32,000 and 64,000
// terms, which must grow with the length of the text, and of statements that call package
// functions, side by side and nested.
// Prints each pair and then the ratios (Query time / C API time).
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/translator.h"
#include "core/db/sqlite/sqlite_driver.h"
#include "custody_bench_data.h"
#include "ratio_reporter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

using nexor::db::Database;
using nexor::db::Query;
using nexor::db::sqlite::SqliteDriver;

constexpr int kRows = 1'000'000;

struct Bench {
    QTemporaryDir dir;
    sqlite3 *handle = nullptr;
    std::unique_ptr<Database> db;

    Bench() {
        const QString path = dir.filePath("bench.db");
        handle = SqliteDriver::openHandle(path, true);
        sqlite3_exec(handle,
                     "CREATE TABLE ITEM (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE);"
                     "BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(handle, "INSERT INTO ITEM VALUES (?1, 'Item ' || ?1, ?1 * 0.25, '2024-03-05 10:00:00')", -1,
                           &insert, nullptr);
        for (int i = 1; i <= kRows; ++i) {
            sqlite3_bind_int(insert, 1, i);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        db = std::make_unique<Database>("Data_Base");
        db->attach(handle);
    }
    ~Bench() {
        db.reset();
        SqliteDriver::closeHandle(handle);
    }
};

Bench &bench() {
    static Bench b;
    return b;
}

// One lookup by key per iteration, through a Query made for it with the Oracle text. The
// text and the parameter's name are constants, as callers write them (QStringLiteral).
void lookUpThroughQuery(benchmark::State &state, const char *sql) {
    bench();
    const QString text = QString::fromUtf8(sql);
    const QString id = QStringLiteral("ID");
    int key = 1;
    for (auto _ : state) {
        Query q;
        q.setSqlText(text);
        q.paramByName(id).setAsInteger(key);
        q.open();
        benchmark::DoNotOptimize(q.field(0).asString());
        benchmark::DoNotOptimize(q.field(1).asFloat());
        q.close();
        key = key % kRows + 7919;
    }
}

// The same lookup as a careful user of the dataset writes it, as the C API side keeps its
// statement: one Query, its text set once, rebound and reopened per iteration.
void lookUpThroughHeldQuery(benchmark::State &state, const char *sql) {
    bench();
    Query q;
    q.setSqlText(sql);
    nexor::db::Param &id = q.paramByName("ID");
    int key = 1;
    for (auto _ : state) {
        id.setAsInteger(key);
        q.open();
        benchmark::DoNotOptimize(q.field(0).asString());
        benchmark::DoNotOptimize(q.field(1).asFloat());
        q.close();
        key = key % kRows + 7919;
    }
}

// The same lookup on the C API as a careful user writes it: prepared once, then per
// iteration reset, rebound, stepped and read.
void lookUpThroughCApi(benchmark::State &state, const char *sql) {
    sqlite3 *db = bench().handle;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    int key = 1;
    for (auto _ : state) {
        sqlite3_bind_int(stmt, 1, key);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 1));
        }
        sqlite3_reset(stmt);
        key = key % kRows + 7919;
    }
    sqlite3_finalize(stmt);
}

void PointLookup_Query(benchmark::State &state) { lookUpThroughQuery(state, "SELECT NOME, VALOR FROM ITEM WHERE ID = :ID"); }

void PointLookup_HeldQuery(benchmark::State &state) { lookUpThroughHeldQuery(state, "SELECT NOME, VALOR FROM ITEM WHERE ID = :ID"); }

void PointLookup_CApi(benchmark::State &state) { lookUpThroughCApi(state, "SELECT NOME, VALOR FROM ITEM WHERE ID = ?1"); }

void PointLookupBySubquery_Query(benchmark::State &state) {
    lookUpThroughQuery(state, "SELECT NOME, VALOR FROM ITEM WHERE ID = (SELECT S.ID FROM ITEM S WHERE S.ID = :ID)");
}

void PointLookupBySubquery_HeldQuery(benchmark::State &state) {
    lookUpThroughHeldQuery(state, "SELECT NOME, VALOR FROM ITEM WHERE ID = (SELECT S.ID FROM ITEM S WHERE S.ID = :ID)");
}

void PointLookupBySubquery_CApi(benchmark::State &state) {
    lookUpThroughCApi(state, "SELECT NOME, VALOR FROM ITEM WHERE ID = (SELECT S.ID FROM ITEM S WHERE S.ID = ?1)");
}

// The counter peak_bytes_per_row is the growth of the peak resident size while the query is
// open, over the rows read: what holding the rows costs.
void readAllThroughQuery(benchmark::State &state, bool uniDirectional) {
    bench();
    long growthKb = 0;
    for (auto _ : state) {
        custody_bench::resetPeakResident();
        const long before = custody_bench::peakResidentKb();
        {
            Query q;
            q.setUniDirectional(uniDirectional);
            q.setSqlText("SELECT ID, NOME, VALOR, DATA FROM ITEM");
            q.open();
            double sum = 0;
            for (; !q.eof(); q.next()) sum += q.field(2).asFloat();
            benchmark::DoNotOptimize(sum);
            state.PauseTiming();
            growthKb = std::max(growthKb, custody_bench::peakResidentKb() - before);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["peak_bytes_per_row"] = double(growthKb) * 1024 / kRows;
}

void ReadAll_Query(benchmark::State &state) { readAllThroughQuery(state, false); }
void ReadAll_Query_UniDirectional(benchmark::State &state) { readAllThroughQuery(state, true); }

void ReadAll_Cursor(benchmark::State &state) {
    bench();
    for (auto _ : state) {
        auto cursor = bench().db->driver().prepare("SELECT ID, NOME, VALOR, DATA FROM ITEM");
        cursor->execute([](const QString &) { return std::nullopt; });
        QVariant row[4];
        double sum = 0;
        while (cursor->fetchRow(row)) sum += row[2].toDouble();
        benchmark::DoNotOptimize(sum);
    }
}

void ReadAll_CApi(benchmark::State &state) {
    sqlite3 *db = bench().handle;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v3(db, "SELECT ID, NOME, VALOR, DATA FROM ITEM", -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    for (auto _ : state) {
        double sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
            benchmark::DoNotOptimize(std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))));
            sum += sqlite3_column_double(stmt, 2);
            benchmark::DoNotOptimize(std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3))));
        }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(stmt);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void OpenToFirstRow_Query(benchmark::State &state) {
    bench();
    for (auto _ : state) {
        Query q;
        q.setSqlText("SELECT ID, NOME, VALOR, DATA FROM ITEM");
        q.open();
        benchmark::DoNotOptimize(q.field(1).asString());
    }
}

void OpenToFirstRow_Query_1000Rows(benchmark::State &state) {
    bench();
    for (auto _ : state) {
        Query q;
        q.setSqlText("SELECT ID, NOME, VALOR, DATA FROM ITEM WHERE ID <= 1000");
        q.open();
        benchmark::DoNotOptimize(q.field(1).asString());
    }
}

// A statement of the kind the module's windows run, 40 lines long.
const QString kFortyLines = QStringLiteral(
    "SELECT /* lista de itens */\n"
    "       a.ID \"Código\",\n"
    "       a.NOME \"Descrição\",\n"
    "       NVL(a.VALOR, 0) * 1.1 \"Valor com taxa\",\n"
    "       TO_CHAR(a.DATA, 'DD/MM/YYYY') \"Data\",\n"
    "       DECODE(MOD(a.ID, 3), 0, 'Três', 1, 'Um', 'Dois') \"Resto\",\n"
    "       CASE WHEN a.VALOR > 1000 THEN 'Alto'\n"
    "            WHEN a.VALOR > 100 THEN 'Médio'\n"
    "            ELSE 'Baixo' END \"Faixa\",\n"
    "       b.NOME \"Anterior\",\n"
    "       a.DATA + 30 \"Vencimento\",\n"
    "       TRUNC(SYSDATE) - TRUNC(a.DATA) \"Dias\",\n"
    "       a.VALOR / 2 \"Metade\",\n"
    "       'Item ' || a.ID || ' de ' || a.NOME \"Rótulo\",\n"
    "       (SELECT COUNT(*)\n"
    "          FROM ITEM c\n"
    "         WHERE c.VALOR = a.VALOR) \"Iguais\",\n"
    "       SUBSTR(a.NOME, 1, 10) \"Curto\",\n"
    "       UPPER(TRIM(a.NOME)) \"Maiúsculo\",\n"
    "       LPAD(a.ID, 8, '0') \"Código formatado\",\n"
    "       NVL2(b.ID, 'Sim', 'Não') \"Tem anterior\"\n"
    "  FROM ITEM a,\n"
    "       ITEM b\n"
    " WHERE b.ID (+) = a.ID - 1\n"
    "   AND a.ID BETWEEN :INICIO AND :FIM\n"
    "   AND a.NOME LIKE 'Item%'\n"
    "   AND (a.VALOR >= :MINIMO OR :MINIMO IS NULL)\n"
    "   AND a.DATA <= TO_DATE(:ATE, 'DD/MM/YYYY')\n"
    "   AND NOT EXISTS (SELECT 1\n"
    "                     FROM ITEM d\n"
    "                    WHERE d.ID = a.ID + 1000000)\n"
    "   AND a.ID IN (SELECT e.ID\n"
    "                  FROM ITEM e\n"
    "                 WHERE e.VALOR > 0)\n"
    "   AND UPPER(a.NOME) <> 'X'\n"
    "   AND a.VALOR * 2 - 1 > 0\n"
    "   AND a.ID <> 0\n"
    "   AND a.NOME IS NOT NULL\n"
    " ORDER BY a.DATA DESC,\n"
    "          a.ID");

void Translate40Lines_Cold(benchmark::State &state) {
    const nexor::db::sqlite::OracleCatalog catalog = nexor::db::sqlite::OracleCatalog::load(bench().handle);
    for (auto _ : state) benchmark::DoNotOptimize(nexor::db::sqlite::translateOracle(kFortyLines, catalog));
}

void Translate40Lines_Cached(benchmark::State &state) {
    auto &driver = bench().db->driver();
    driver.prepare(kFortyLines);
    for (auto _ : state) benchmark::DoNotOptimize(driver.prepare(kFortyLines));
}

// A statement that calls package functions, each expanded inline with its arguments: one
// reads a subquery over its own table, where the caller's columns must be qualified.
void TranslatePackageCalls_Cold(benchmark::State &state) {
    nexor::db::sqlite::OracleCatalog catalog = nexor::db::sqlite::OracleCatalog::load(bench().handle);
    catalog.addRoutine({QStringLiteral("NEXOR.PKG.VALOR_ITEM"), true, {QStringLiteral("P_ID"), QStringLiteral("P_NOME")},
                        QStringLiteral("(SELECT NVL(MAX(i.VALOR), 0) FROM ITEM i WHERE i.ID = P_ID AND i.NOME <> P_NOME)")});
    catalog.addRoutine({QStringLiteral("NEXOR.PKG.ROTULO"), true, {QStringLiteral("P_TEXTO"), QStringLiteral("P_NUMERO")},
                        QStringLiteral("UPPER(TRIM(P_TEXTO)) || ' nº ' || LPAD(P_NUMERO, 6, '0')")});
    const QString sql = QStringLiteral(
        "SELECT NEXOR.PKG.VALOR_ITEM(a.ID, a.NOME) v, NEXOR.PKG.ROTULO(P_TEXTO => a.NOME, P_NUMERO => a.ID + 1) r\n"
        "  FROM ITEM a\n"
        " WHERE NEXOR.PKG.VALOR_ITEM(ID, NEXOR.PKG.ROTULO(NOME, ID)) > 0");
    for (auto _ : state) benchmark::DoNotOptimize(nexor::db::sqlite::translateOracle(sql, catalog));
}

// Package functions nested five and ten deep, each naming its parameter twice: the arguments must
// be read once each, not once for every name of the parameter at every level.
void TranslateNestedPackageCalls_Cold(benchmark::State &state) {
    nexor::db::sqlite::OracleCatalog catalog = nexor::db::sqlite::OracleCatalog::load(bench().handle);
    catalog.addRoutine({QStringLiteral("NEXOR.PKG.MAIOR_QUE_UM"), true, {QStringLiteral("P")},
                        QStringLiteral("CASE WHEN P > 1 THEN P ELSE 1 END")});
    QString sql = QStringLiteral("a.VALOR");
    for (int level = 0; level < state.range(0); ++level) sql = QStringLiteral("NEXOR.PKG.MAIOR_QUE_UM(%1)").arg(sql);
    sql = QStringLiteral("SELECT %1 FROM ITEM a").arg(sql);
    for (auto _ : state) benchmark::DoNotOptimize(nexor::db::sqlite::translateOracle(sql, catalog));
}

void TranslateLongSum(benchmark::State &state) {
    const nexor::db::sqlite::OracleCatalog catalog = nexor::db::sqlite::OracleCatalog::load(bench().handle);
    const QString sql = QStringLiteral("select 1") + QStringLiteral("+1").repeated(state.range(0) - 1) + QStringLiteral(" from dual");
    for (auto _ : state) benchmark::DoNotOptimize(nexor::db::sqlite::translateOracle(sql, catalog));
}

// A lookup takes microseconds, of which the kernel's reads and locks are a good part on both
// sides: each is run nine times, interleaved with the others, and quoted by its median.
constexpr int kLookupRepetitions = 9;
BENCHMARK(PointLookup_Query)->Repetitions(kLookupRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(PointLookup_HeldQuery)->Repetitions(kLookupRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(PointLookup_CApi)->Repetitions(kLookupRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(PointLookupBySubquery_Query)->Repetitions(kLookupRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(PointLookupBySubquery_HeldQuery)->Repetitions(kLookupRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(PointLookupBySubquery_CApi)->Repetitions(kLookupRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(ReadAll_Query)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadAll_Query_UniDirectional)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadAll_Cursor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadAll_CApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenToFirstRow_Query)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenToFirstRow_Query_1000Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(Translate40Lines_Cold)->Unit(benchmark::kMicrosecond);
BENCHMARK(Translate40Lines_Cached)->Unit(benchmark::kMicrosecond);
BENCHMARK(TranslatePackageCalls_Cold)->Unit(benchmark::kMicrosecond);
BENCHMARK(TranslateNestedPackageCalls_Cold)->Unit(benchmark::kMicrosecond)->Arg(5)->Arg(10);
BENCHMARK(TranslateLongSum)->Unit(benchmark::kMillisecond)->Arg(16000)->Arg(32000)->Arg(64000);

} // namespace

int main(int argc, char **argv) {
    // Repetitions interleaved at random unless the command line says otherwise: a slow spell
    // of the machine then falls on both sides of a ratio.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char *a) { return std::strstr(a, "random_interleaving"); }))
        args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printHeading("Query held and reopened, or Query made per lookup / C API with its statement prepared once\n"
                          "(medians of 9 runs);\n"
                          "open-to-first-row: 1,000,000 rows / 1,000 rows;\n"
                          "translation: afresh / from the connection's cache; long sum: 64,000 terms / 16,000 terms");
    reporter.printRatio("PointLookup_HeldQuery", "PointLookup_CApi");
    reporter.printRatio("PointLookup_Query", "PointLookup_CApi");
    reporter.printRatio("PointLookupBySubquery_HeldQuery", "PointLookupBySubquery_CApi");
    reporter.printRatio("PointLookupBySubquery_Query", "PointLookupBySubquery_CApi");
    reporter.printRatio("ReadAll_Query/iterations:3", "ReadAll_CApi/iterations:3");
    reporter.printRatio("ReadAll_Query_UniDirectional/iterations:3", "ReadAll_CApi/iterations:3");
    reporter.printRatio("ReadAll_Cursor/iterations:3", "ReadAll_CApi/iterations:3");
    reporter.printRatio("OpenToFirstRow_Query", "OpenToFirstRow_Query_1000Rows");
    reporter.printRatio("Translate40Lines_Cold", "Translate40Lines_Cached");
    reporter.printRatio("TranslateLongSum/64000", "TranslateLongSum/16000");
    benchmark::Shutdown();
    return 0;
}
