#include "oracle_test_database.h"

#include "core/db/database_error.h"
#include "core/db/sqlite/oracle_functions.h"

#include <sqlite3.h>

namespace nexor::db::sqlite::testing {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

sqlite3 *openMemory() {
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    return db;
}

[[noreturn]] void fail(sqlite3 *db) { throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db)); }

Statement prepared(sqlite3 *db, const QString &sql) {
    sqlite3_stmt *raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, nullptr) != SQLITE_OK) fail(db);
    return Statement(raw, &sqlite3_finalize);
}

void bind(sqlite3_stmt *statement, int index, const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType: sqlite3_bind_null(statement, index); break;
    case QMetaType::Int:
    case QMetaType::LongLong: sqlite3_bind_int64(statement, index, value.toLongLong()); break;
    case QMetaType::Double: sqlite3_bind_double(statement, index, value.toDouble()); break;
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant columnValue(sqlite3_stmt *statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)), sqlite3_column_bytes(statement, column)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column))));
    }
}

QVariant parameterValue(const QVariantMap &parameters, const QString &name) {
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return QVariant();
}

} // namespace

OracleTestDatabase::OracleTestDatabase() : m_db(openMemory(), &sqlite3_close_v2) {
    registerOracleFunctions(handle());
    sqlite3_db_config(handle(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(handle(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_exec(handle(), "PRAGMA foreign_keys=ON; PRAGMA case_sensitive_like=ON;", nullptr, nullptr, nullptr);
}

OracleTestDatabase::~OracleTestDatabase() = default;

QueryResult OracleTestDatabase::run(const QString &oracleSql, const QVariantMap &parameters) {
    const Translation translation = translateOracle(oracleSql, m_catalog);
    // Oracle undoes all the work of a block that fails; a savepoint does the same here.
    if (translation.block) sqlite3_exec(handle(), "SAVEPOINT oracle_block", nullptr, nullptr, nullptr);
    QueryResult result;
    try {
        for (const SqliteStatement &sql : translation.statements) result = runStatement(sql, parameters);
    } catch (const DatabaseError &) {
        if (translation.block) sqlite3_exec(handle(), "ROLLBACK TO oracle_block; RELEASE oracle_block", nullptr, nullptr, nullptr);
        throw;
    }
    if (translation.block) sqlite3_exec(handle(), "RELEASE oracle_block", nullptr, nullptr, nullptr);
    if (translation.changesCatalog) reloadCatalog();
    return result;
}

QueryResult OracleTestDatabase::runStatement(const SqliteStatement &sql, const QVariantMap &parameters) {
    const Statement statement = prepared(handle(), sql.sql);
    for (int i = 0; i < sql.parameters.size(); ++i) bind(statement.get(), i + 1, parameterValue(parameters, sql.parameters[i]));
    QueryResult result;
    for (int c = 0; c < sqlite3_column_count(statement.get()); ++c)
        result.columns << QString::fromUtf8(sqlite3_column_name(statement.get(), c));
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < result.columns.size(); ++c) row << columnValue(statement.get(), c);
        result.rows << row;
    }
    if (rc != SQLITE_DONE) fail(handle());
    return result;
}

void OracleTestDatabase::runAll(const QStringList &oracleStatements) {
    for (const QString &sql : oracleStatements) run(sql);
}

QVariant OracleTestDatabase::value(const QString &oracleSql, const QVariantMap &parameters) {
    const QueryResult result = run(oracleSql, parameters);
    return result.rows.isEmpty() ? QVariant() : result.rows.front().value(0);
}

QString OracleTestDatabase::errorOf(const QString &oracleSql, const QVariantMap &parameters) {
    try {
        run(oracleSql, parameters);
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return QString();
}

QString OracleTestDatabase::prepareError(const QString &oracleSql) {
    try {
        for (const SqliteStatement &sql : translateOracle(oracleSql, m_catalog).statements) prepared(handle(), sql.sql);
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return QString();
}

void OracleTestDatabase::reloadCatalog() { m_catalog = OracleCatalog::load(handle()); }

} // namespace nexor::db::sqlite::testing
