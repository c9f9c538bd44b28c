/*
 * Sets up the PostgreSQL side of the server benchmarks. AdminSession wraps one libpq connection
 * and turns each failed connect or statement into std::runtime_error. BenchServer keeps a given
 * URI or starts a throw-away server in a per-process folder, stopping it when destroyed.
 * ErpDatabase drops and recreates a named database on that server, builds the ERP in it, and drops
 * it again when destroyed, so its BenchServer must be made first and outlive it.
 * makeCustodyBatches fills cheques, batches and items through an AdminSession.
 */
#include "server_setup.h"

#include "erp/erp_database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QUrl>
#include <libpq-fe.h>
#include <stdexcept>
#include <string>

namespace nexor::load {

AdminSession::AdminSession(const QString &uri) : m_conn(PQconnectdb(uri.toUtf8().constData())) {
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(m_conn);
        // The error text belongs to the connection, so it is copied before PQfinish frees both.
        PQfinish(m_conn);
        throw std::runtime_error("cannot connect: " + message);
    }
    // Notices, such as the one DROP DATABASE IF EXISTS gives for a missing database, are dropped
    // instead of printed.
    PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
}

AdminSession::~AdminSession() { PQfinish(m_conn); }

std::vector<std::vector<QString>> AdminSession::rows(const QByteArray &sql) {
    PGresult *r = PQexec(m_conn, sql.constData());
    // COMMAND_OK is accepted too, so exec() runs DDL and INSERTs through here and gets no rows
    // back.
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(sql.left(200).toStdString() + ": " + message);
    }
    std::vector<std::vector<QString>> result;
    for (int row = 0; row < PQntuples(r); ++row) {
        std::vector<QString> values;
        for (int c = 0; c < PQnfields(r); ++c) values.push_back(QString::fromUtf8(PQgetvalue(r, row, c)));
        result.push_back(std::move(values));
    }
    PQclear(r);
    return result;
}

BenchServer::BenchServer(const QString &given) : m_uri(given) {
    // A given URI is used as it is; m_dir stays empty, so the destructor stops nothing.
    if (!m_uri.isEmpty()) return;
    m_dir = QStringLiteral("/tmp/nexor-pgload-%1").arg(QCoreApplication::applicationPid());
    if (QProcess::execute(QStringLiteral(NEXOR_TEST_SERVER_SCRIPT), {QStringLiteral("start"), m_dir}) != 0)
        throw std::runtime_error("the throw-away server did not start");
    m_uri = QStringLiteral("postgresql:///postgres?host=%1&user=postgres").arg(m_dir);
}

BenchServer::~BenchServer() {
    if (!m_dir.isEmpty()) QProcess::execute(QStringLiteral(NEXOR_TEST_SERVER_SCRIPT), {QStringLiteral("stop"), m_dir});
}

ErpDatabase::ErpDatabase(const BenchServer &server, const QString &name, bool demo) : m_serverUri(server.uri()), m_name(name) {
    QUrl url(m_serverUri);
    url.setPath(QLatin1Char('/') + m_name);
    m_uri = url.toString(QUrl::FullyEncoded);
    AdminSession maintenance(m_serverUri);
    // Dropping first clears a database of the same name left behind; FORCE ends other sessions on
    // it.
    maintenance.exec("DROP DATABASE IF EXISTS " + m_name.toUtf8() + " WITH (FORCE)");
    maintenance.exec("CREATE DATABASE " + m_name.toUtf8() + " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
    try {
        erp::createErpDatabase(m_uri, demo ? erp::DemoData::With : erp::DemoData::Without);
    } catch (...) {
        // A half-built database is dropped before the error goes on.
        maintenance.exec("DROP DATABASE IF EXISTS " + m_name.toUtf8() + " WITH (FORCE)");
        throw;
    }
}

ErpDatabase::~ErpDatabase() {
    try {
        // Errors are swallowed because a destructor must not throw.
        AdminSession(m_serverUri).exec("DROP DATABASE IF EXISTS " + m_name.toUtf8() + " WITH (FORCE)");
    } catch (const std::exception &) {
        // A throw-away server goes with its folder; a given one keeps the database.
    }
}

void makeCustodyBatches(AdminSession &admin, qint64 firstBatch, int batches, int chequesPerBatch, qint64 firstItem,
                        qint64 accountOfBatch) {
    // The product is taken in qint64 so a large batches × chequesPerBatch does not overflow int.
    const QByteArray count = QByteArray::number(qint64(batches) * chequesPerBatch);
    const QByteArray first = QByteArray::number(firstBatch);
    const QByteArray base = QByteArray::number(firstItem);
    const QByteArray perBatch = QByteArray::number(chequesPerBatch);
    admin.exec("BEGIN");
    // The CMC-7 line of custody_bench::chequeBarcode(n): bank 237, agency 1234.
    admin.exec("INSERT INTO \"NEXOR_FIN\".\"CHEQUE_PRE\" (\"SEQUENCIAL_CHEQUE_PRE\", \"CODIGO_EMPRESA\", \"CODIGO_BARRA\", \"VALOR\", "
               "\"DATA\", \"VENCIMENTO\", \"CODIGO_CLIENTE_EMITENTE\") "
               "SELECT " + base + " + n, l.\"CODIGO_EMPRESA\", '2371234' || '5' || '018' || lpad((n % 1000000)::text, 6, '0') || "
               "'53' || lpad(n::text, 10, '0') || '7', 100 + (n % 9000) * 1.25, timestamp '2026-12-01', timestamp '2027-01-15', "
               "NULL FROM generate_series(1, " + count + ") n, "
               "(SELECT * FROM \"NEXOR_FIN\".\"CUSTODIA_CHEQUE\" WHERE \"ID_CUSTODIA_CHEQUE\" = " + QByteArray::number(accountOfBatch) + ") l");
    admin.exec("INSERT INTO \"NEXOR_FIN\".\"CUSTODIA_CHEQUE\" (\"ID_CUSTODIA_CHEQUE\", \"SEQUENCIAL_CONTA_CORRENTE\", \"CODIGO_EMPRESA\", "
               "\"DATA_ENVIO\") SELECT " + first + " + b, l.\"SEQUENCIAL_CONTA_CORRENTE\", l.\"CODIGO_EMPRESA\", l.\"DATA_ENVIO\" "
               "FROM generate_series(0, " + QByteArray::number(batches - 1) + ") b, "
               "(SELECT * FROM \"NEXOR_FIN\".\"CUSTODIA_CHEQUE\" WHERE \"ID_CUSTODIA_CHEQUE\" = " + QByteArray::number(accountOfBatch) + ") l");
    // Item n joins batch firstBatch + (n - 1) / chequesPerBatch: with 100 per batch, items 1..100
    // go to firstBatch and item 101 to firstBatch + 1.
    admin.exec("INSERT INTO \"NEXOR_FIN\".\"CUSTODIA_CHEQUE_ITEM\" (\"ID_CUSTODIA_CHEQUE_ITEM\", \"ID_CUSTODIA_CHEQUE\", "
               "\"SEQUENCIAL_CHEQUE_PRE\") SELECT " + base + " + n, " + first + " + (n - 1) / " + perBatch + ", " + base +
               " + n FROM generate_series(1, " + count + ") n");
    admin.exec("COMMIT");
    // VACUUM cannot run inside a transaction, so it comes after COMMIT.
    admin.exec("VACUUM ANALYZE");
}

} // namespace nexor::load
