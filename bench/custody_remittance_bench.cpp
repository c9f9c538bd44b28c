// The remittance writer on a batch of 100,000 cheques against writing the same bytes with
// one buffered write. The host's cheque dataset is open and has read its rows before the
// writer runs, as it has when the user presses the button; a second run of the writer
// includes reading the rows from the engine, for reference.
// The writer saves the file the safe way (a temporary file beside the target, synced to disk and
// renamed into place), so the same bytes are also written once that way for comparison.
// The host's cheque statement on its own: opened through Query and every row read, against
// the engine stepping the statement as translated, and as written by hand for SQLite, on the
// C API, each prepared once. The remittance reading its rows is also set against that
// hand-written statement plus one buffered write of the same bytes.
// Prints each run, wall-clock and CPU time, and then the ratios: the main one is the writer
// against one buffered write of its bytes, both with the rows already in memory; the CPU ratio
// shows the work the writer adds without the time the disk takes to sync its file.
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/translator.h"
#include "core/ui/dialogs.h"
#include "core/ui/scripted_dialogs.h"
#include "custody_bench_data.h"
#include "erp/erp_session.h"
#include "module/custody/remittance_file_writer.h"
#include "module/api/nexor_patch.h"
#include "ratio_reporter.h"
#include "support/module_statements.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

using namespace nexor;

constexpr int kCheques = 100'000;

// The host's remittance window on custody batch 1.
class RemittanceWindow final : public patch::CustodyRemittanceWindow {
public:
    RemittanceWindow(erp::ErpSession &session, const QString &outputPath) : m_outputPath(outputPath) {
        m_batch.setDatabaseName(session.database().databaseName());
        m_batch.setSqlText(QStringLiteral("SELECT ID_CUSTODIA_CHEQUE, DATA_ENVIO FROM NEXOR_FIN.CUSTODIA_CHEQUE WHERE ID_CUSTODIA_CHEQUE = 1"));
        m_cheques.setDatabaseName(session.database().databaseName());
        m_cheques.setSqlText(testing::custodyRemittanceStatement());
        m_cheques.paramByName(QStringLiteral("ID_CUSTODIA_CHEQUE")).setAsInteger(1);
    }
    void open(bool readAllRows) {
        m_batch.open();
        m_cheques.open();
        if (readAllRows) m_cheques.recordCount();
    }
    db::Query &Q_MainTable() override { return m_batch; }
    db::Query &Q_RemessaChequesCustodia() override { return m_cheques; }
    QString outputPath() const override { return m_outputPath; }

private:
    QString m_outputPath;
    db::Query m_batch;
    db::Query m_cheques;
};

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<erp::ErpSession> session;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<ui::ScopedDialogs> scopedDialogs;
    std::unique_ptr<RemittanceWindow> window;
    QByteArray expected;  // the file's bytes, as the writer made them

    Bench() {
        const QString path = dir.filePath("custody.db");
        custody_bench::createCustodyDatabase(path, kCheques, kCheques);
        session = std::make_unique<erp::ErpSession>(path, QStringLiteral("NEXOR"));
        scopedDialogs = std::make_unique<ui::ScopedDialogs>(dialogs);
        window = std::make_unique<RemittanceWindow>(*session, dir.filePath("CUSTODIA.REM"));
        window->open(true);
        patch::RemessaCustodiaChequeBradesco(*window);
        QFile file(window->outputPath());
        if (file.open(QIODevice::ReadOnly)) expected = file.readAll();
    }
};

Bench &bench() {
    static Bench b;
    return b;
}

void Remittance_Writer(benchmark::State &state) {
    Bench &b = bench();
    for (auto _ : state) patch::RemessaCustodiaChequeBradesco(*b.window);
    state.SetBytesProcessed(state.iterations() * b.expected.size());
}

void Remittance_Writer_ReadingRows(benchmark::State &state) {
    Bench &b = bench();
    for (auto _ : state) {
        RemittanceWindow window(*b.session, b.dir.filePath("LEITURA.REM"));
        window.open(false);
        patch::RemessaCustodiaChequeBradesco(window);
    }
}

void Remittance_OneBufferedWrite(benchmark::State &state) {
    Bench &b = bench();
    const QByteArray path = b.dir.filePath("BUFFERED.REM").toLocal8Bit();
    for (auto _ : state) {
        std::FILE *file = std::fopen(path.constData(), "wb");
        std::fwrite(b.expected.constData(), 1, std::size_t(b.expected.size()), file);
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * b.expected.size());
}

void Remittance_OneBufferedWrite_SavedSafely(benchmark::State &state) {
    Bench &b = bench();
    for (auto _ : state) {
        QSaveFile file(b.dir.filePath("SAVED.REM"));
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        file.write(b.expected);
        file.commit();
    }
    state.SetBytesProcessed(state.iterations() * b.expected.size());
}

