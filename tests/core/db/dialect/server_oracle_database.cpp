#include "server_oracle_database.h"

#include "core/db/database.h"
#include "core/db/database_error.h"
#include "core/db/date_time.h"
#include "core/db/native_handles.h"
#include "core/db/query.h"
#include "core/db/postgres/oracle_support.h"
#include "core/db/postgres/postgres_catalog.h"
#include "core/db/postgres/postgres_translation.h"

#include <QDateTime>
#include <libpq-fe.h>
#include <memory>

namespace nexor::db::postgres::testing {

namespace {

struct ResultDeleter {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The ERP's code for the server's errors that the tests read.
QString oracleMessage(const PGresult *result) {
    const QString message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    if (message.startsWith(QStringLiteral("ORA-"))) return message;
    const QByteArray state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    static const QHash<QByteArray, const char *> codes{
        {"23505", "ORA-00001"}, {"23502", "ORA-01400"}, {"23514", "ORA-02290"}, {"23503", "ORA-02291"},
        {"42501", "ORA-01031"}, {"22012", "ORA-01476"}, {"21000", "ORA-01427"}, {"22P02", "ORA-01722"},
        {"22001", "ORA-12899"}, {"22003", "ORA-01438"}, {"42P01", "ORA-00942"}, {"55000", "ORA-08002"},
        {"55P03", "ORA-00054"},
        {"42703", "ORA-00904"},
    };
    const char *code = codes.value(state, nullptr);
    if (state == "23503" && message.startsWith(QStringLiteral("update or delete"))) code = "ORA-02292";
    return (code ? QString::fromLatin1(code) : QStringLiteral("PG-") + QString::fromLatin1(state)) + QStringLiteral(": ") + message;
}

QVariant parameterValue(const QVariantMap &parameters, const QString &name) {
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

} // namespace

ServerOracleDatabase::ServerOracleDatabase()
    : m_own(std::make_unique<ServerTestDatabase>()), m_server(m_own.get()), m_conn(m_server->connect()) {
    installOracleSupport(m_conn);
    attachLayer();
}

void ServerOracleDatabase::attachLayer() {
    static int sessions = 0;
    registerNativeHandle(m_conn, Engine::Server);
    m_database = std::make_unique<Database>(QStringLiteral("Servidor %1").arg(++sessions));
    m_database->attach(m_conn);
}

ServerOracleDatabase::ServerOracleDatabase(ServerOracleDatabase &database, const QString &role) : m_server(database.m_server) {
    m_conn = PQconnectdb(m_server->uri(role).toUtf8().constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(m_conn));
        PQfinish(m_conn);
        throw DatabaseError(QStringLiteral("cannot log in as %1: %2").arg(role, message));
    }
    attachLayer();
}

ServerOracleDatabase::~ServerOracleDatabase() {
    m_database.reset();
    unregisterNativeHandle(m_conn);
    PQfinish(m_conn);
}

void ServerOracleDatabase::execNative(const QString &sql) {
    const Result result(PQexec(m_conn, sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw DatabaseError(oracleMessage(result.get()));
}

const sqlite::OracleCatalog &ServerOracleDatabase::catalog() {
    if (!m_catalog)
        m_catalog = loadPostgresCatalog([this](const QString &sql) {
            const Result result(PQexec(m_conn, sql.toUtf8().constData()));
            if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) throw DatabaseError(oracleMessage(result.get()));
            QList<QStringList> rows;
            for (int r = 0; r < PQntuples(result.get()); ++r) {
                QStringList row;
                for (int c = 0; c < PQnfields(result.get()); ++c)
                    row << (PQgetisnull(result.get(), r, c) ? QString() : QString::fromUtf8(PQgetvalue(result.get(), r, c)));
                rows << row;
            }
            return rows;
        });
    return *m_catalog;
}

QueryResult ServerOracleDatabase::run(const QString &oracleSql, const QVariantMap &parameters) {
    Query q;
    q.setDatabaseName(m_database->databaseName());
    q.setSqlText(oracleSql);
    for (Param &param : q.params()) {
        const QVariant value = parameterValue(parameters, param.name());
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong: param.setValue(value, FieldType::Integer); break;
        case QMetaType::Double: param.setValue(value, FieldType::Float); break;
        default: param.setValue(value, FieldType::Text); break;
        }
    }
    q.run();
    QueryResult out;
    if (!q.isActive()) return out;
    for (int c = 0; c < q.fieldCount(); ++c) {
        out.columns << q.field(c).fieldName();
        out.types.push_back(q.field(c).dataType());
    }
    for (q.first(); !q.eof(); q.next()) {
        QVariantList row;
        for (int c = 0; c < q.fieldCount(); ++c) {
            const Field &field = q.field(c);
            QVariant value = field.value();
            if (field.isNull()) value = QVariant();
            else if (field.dataType() == FieldType::DateTime) value = dayCountToIso(value.toDouble()).left(19).replace(u'T', u' ');
            else if (field.dataType() == FieldType::Float && value.toDouble() == qint64(value.toDouble())) value = qint64(value.toDouble());
            row << value;
        }
        out.rows << row;
    }
    q.close();
    return out;
}

void ServerOracleDatabase::runAll(const QStringList &oracleStatements) {
    for (const QString &sql : oracleStatements) run(sql);
}

QVariant ServerOracleDatabase::value(const QString &oracleSql, const QVariantMap &parameters) {
    const QueryResult result = run(oracleSql, parameters);
    return result.rows.isEmpty() ? QVariant() : result.rows.front().value(0);
}

QString ServerOracleDatabase::errorOf(const QString &oracleSql, const QVariantMap &parameters) {
    try {
        run(oracleSql, parameters);
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return QString();
}

QString ServerOracleDatabase::prepareError(const QString &oracleSql) {
    m_catalog.reset();  // what the layer's statements made since
    try {
        int n = 0;
        for (const PostgresStatement &statement : translateForPostgres(oracleSql, catalog()).statements) {
            const QByteArray name = "nexor_check_" + QByteArray::number(++n);
            const Result prepared(PQprepare(m_conn, name.constData(), statement.sql.toUtf8().constData(), 0, nullptr));
            if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
                return oracleMessage(prepared.get()) + QStringLiteral("\n[") + statement.sql + u']';
            execNative(QStringLiteral("DEALLOCATE ") + QString::fromLatin1(name));
        }
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return QString();
}

} // namespace nexor::db::postgres::testing
