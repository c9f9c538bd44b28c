// The return reader against the same work written directly on the SQLite C API, on a
// database of 1,000,000 custody items:
//   a return file of 100,000 cheque lines matched by the custody item id (positions
//   132-144), and one matched by the cheque's identification (positions 1-53);
//   each line: the item lookup, the count of earlier imports, the next return-item id, and at
//   the end one insert per line. Both sides read the same file and run in a transaction that
//   is rolled back after each run.
// The counter peak_rss_growth_MB is the growth of the peak resident size during one run: the
// cached rows and nothing proportional to the file. A file of 1,000,000 skipped lines shows
// that reading alone keeps memory flat.
// The sequence on its own: the module's next number of the return-item sequence against
// the same update on the C API, prepared once, in a transaction rolled back afterwards.
// Prints each pair and then the ratios (reader / C API).
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/update_sql.h"
#include "core/ui/dialogs.h"
#include "core/ui/scripted_dialogs.h"
#include "custody_bench_data.h"
#include "erp/erp_session.h"
#include "module/custody/return_file_reader.h"
#include "module/api/nexor_patch.h"
#include "module/session/database_routines.h"
#include "ratio_reporter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

using namespace nexor;

// The item table is large so each lookup searches a big table; the matched files have 100,000
// lines each, and the skipped file has 1,000,000.
constexpr int kItems = 1'000'000;
constexpr int kLines = 100'000;
constexpr int kSkippedLines = 1'000'000;

// Lines spread over the whole table: 7919 is prime to 1,000,000, so no item comes twice.
int itemOfLine(int line) { return int((qint64(line) * 7919) % kItems) + 1; }

void writeReturnFile(const QString &path, int lines, bool withItemId) {
    std::ofstream file(path.toStdString(), std::ios::binary);
    file << custody_bench::returnHeader() << "\r\n";
    for (int line = 1; line <= lines; ++line) file << custody_bench::returnLine(itemOfLine(line), withItemId) << "\r\n";
    // The trailer is 47 nines and then blanks to 250; the C API side skips it because its first 47
    // characters are all nines.
    file << std::string(47, '9') << std::string(203, ' ') << "\r\n";
}

// After the header, every line has the trailer's shape, so each is skipped and no lookup or insert
// runs; only reading the file is measured.
void writeSkippedLinesFile(const QString &path, int lines) {
    std::ofstream file(path.toStdString(), std::ios::binary);
    file << custody_bench::returnHeader() << "\r\n";
    const std::string trailer = std::string(47, '9') + std::string(203, ' ') + "\r\n";
    for (int line = 0; line < lines; ++line) file << trailer;
}

// Built once: the database with items in batches of 100,000 (ten batches), the three files, the
// ERP session, and a Database named "Data_Base" attached to the session's handle.
struct Bench {
    QTemporaryDir dir;
    QString byIdFile, byIdentificationFile, skippedFile;
    std::unique_ptr<erp::ErpSession> session;
    std::unique_ptr<db::Database> moduleConnection;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<ui::ScopedDialogs> scopedDialogs;

