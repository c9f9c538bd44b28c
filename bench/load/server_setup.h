#pragma once
// What the server benchmarks and the load run set up on a PostgreSQL server: a throw-away
// server (unless one is given), a database of their own on it holding an ERP, custody batches
// made on the server, and a superuser's session outside the layer for that and for checks.

#include <QByteArray>
#include <QString>
#include <vector>

struct pg_conn;

namespace nexor::load {

// A superuser's session outside the database layer; every failure throws std::runtime_error.
class AdminSession {
public:
    explicit AdminSession(const QString &uri);
    ~AdminSession();
    AdminSession(const AdminSession &) = delete;
    AdminSession &operator=(const AdminSession &) = delete;

    std::vector<std::vector<QString>> rows(const QByteArray &sql);
    void exec(const QByteArray &sql) { rows(sql); }
    qint64 number(const QByteArray &sql) { return rows(sql).at(0).at(0).toLongLong(); }
    pg_conn *conn() const { return m_conn; }

private:
    pg_conn *m_conn;
};

// The server given (a postgresql:// URI of a database on it), or else a throw-away one of
// tests/support/test_server.sh, started here and stopped when this goes.
class BenchServer {
public:
    explicit BenchServer(const QString &given);
    ~BenchServer();
    BenchServer(const BenchServer &) = delete;
    BenchServer &operator=(const BenchServer &) = delete;
    const QString &uri() const { return m_uri; }

private:
    QString m_uri;
    QString m_dir;
};

// A database of the program's own on the server, with the ERP made by init-db (demo data when
// asked), dropped when this goes.
class ErpDatabase {
public:
    ErpDatabase(const BenchServer &server, const QString &name, bool demo);
    ~ErpDatabase();
    ErpDatabase(const ErpDatabase &) = delete;
    ErpDatabase &operator=(const ErpDatabase &) = delete;
    const QString &uri() const { return m_uri; }

private:
    QString m_serverUri;
    QString m_name;
    QString m_uri;
};

// Custody batches firstBatch .. firstBatch + batches - 1 of chequesPerBatch new cheques each,
// on the account and company of batch accountOfBatch; cheque and item n (from firstItem + 1)
// have the CMC-7 line of the benches' cheque n.
void makeCustodyBatches(AdminSession &admin, qint64 firstBatch, int batches, int chequesPerBatch, qint64 firstItem,
                        qint64 accountOfBatch);

} // namespace nexor::load
