/*
 * Runs Oracle SQL on a PostgreSQL test server. Each text is translated with translateForPostgres
 * against a catalog read from the server. The resulting statements are sent over libpq with their
 * parameters as untyped text. A translation with several statements runs inside BEGIN/COMMIT and
 * is rolled back at its first failure. Server errors are turned into ORA- codes by oracleMessage,
 * values are converted by readValue, and column types come from the translation or else from the
 * server's type oid. The catalog is loaded on first use and dropped after a translation that
 * changes it, so the next call reloads it.
 */
#include "server_oracle_database.h"

#include "core/db/database_error.h"
#include "core/db/postgres/oracle_support.h"
#include "core/db/postgres/postgres_catalog.h"
#include "core/db/postgres/postgres_translation.h"

#include <QDateTime>
#include <libpq-fe.h>
#include <memory>

namespace nexor::db::postgres::testing {

namespace {

// Frees a PGresult on every path out of a scope, including throws.
struct ResultDeleter {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The ERP's code for the server's errors that the tests read.
QString oracleMessage(const PGresult *result) {
    const QString message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    // A message raised already starting with "ORA-" is passed through unchanged.
    if (message.startsWith(QStringLiteral("ORA-"))) return message;
    const QByteArray state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    // Maps SQLSTATE to an ORA code, for example 23505 to ORA-00001. A state not in the table comes
    // out as "PG-" followed by the state, then ": " and the message.
    static const QHash<QByteArray, const char *> codes{
        {"23505", "ORA-00001"}, {"23502", "ORA-01400"}, {"23514", "ORA-02290"}, {"23503", "ORA-02291"},
        {"42501", "ORA-01031"}, {"22012", "ORA-01476"}, {"21000", "ORA-01427"}, {"22P02", "ORA-01722"},
        {"22001", "ORA-12899"}, {"22003", "ORA-01438"}, {"42P01", "ORA-00942"}, {"55000", "ORA-08002"},
        {"55P03", "ORA-00054"},
        {"42703", "ORA-00904"},
    };
    const char *code = codes.value(state, nullptr);
    // 23503 covers both ends of a foreign key. A message starting with "update or delete" is
    // mapped to ORA-02292 instead of ORA-02291.
    if (state == "23503" && message.startsWith(QStringLiteral("update or delete"))) code = "ORA-02292";
    return (code ? QString::fromLatin1(code) : QStringLiteral("PG-") + QString::fromLatin1(state)) + QStringLiteral(": ") + message;
}

// The lookup is a case-insensitive linear search. A missing name gives a null QVariant, which run
// then sends as NULL.
QVariant parameterValue(const QVariantMap &parameters, const QString &name) {
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

// A value read from the server, as the embedded engine's tests read theirs: whole numbers as
// integers, dates as ISO text.
QVariant readValue(const PGresult *result, int row, int column) {
    // NULL is tested before the type, so every type returns an invalid QVariant for NULL.
    if (PQgetisnull(result, row, column)) return {};
    const QString text = QString::fromUtf8(PQgetvalue(result, row, column));
    switch (PQftype(result, column)) {
    case 20: case 21: case 23: return text.toLongLong();
    case 700: case 701: return text.toDouble();
    // Text that parses as a whole number becomes a qlonglong, so "12" gives 12. "12.5" fails
    // toLongLong and becomes the double 12.5.
    case 1700: {
        bool whole = false;
        const qlonglong value = text.toLongLong(&whole);
        if (whole) return value;
        return text.toDouble();
    }
    // Keeps the first 19 characters, the date and the time to the second, and drops anything after
    // them.
    case 1114: return text.left(19);
    // Only "t" counts as true (1); any other text gives 0.
    case 16: return text == u"t" ? 1 : 0;
    // Drops the two-character prefix before decoding the hex digits into bytes.
    case 17: return QByteArray::fromHex(text.mid(2).toLatin1());
    default: return text;
    }
}

// Used only when the translation declares no type for a column. Every numeric oid here reports
// Float, including those that readValue returns as integers.
FieldType typeOf(Oid type) {
    switch (type) {
    case 20: case 21: case 23: case 700: case 701: case 1700: return FieldType::Float;
    case 1114: case 1082: return FieldType::DateTime;
    case 17: return FieldType::Blob;
    case 25: case 1042: case 1043: return FieldType::Text;
    default: return FieldType::Unknown;
    }
}

} // namespace

// m_server is initialized from m_own, so m_own must stay declared before it. The support
// statements run in order, and the first failure throws out of the constructor.
ServerOracleDatabase::ServerOracleDatabase()
    : m_own(std::make_unique<ServerTestDatabase>()), m_server(m_own.get()), m_conn(m_server->connect()) {
    for (const QString &statement : oracleSupportStatements()) execNative(statement);
}

// This object shares the other object's server but does not own it, so the original must outlive
// it. The connection is finished before the throw because the destructor does not run when a
// constructor throws.
ServerOracleDatabase::ServerOracleDatabase(ServerOracleDatabase &database, const QString &role) : m_server(database.m_server) {
    m_conn = PQconnectdb(m_server->uri(role).toUtf8().constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(m_conn));
        PQfinish(m_conn);
        throw DatabaseError(QStringLiteral("cannot log in as %1: %2").arg(role, message));
    }
}

ServerOracleDatabase::~ServerOracleDatabase() { PQfinish(m_conn); }

void ServerOracleDatabase::execNative(const QString &sql) {
    const Result result(PQexec(m_conn, sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(result.get());
    // Any status other than the two OK statuses throws the mapped message; Result frees the result
    // either way.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw DatabaseError(oracleMessage(result.get()));
}

// The catalog is loaded once and cached. Each catalog query is run through the callback, which
// returns its rows as strings with NULL as a null QString.
const sqlite::OracleCatalog &ServerOracleDatabase::catalog() {
    if (!m_catalog)
        m_catalog = loadPostgresCatalog([this](const QString &sql) {
            const Result result(PQexec(m_conn, sql.toUtf8().constData()));
            // Catalog queries must return rows, so only PGRES_TUPLES_OK is accepted here.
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
    const PostgresTranslation translation = translateForPostgres(oracleSql, catalog());
    // A single statement runs in autocommit. Only several statements are wrapped in an explicit
    // transaction.
    const bool unit = translation.statements.size() > 1;
    if (unit) execNative(QStringLiteral("BEGIN"));
    QueryResult out;
    for (const PostgresStatement &statement : translation.statements) {
        std::vector<QByteArray> texts;
        std::vector<const char *> values;
        for (const QString &name : statement.parameters) {
            const QVariant value = parameterValue(parameters, name);
            // A null value or an empty string is sent as SQL NULL, following Oracle's rule that ''
            // is NULL. An empty entry is still pushed so that texts and values stay index-aligned
            // with the parameters.
            if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
                texts.emplace_back();
                values.push_back(nullptr);
                continue;
            }
            // Date-times are sent as "yyyy-MM-dd HH:mm:ss"; any other value is sent as its
            // toString text.
            texts.push_back(value.typeId() == QMetaType::QDateTime ? value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8()
                                                                   : value.toString().toUtf8());
            values.push_back(texts.back().constData());
        }
        // The pointers are taken again once texts is complete, because growing the vector can
        // relocate its elements. Null entries stay null.
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i]) values[i] = texts[i].constData();
        // No parameter types are given, so the server infers them. Both parameters and results
        // travel as text (format 0).
        const Result result(PQexecParams(m_conn, statement.sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr,
                                         nullptr, 0));
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const QString message = oracleMessage(result.get());
            const QByteArray detail = PQresultErrorField(result.get(), PG_DIAG_MESSAGE_DETAIL);
            // The transaction is rolled back first, so keep_context runs outside the undone work.
            // When the detail carries kKeptContextTag, the whole detail is passed to keep_context,
            // and its result is discarded.
            if (unit) execNative(QStringLiteral("ROLLBACK"));
            if (detail.startsWith(kKeptContextTag)) {
                const char *kept[] = {detail.constData()};
                PQclear(PQexecParams(m_conn, "SELECT nexor_ora.keep_context($1)", 1, nullptr, kept, nullptr, nullptr, 0));
            }
            // The failed statement is appended in brackets after a newline. Callers that want only
            // the message take the first line.
            throw DatabaseError(message + QStringLiteral("\n[") + statement.sql + u']');
        }
        // Only row-returning statements of a non-block translation replace out, so the result is
        // that of the last such statement.
        if (status != PGRES_TUPLES_OK || translation.block) continue;
        out = {};
        for (int c = 0; c < PQnfields(result.get()); ++c) {
            out.columns << QString::fromUtf8(PQfname(result.get(), c));
            // A type declared by the translation wins, matched by column index. A column beyond
            // the list, or declared Unknown, falls back to the server's oid.
            const FieldType declared = size_t(c) < translation.columnTypes.size() ? translation.columnTypes[size_t(c)] : FieldType::Unknown;
            out.types.push_back(declared != FieldType::Unknown ? declared : typeOf(PQftype(result.get(), c)));
        }
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            QVariantList row;
            for (int c = 0; c < PQnfields(result.get()); ++c) row << readValue(result.get(), r, c);
            out.rows << row;
        }
    }
    // These lines are reached only when every statement succeeded, so both the commit and the
    // catalog reset happen only on success.
    if (unit) execNative(QStringLiteral("COMMIT"));
    if (translation.changesCatalog) m_catalog.reset();
    return out;
}

void ServerOracleDatabase::runAll(const QStringList &oracleStatements) {
    for (const QString &sql : oracleStatements) run(sql);
}

QVariant ServerOracleDatabase::value(const QString &oracleSql, const QVariantMap &parameters) {
    const QueryResult result = run(oracleSql, parameters);
    // No rows gives a null QVariant. Errors from run propagate to the caller.
    return result.rows.isEmpty() ? QVariant() : result.rows.front().value(0);
}

// Returns an empty string on success. Only DatabaseError is caught; any other exception
// propagates.
QString ServerOracleDatabase::errorOf(const QString &oracleSql, const QVariantMap &parameters) {
    try {
        run(oracleSql, parameters);
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return QString();
}

// Each statement is prepared without running and deallocated when it succeeds. The first failure
// is returned with its statement text. Translation errors are caught and returned too.
QString ServerOracleDatabase::prepareError(const QString &oracleSql) {
    try {
        int n = 0;
        for (const PostgresStatement &statement : translateForPostgres(oracleSql, catalog()).statements) {
            // The names are numbered within the call, and each one is deallocated before the next
            // statement is prepared.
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
