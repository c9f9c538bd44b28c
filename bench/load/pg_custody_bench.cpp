// Cheque custody on a PostgreSQL server, the module's code on the host's session against the
// same statements on bare libpq, prepared once, on the same server:
//   Return_Reader: the return reader on a file of 10,000 cheque lines matched by the custody
//     item id, in the host's datasets, in a transaction rolled back after each run; per line
//     the item lookup, the count of earlier imports and the next return-item id, then one
//     insert per line. Return_Libpq: the module's statements, translated for the server,
//     prepared once and run in the same order for the same file; Return_Libpq_Savepoints the
//     same with each statement between a savepoint and its release in one round trip, as the
//     layer keeps a failed statement from undoing the transaction.
//   Remittance_ReadingRows: the host's cheque statement opened on a batch of 10,000 cheques
//     and the module writing the file from it; HostStatement_Query the statement alone,
//     every row read. HostStatement_Libpq: the statement translated, prepared once, executed
//     and every value read; Remittance_OneBufferedWrite: the file's bytes in one write.
// The server is the one NEXOR_BENCH_SERVER names (a postgresql:// URI of a database on a
// server of this machine) or a throw-away one. Prints each run and then the ratios.
#include "core/db/database.h"
#include "core/db/native_handles.h"
#include "core/db/postgres/postgres_catalog.h"
#include "core/db/postgres/postgres_translation.h"
#include "core/db/query.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/ui/dialogs.h"
#include "core/ui/scripted_dialogs.h"
#include "custody_bench_data.h"
#include "erp/erp_session.h"
#include "host/custody_exchange.h"
#include "host/demo_return_file.h"
#include "module/custody/remittance_file_writer.h"
#include "module/custody/return_file_reader.h"
#include "module/session/database_routines.h"
#include "ratio_reporter.h"
#include "server_setup.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <libpq-fe.h>
#include <memory>
#include <string>