    Bench() {
        const QString path = dir.filePath("custody.db");
        custody_bench::createCustodyDatabase(path, kItems, 100'000);
        byIdFile = dir.filePath("by_id.ret");
        byIdentificationFile = dir.filePath("by_identification.ret");
        skippedFile = dir.filePath("skipped.ret");
        writeReturnFile(byIdFile, kLines, true);
        writeReturnFile(byIdentificationFile, kLines, false);
        writeSkippedLinesFile(skippedFile, kSkippedLines);
        session = std::make_unique<erp::ErpSession>(path, QStringLiteral("NEXOR"));
        moduleConnection = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        moduleConnection->attach(session->handle());
        scopedDialogs = std::make_unique<ui::ScopedDialogs>(dialogs);
    }
    // The module connection is attached to the session's handle, so it is released before the
    // session.
    ~Bench() {
        scopedDialogs.reset();
        moduleConnection.reset();
        session.reset();
    }
};

// Function-local static built on the first call; every benchmark calls it before its timing loop,
// so building the database is never timed.
Bench &bench() {
    static Bench b;
    return b;
}

// The host's detail window on a new return batch of the bench account.
class ReturnWindow final : public patch::CustodyReturnWindow {
public:
    // The transaction opens first, so this batch row and everything the reader inserts are undone
    // by the destructor's rollback, and each run starts from the same rows.
    ReturnWindow(erp::ErpSession &session, const QString &file) {
        session.database().startTransaction();
        auto insert = session.query(QStringLiteral(
            "INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO (ID_CUSTODIA_CHEQUE_RETORNO, SEQUENCIAL_CONTA_CORRENTE, NOME_ARQUIVO)\n"
            "VALUES (1, 1, :ARQUIVO)"));
        insert->paramByName(QStringLiteral("ARQUIVO")).setAsString(file);
        insert->execSql();
        m_main.setDatabaseName(session.database().databaseName());
        m_main.setSqlText(QStringLiteral(
            "SELECT R.NOME_ARQUIVO, AG.CODIGO_AGENCIA, CC.NUMERO_CONTA, R.ID_CUSTODIA_CHEQUE_RETORNO\n"
            "  FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO R, NEXOR_FIN.CONTA_CORRENTE CC, NEXOR_FIN.AGENCIA AG\n"
            " WHERE CC.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE\n"
            "   AND AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n"
            "   AND R.ID_CUSTODIA_CHEQUE_RETORNO = 1"));
        m_main.open();
        // The insert applied for the item query's cached new rows; its parameters carry the item
        // row's field names.
        m_update.setInsertSql({QStringLiteral("insert into NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM"),
                               QStringLiteral("(ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_RETORNO, ID_CUSTODIA_CHEQUE_ITEM)"),
                               QStringLiteral("values"),
                               QStringLiteral("(:ID_CUSTODIA_RETORNO_ITEM, :ID_CUSTODIA_CHEQUE_RETORNO, :ID_CUSTODIA_CHEQUE_ITEM)")});
        m_items.setDatabaseName(session.database().databaseName());
        m_items.setSqlText(QStringLiteral(
            "SELECT ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_RETORNO, ID_CUSTODIA_CHEQUE_ITEM\n"
            "  FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM WHERE ID_CUSTODIA_CHEQUE_RETORNO = 1"));
        // With cached updates, the reader's new item rows stay in this query until applied through
        // m_update; the header's peak growth counter attributes its growth to these cached rows.
        m_items.setCachedUpdates(true);
        m_items.setUpdateObject(&m_update);
        m_items.open();
        m_session = &session;
    }
    // Both queries are closed before the rollback, so none stays open across the end of the
    // transaction.
    ~ReturnWindow() {
        m_items.close();
        m_main.close();
        m_session->database().rollback();
    }
    db::Query &MainTable() override { return m_main; }
    db::Query &Q_RetornoCustodia() override { return m_items; }

private:
    erp::ErpSession *m_session = nullptr;
    db::Query m_main;
    db::Query m_items;
    db::UpdateSql m_update;
};

// Only the reader call is timed. Building the window with its transaction and open queries,
// resetting the peak, and destroying the window (which rolls back) at the end of the block all run
// paused. The counter keeps the largest growth over the iterations, converted from kB to MB.
void runReader(benchmark::State &state, const QString &file) {
    Bench &b = bench();
    long growthKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto window = std::make_unique<ReturnWindow>(*b.session, file);
            custody_bench::resetPeakResident();
            const long before = custody_bench::peakResidentKb();
            state.ResumeTiming();
            patch::RetornoCustodiaChequeBradesco(*window);
            state.PauseTiming();
            growthKb = std::max(growthKb, custody_bench::peakResidentKb() - before);
        }
        state.ResumeTiming();
    }
    state.counters["peak_rss_growth_MB"] = double(growthKb) / 1024;
}