void HostStatement_Query(benchmark::State &state) {
    Bench &b = bench();
    for (auto _ : state) {
        db::Query q;
        q.setDatabaseName(b.session->database().databaseName());
        q.setSqlText(testing::custodyRemittanceStatement());
        q.paramByName(QStringLiteral("ID_CUSTODIA_CHEQUE")).setAsInteger(1);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

// Steps the statement to its end, reading every column of every row as text or number; the
// lines are numbered too when asked, as a reader of the hand-written statement must.
void readRows(sqlite3_stmt *stmt, bool numberLines) {
    const int columns = sqlite3_column_count(stmt);
    long long line = 1;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (numberLines) benchmark::DoNotOptimize(++line);
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                benchmark::DoNotOptimize(std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
            else
                benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
        }
    }
}

void HostStatement_CApi(benchmark::State &state) {
    Bench &b = bench();
    sqlite3 *handle = b.session->handle();
    const db::sqlite::Translation translation =
        db::sqlite::translateOracle(testing::custodyRemittanceStatement(), db::sqlite::OracleCatalog::load(handle));
    const QByteArray sql = translation.statements.front().sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v3(handle, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int(stmt, 1, 1);
        readRows(stmt, false);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

// The host's statement as one would write it for SQLite by hand: the amounts formatted by
// printf, the lines numbered by the loop that reads them.
constexpr char kHandWrittenStatement[] =
    "SELECT CC.CODIGO_EMPRESA_CUSTODIA, AG.CODIGO_AGENCIA, CC.NUMERO_CONTA, CC.DIGITO, CC.CODIGO_FILIAL_CUSTODIA, "
    "CP.CODIGO_BARRA, printf('%013d', CAST(round(CP.VALOR * 100) AS INTEGER)) AS VALOR_CHEQUE, CP.DATA, CP.VENCIMENTO, "
    "CP.CODIGO_CLIENTE_EMITENTE, EM.CGC, EM.TIPO_PESSOA, CH.ID_CUSTODIA_CHEQUE, CI.ID_CUSTODIA_CHEQUE_ITEM, "
    "LOTE.QTDE + 2 AS TOTAL_LINHAS, LOTE.QTDE AS QTDE_REGISTROS, "
    "printf('%013d', CAST(round(LOTE.VALOR * 100) AS INTEGER)) AS VALOR_TOTAL "
    "FROM \"NEXOR_FIN.AGENCIA\" AG, \"NEXOR_FIN.CONTA_CORRENTE\" CC, \"NEXOR_FIN.CHEQUE_PRE\" CP "
    "LEFT JOIN \"NEXOR_FIN.CLIENTE\" EM ON EM.CODIGO_CLIENTE = CP.CODIGO_CLIENTE_EMITENTE, "
    "\"NEXOR_FIN.CUSTODIA_CHEQUE_ITEM\" CI, \"NEXOR_FIN.CUSTODIA_CHEQUE\" CH, "
    "(SELECT COUNT(1) AS QTDE, SUM(CP2.VALOR) AS VALOR FROM \"NEXOR_FIN.AGENCIA\" AG2, \"NEXOR_FIN.CONTA_CORRENTE\" CC2, "
    "\"NEXOR_FIN.CHEQUE_PRE\" CP2, \"NEXOR_FIN.CUSTODIA_CHEQUE_ITEM\" CI2, \"NEXOR_FIN.CUSTODIA_CHEQUE\" CH2 "
    "WHERE CC2.SEQUENCIAL_AGENCIA = AG2.SEQUENCIAL_AGENCIA AND CH2.SEQUENCIAL_CONTA_CORRENTE = CC2.SEQUENCIAL_CONTA_CORRENTE "
    "AND CI2.SEQUENCIAL_CHEQUE_PRE = CP2.SEQUENCIAL_CHEQUE_PRE AND CH2.ID_CUSTODIA_CHEQUE = CI2.ID_CUSTODIA_CHEQUE "
    "AND CH2.ID_CUSTODIA_CHEQUE = ?1) LOTE "
    "WHERE CC.SEQUENCIAL_AGENCIA = AG.SEQUENCIAL_AGENCIA AND CH.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE "
    "AND CI.SEQUENCIAL_CHEQUE_PRE = CP.SEQUENCIAL_CHEQUE_PRE AND CH.ID_CUSTODIA_CHEQUE = CI.ID_CUSTODIA_CHEQUE "
    "AND CH.ID_CUSTODIA_CHEQUE = ?1";

void HostStatementByHand_CApi(benchmark::State &state) {
    Bench &b = bench();
    sqlite3 *handle = b.session->handle();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v3(handle, kHandWrittenStatement, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int(stmt, 1, 1);
        readRows(stmt, true);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

BENCHMARK(Remittance_Writer)->Unit(benchmark::kMillisecond);
BENCHMARK(Remittance_OneBufferedWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(Remittance_OneBufferedWrite_SavedSafely)->Unit(benchmark::kMillisecond);
BENCHMARK(Remittance_Writer_ReadingRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HostStatement_Query)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HostStatement_CApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HostStatementByHand_CApi)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string bytes = std::to_string(bench().expected.size());
    reporter.printHeading("main figure: the writer, its rows already read, / one buffered write of the same " + bytes +
                          " bytes; the CPU time leaves out the writer's wait for the disk to sync");
    reporter.printRatio("Remittance_Writer", "Remittance_OneBufferedWrite");
    reporter.printHeading("for reference: the writer / the same bytes saved safely (synced and renamed), and the writer "
                          "reading its rows too / one buffered write");
    reporter.printRatio("Remittance_Writer", "Remittance_OneBufferedWrite_SavedSafely");
    reporter.printRatio("Remittance_Writer_ReadingRows/iterations:3", "Remittance_OneBufferedWrite");
    reporter.printRatio("Remittance_Writer_ReadingRows/iterations:3",
                        std::vector<std::string>{"HostStatementByHand_CApi/iterations:3", "Remittance_OneBufferedWrite"});
    reporter.printHeading("the host's cheque statement, every row read: Query / C API with the statement prepared once, "
                          "as translated and as written by hand");
    reporter.printRatio("HostStatement_Query/iterations:3", "HostStatement_CApi/iterations:3");
    reporter.printRatio("HostStatement_Query/iterations:3", "HostStatementByHand_CApi/iterations:3");
    benchmark::Shutdown();
    return 0;
}