namespace {

using namespace nexor;

constexpr int kCheques = 10'000;
constexpr qint64 kReturnBatch = 200000;
constexpr qint64 kRemittanceBatch = 200001;
constexpr qint64 kReturnId = 900000;

// One of the module's statements translated for the server and prepared once on a bare
// libpq session, its parameters in the order of the translation.
class Prepared {
public:
    Prepared(PGconn *conn, const QString &oracle, const db::sqlite::OracleCatalog &catalog, const char *name) : m_conn(conn), m_name(name) {
        const db::postgres::PostgresTranslation t = db::postgres::translateForPostgres(oracle, catalog);
        m_parameters = t.statements.front().parameters;
        PGresult *r = PQprepare(conn, name, t.statements.front().sql.toUtf8().constData(), 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) throw std::runtime_error(std::string(name) + ": " + PQresultErrorMessage(r));
        PQclear(r);
    }
    // Runs it with the values in the order of names; gives the result, owned by the caller.
    // With savepoints, it runs between a savepoint and its release sent with it in one round
    // trip, as the layer keeps a failed statement from aborting the transaction.
    PGresult *run(const std::vector<std::pair<QString, std::string>> &values) const {
        std::vector<const char *> texts;
        for (const QString &p : m_parameters)
            for (const auto &[name, text] : values)
                if (name.compare(p, Qt::CaseInsensitive) == 0) texts.push_back(text.c_str());
        if (s_savepoints) return runBetweenSavepoints(texts);
        PGresult *r = PQexecPrepared(m_conn, m_name, int(texts.size()), texts.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
            throw std::runtime_error(std::string(m_name) + ": " + PQresultErrorMessage(r));
        return r;
    }
    std::string single(const std::vector<std::pair<QString, std::string>> &values) const {
        PGresult *r = run(values);
        std::string value = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return value;
    }

    static inline bool s_savepoints = false;

private:
    PGresult *runBetweenSavepoints(const std::vector<const char *> &texts) const {
        PQenterPipelineMode(m_conn);
        PQsendQueryParams(m_conn, "SAVEPOINT s", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendQueryPrepared(m_conn, m_name, int(texts.size()), texts.data(), nullptr, nullptr, 0);
        PQsendQueryParams(m_conn, "RELEASE SAVEPOINT s", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(m_conn);
        PGresult *wanted = nullptr;
        for (int step = 0; step < 3; ++step) {
            while (PGresult *r = PQgetResult(m_conn)) {
                if (step == 1 && !wanted) wanted = r;
                else PQclear(r);
            }
        }
        PQclear(PQgetResult(m_conn));  // the sync
        PQexitPipelineMode(m_conn);
        if (!wanted || (PQresultStatus(wanted) != PGRES_TUPLES_OK && PQresultStatus(wanted) != PGRES_COMMAND_OK))
            throw std::runtime_error(std::string(m_name) + ": " + (wanted ? PQresultErrorMessage(wanted) : "no result"));
        return wanted;
    }

    PGconn *m_conn;
    const char *m_name;
    QStringList m_parameters;
};

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<load::BenchServer> server;
    std::unique_ptr<load::ErpDatabase> database;
    std::unique_ptr<load::AdminSession> libpq;  // the bare session of the libpq side
    std::unique_ptr<erp::ErpSession> session;
    std::unique_ptr<db::Database> moduleConnection;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<ui::ScopedDialogs> scopedDialogs;
    db::sqlite::OracleCatalog catalog;
    QString returnFile;
    qint64 account = 0;
    QByteArray remittance;  // the file the writer makes

    Bench() {
        qputenv("NEXOR_ROLE_PASSWORD", "BENCHROLEPASSWORD");
        server = std::make_unique<load::BenchServer>(qEnvironmentVariable("NEXOR_BENCH_SERVER"));
        database = std::make_unique<load::ErpDatabase>(*server, QStringLiteral("nexor_pgcustody_%1").arg(QCoreApplication::applicationPid()), true);
        libpq = std::make_unique<load::AdminSession>(database->uri());
        load::makeCustodyBatches(*libpq, kReturnBatch, 2, kCheques, 2000000, 1);
        account = libpq->number("SELECT \"SEQUENCIAL_CONTA_CORRENTE\" FROM \"NEXOR_FIN\".\"CUSTODIA_CHEQUE\" WHERE \"ID_CUSTODIA_CHEQUE\" = 1");
        catalog = db::postgres::loadPostgresCatalog([this](const QString &sql) {
            QList<QStringList> rows;
            for (const auto &row : libpq->rows(sql.toUtf8())) rows << QStringList(row.begin(), row.end());
            return rows;
        });
        session = std::make_unique<erp::ErpSession>(database->uri(), QStringLiteral("NEXOR"));
        moduleConnection = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        moduleConnection->attach(session->nativeHandle());
        scopedDialogs = std::make_unique<ui::ScopedDialogs>(dialogs);
        returnFile = dir.filePath(QStringLiteral("retorno.txt"));
        host::writeDemoReturnFile(*session, kReturnBatch, returnFile);
    }
    ~Bench() {
        scopedDialogs.reset();
        moduleConnection.reset();
        session.reset();
        libpq.reset();
        database.reset();
        server.reset();
    }
};

std::unique_ptr<Bench> g_bench;
Bench &bench() { return *g_bench; }

void Return_Reader(benchmark::State &state) {
    Bench &b = bench();
    for (auto _ : state) {
        state.PauseTiming();
        {
            db::Database &db = b.session->database();
            db.startTransaction();
            const auto insert = b.session->query(QStringLiteral(
                "INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO (ID_CUSTODIA_CHEQUE_RETORNO, SEQUENCIAL_CONTA_CORRENTE, NOME_ARQUIVO)\n"
                "VALUES (:ID, :CONTA, :ARQUIVO)"));
            insert->paramByName(QStringLiteral("ID")).setAsInteger(kReturnId);
            insert->paramByName(QStringLiteral("CONTA")).setAsInteger(b.account);
            insert->paramByName(QStringLiteral("ARQUIVO")).setAsString(b.returnFile);
            insert->execSql();
            host::CustodyReturnDatasets window(*b.session);
            for (db::Query *q : {&window.MainTable(), &window.Q_RetornoCustodia()}) {
                q->paramByName(QStringLiteral("ID_CUSTODIA_CHEQUE_RETORNO")).setAsInteger(kReturnId);
                q->open();
            }
            state.ResumeTiming();
            patch::RetornoCustodiaChequeBradesco(window);
            state.PauseTiming();
            if (window.Q_RetornoCustodia().recordCount() != kCheques) state.SkipWithError("the reader did not import every line");
            window.Q_RetornoCustodia().cancelUpdates();
            window.Q_RetornoCustodia().close();
            window.MainTable().close();
            db.rollback();
        }
        state.ResumeTiming();
    }
}

void returnOnLibpq(benchmark::State &state, bool savepoints) {
    Prepared::s_savepoints = savepoints;
    Bench &b = bench();
    PGconn *conn = b.libpq->conn();
    const Prepared item(conn, patch::ItemCustodiaPorIdSql().join(u'\n'), b.catalog, "bench_item");
    const Prepared count(conn, patch::ImportacoesAnterioresSql().join(u'\n'), b.catalog, "bench_count");
    const Prepared next(conn, patch::GetProximoSequencialSql(patch::SequenciaRetornoItem()).join(u'\n'), b.catalog, "bench_next");
    const Prepared insert(conn, host::custodyReturnItemInsertStatement(), b.catalog, "bench_insert");
    const std::string returnId = std::to_string(kReturnId);
    for (auto _ : state) {
        state.PauseTiming();
        b.libpq->exec("BEGIN");
        b.libpq->exec("INSERT INTO \"NEXOR_FIN\".\"CUSTODIA_CHEQUE_RETORNO\" (\"ID_CUSTODIA_CHEQUE_RETORNO\", \"SEQUENCIAL_CONTA_CORRENTE\", "
                      "\"NOME_ARQUIVO\") VALUES (" + QByteArray::number(kReturnId) + ", " + QByteArray::number(b.account) + ", 'arquivo')");
        state.ResumeTiming();
        struct Row {
            std::string id, item;
        };
        std::vector<Row> rows;
        std::ifstream in(b.returnFile.toStdString(), std::ios::binary);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string key = custody_bench::trimmed(line.substr(0, 47));
            if (key.empty() || key.find_first_not_of('9') == std::string::npos) continue;
            const std::string id = custody_bench::trimmed(line.substr(131, 13));
            const std::string found = item.single({{QStringLiteral("ID"), id}});
            if (count.single({{QStringLiteral("ID"), found}}) != "0") state.SkipWithError("imported before");
            rows.push_back({next.single({}), found});
        }
        for (const Row &row : rows)
            PQclear(insert.run({{QStringLiteral("ID_CUSTODIA_RETORNO_ITEM"), row.id},
                                {QStringLiteral("ID_CUSTODIA_CHEQUE_RETORNO"), returnId},
                                {QStringLiteral("ID_CUSTODIA_CHEQUE_ITEM"), row.item}}));
        state.PauseTiming();
        if (rows.size() != std::size_t(kCheques)) state.SkipWithError("not every line was read");
        b.libpq->exec("ROLLBACK");
        state.ResumeTiming();
    }
    for (const char *name : {"bench_item", "bench_count", "bench_next", "bench_insert"})
        b.libpq->exec(QByteArray("DEALLOCATE ") + name);
    Prepared::s_savepoints = false;
}

void Return_Libpq(benchmark::State &state) { returnOnLibpq(state, false); }
// Each statement between a savepoint and its release, as the layer runs it in a transaction.
void Return_Libpq_Savepoints(benchmark::State &state) { returnOnLibpq(state, true); }

void fillCheques(patch::CustodyRemittanceWindow &window) {
    db::Query &cheques = window.Q_RemessaChequesCustodia();
    cheques.close();
    cheques.paramByName(QStringLiteral("ID_CUSTODIA_CHEQUE")).setAsInteger(kRemittanceBatch);
    cheques.open();
}

void Remittance_ReadingRows(benchmark::State &state) {
    Bench &b = bench();
    host::CustodyRemittanceDatasets window(*b.session);
    window.openOnBatch(kRemittanceBatch);
    window.setOutputPath(b.dir.filePath(QStringLiteral("CUSTODIA.REM")));
    for (auto _ : state) {
        fillCheques(window);
        patch::RemessaCustodiaChequeBradesco(window);
    }
    QFile file(window.outputPath());
    if (file.open(QIODevice::ReadOnly)) b.remittance = file.readAll();
}

void HostStatement_Query(benchmark::State &state) {
    Bench &b = bench();
    host::CustodyRemittanceDatasets window(*b.session);
    for (auto _ : state) {
        fillCheques(window);
        benchmark::DoNotOptimize(window.Q_RemessaChequesCustodia().recordCount());
    }
}

void HostStatement_Libpq(benchmark::State &state) {
    Bench &b = bench();
    const Prepared statement(b.libpq->conn(), host::custodyRemittanceStatement(), b.catalog, "bench_remittance");
    const std::string batch = std::to_string(kRemittanceBatch);
    for (auto _ : state) {
        PGresult *r = statement.run({{QStringLiteral("ID_CUSTODIA_CHEQUE"), batch}});
        const int columns = PQnfields(r);
        for (int row = 0, rows = PQntuples(r); row < rows; ++row)
            for (int c = 0; c < columns; ++c) {
                const unsigned int type = PQftype(r, c);
                if (type == 25 || type == 1043 || type == 1042) benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c)));
                else benchmark::DoNotOptimize(std::strtod(PQgetvalue(r, row, c), nullptr));
            }
        if (PQntuples(r) != kCheques) state.SkipWithError("not every cheque was read");
        PQclear(r);
    }
    b.libpq->exec("DEALLOCATE bench_remittance");
}