void Return_ById_Reader(benchmark::State &state) { runReader(state, bench().byIdFile); }
void Return_ByIdentification_Reader(benchmark::State &state) { runReader(state, bench().byIdentificationFile); }
void Return_SkippedLines_Reader(benchmark::State &state) { runReader(state, bench().skippedFile); }

// The same work on the bare C API: prepared once, bound and stepped per line.
struct CApiStatements {
    explicit CApiStatements(sqlite3 *db) : db(db) {
        prepare(item, "SELECT ID_CUSTODIA_CHEQUE_ITEM FROM \"NEXOR_FIN.CUSTODIA_CHEQUE_ITEM\" WHERE ID_CUSTODIA_CHEQUE_ITEM = ?1");
        // Looks the cheque up by barcode and takes its highest item id. With no match, MAX yields
        // NULL, which single reads as 0.
        prepare(cheque, "SELECT MAX(I.ID_CUSTODIA_CHEQUE_ITEM) FROM \"NEXOR_FIN.CUSTODIA_CHEQUE_ITEM\" I WHERE "
                        "I.SEQUENCIAL_CHEQUE_PRE = (SELECT CP.SEQUENCIAL_CHEQUE_PRE FROM \"NEXOR_FIN.CHEQUE_PRE\" CP "
                        "WHERE CP.CODIGO_BARRA = ?1)");
        prepare(count, "SELECT COUNT(1) FROM \"NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM\" WHERE ID_CUSTODIA_CHEQUE_ITEM = ?1");
        // Advances the named sequence row and returns the new number through RETURNING, in one
        // step.
        prepare(sequence, "UPDATE \"ORA$SEQUENCE\" SET LAST_NUMBER = LAST_NUMBER + INCREMENT_BY "
                          "WHERE NAME = 'NEXOR_FIN.SQ_CUSTODIA_RETORNO_ITEM' RETURNING LAST_NUMBER");
        prepare(insert, "INSERT INTO \"NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM\" VALUES (?1, ?2, ?3)");
    }
    ~CApiStatements() {
        for (sqlite3_stmt *stmt : {item, cheque, count, sequence, insert}) sqlite3_finalize(stmt);
    }
    void prepare(sqlite3_stmt *&stmt, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    // Returns the first column of the first row, or 0 when there is none. It then steps out the
    // remaining rows and resets, so the statement is ready for its next bind.
    sqlite3_int64 single(sqlite3_stmt *stmt) {
        sqlite3_int64 value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_reset(stmt);
        return value;
    }
    sqlite3 *db;
    sqlite3_stmt *item = nullptr, *cheque = nullptr, *count = nullptr, *sequence = nullptr, *insert = nullptr;
};

// Does the same work per run as the reader; preparing the statements is timed, and only the
// rollback is paused.
void runCApi(benchmark::State &state, const QString &file) {
    sqlite3 *db = bench().session->handle();
    for (auto _ : state) {
        CApiStatements s(db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // Batch row 1, which the inserted items refer to; the ROLLBACK below undoes it.
        sqlite3_exec(db, "INSERT INTO \"NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO\" VALUES (1, 1, 'file', '2026-12-15 00:00:00')",
                     nullptr, nullptr, nullptr);
        struct Row {
            sqlite3_int64 id, item;
        };
        // Rows are held and inserted only after the whole file is read, matching the one insert
        // per line at the end.
        std::vector<Row> rows;
        std::ifstream in(file.toStdString(), std::ios::binary);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            // getline splits only on '\n', so this drops the '\r' of each "\r\n"; otherwise the
            // '\r' would stay in the line and in any field that reaches its end.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string key = custody_bench::trimmed(line.substr(0, 47));
            // A blank or all-nines key marks the trailer or an empty line, skipped with no lookup.
            if (key.empty() || key.find_first_not_of('9') == std::string::npos) continue;
            const std::string idText = line.size() > 131 ? custody_bench::trimmed(line.substr(131, 13)) : std::string();
            sqlite3_int64 item = 0;
            if (!idText.empty() && std::stoll(idText) != 0) {
                sqlite3_bind_int64(s.item, 1, std::stoll(idText));
                item = s.single(s.item);
            } else {
                // Inverts returnLine: the trimmed field is 51 characters, and its slices go back
                // in barcode order. For example, id.substr(13, 10), the ten-digit cheque id,
                // returns to barcode positions 19-28.
                const std::string id = custody_bench::trimmed(line.substr(0, 53));
                const std::string barcode = id.substr(3, 3) + id.substr(6, 4) + id.substr(10, 1) + id.substr(0, 3) +
                                            id.substr(24, 6) + id.substr(50, 1) + id.substr(23, 1) + id.substr(13, 10) +
                                            id.substr(30, 1);
                sqlite3_bind_text(s.cheque, 1, barcode.c_str(), int(barcode.size()), SQLITE_TRANSIENT);
                item = s.single(s.cheque);
            }
            sqlite3_bind_int64(s.count, 1, item);
            // An item already in a return-item row marks the run as failed, but the loop goes on.
            if (s.single(s.count) != 0) state.SkipWithError("imported before");
            // The next return-item id is drawn once per line, in file order.
            rows.push_back({s.single(s.sequence), item});
        }
        for (const Row &row : rows) {
            sqlite3_bind_int64(s.insert, 1, row.id);
            sqlite3_bind_int64(s.insert, 2, 1);
            sqlite3_bind_int64(s.insert, 3, row.item);
            sqlite3_step(s.insert);
            sqlite3_reset(s.insert);
        }
        // The rollback is paused so it is not timed; it restores the sequence, the batch row and
        // the items for the next run.
        state.PauseTiming();
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
}

void Return_ById_CApi(benchmark::State &state) { runCApi(state, bench().byIdFile); }
void Return_ByIdentification_CApi(benchmark::State &state) { runCApi(state, bench().byIdentificationFile); }

// The whole loop runs in one transaction on the module connection, and the rollback undoes every
// advance of the sequence.
void Sequence_Query(benchmark::State &state) {
    Bench &b = bench();
    b.moduleConnection->startTransaction();
    const QString sequence = QStringLiteral("NEXOR_FIN.SQ_CUSTODIA_RETORNO_ITEM");
    for (auto _ : state) benchmark::DoNotOptimize(patch::GetProximoSequencial(sequence));
    b.moduleConnection->rollback();
}

// The statements are scoped so they are finalized before the ROLLBACK runs.
void Sequence_CApi(benchmark::State &state) {
    sqlite3 *db = bench().session->handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    {
        CApiStatements s(db);
        for (auto _ : state) benchmark::DoNotOptimize(s.single(s.sequence));
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// The file of skipped lines runs first, before any run has grown the heap.
BENCHMARK(Return_SkippedLines_Reader)->Unit(benchmark::kMillisecond)->Iterations(1);
// Fixing three iterations makes the library suffix each name with "/iterations:3", and main asks
// for ratios by those names.
BENCHMARK(Return_ById_Reader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Return_ById_CApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Return_ByIdentification_Reader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Return_ByIdentification_CApi)->Unit(benchmark::kMillisecond)->Iterations(3);
// The library picks the iteration count here, so these names carry no suffix.
BENCHMARK(Sequence_Query);
BENCHMARK(Sequence_CApi);

} // namespace

// Runs every benchmark through RatioReporter, then prints reader time over C API time for each
// pair, looked up by the reported names.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printHeading("reader / C API");
    reporter.printRatio("Return_ById_Reader/iterations:3", "Return_ById_CApi/iterations:3");
    reporter.printRatio("Return_ByIdentification_Reader/iterations:3", "Return_ByIdentification_CApi/iterations:3");
    reporter.printRatio("Sequence_Query", "Sequence_CApi");
    benchmark::Shutdown();
    return 0;
}