void Remittance_OneBufferedWrite(benchmark::State &state) {
    Bench &b = bench();
    const QByteArray path = b.dir.filePath(QStringLiteral("BUFFERED.REM")).toLocal8Bit();
    for (auto _ : state) {
        std::FILE *file = std::fopen(path.constData(), "wb");
        std::fwrite(b.remittance.constData(), 1, std::size_t(b.remittance.size()), file);
        std::fclose(file);
    }
}

BENCHMARK(Return_Reader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Return_Libpq)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Return_Libpq_Savepoints)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Remittance_ReadingRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(HostStatement_Query)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(HostStatement_Libpq)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Remittance_OneBufferedWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        g_bench = std::make_unique<Bench>();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pg_custody_bench: %s\n", e.what());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printHeading("the module on the server / the same statements on bare libpq, prepared once");
    reporter.printRatio("Return_Reader/iterations:3", "Return_Libpq/iterations:3");
    reporter.printRatio("Return_Reader/iterations:3", "Return_Libpq_Savepoints/iterations:3");
    reporter.printRatio("Return_Libpq_Savepoints/iterations:3", "Return_Libpq/iterations:3");
    reporter.printRatio("Remittance_ReadingRows/iterations:5",
                        std::vector<std::string>{"HostStatement_Libpq/iterations:5", "Remittance_OneBufferedWrite"});
    reporter.printRatio("HostStatement_Query/iterations:5", "HostStatement_Libpq/iterations:5");
    g_bench.reset();
    benchmark::Shutdown();
    return 0;
}
