/*
 * Runs Oracle SQL against a private in-memory SQLite database through the embedded driver and
 * collects the results for the tests. run prepares the statement through the driver, binds named
 * parameters with boundValue, and records the column names, types and rows, turning DateTime day
 * counts into ISO text. runAll, value and errorOf are all built on run. prepareError only
 * translates and prepares. The constructor attaches the driver after opening the handle, and the
 * destructor detaches it before closing the handle.
 */
#include "oracle_test_database.h"

#include "core/db/database_error.h"
#include "core/db/date_time.h"
#include "core/db/sqlite/prepared_statement.h"

#include <sqlite3.h>

namespace nexor::db::sqlite::testing {

namespace {

// Names match without regard to case, so :K finds the key "k". QVariantMap iterates in key order,
// so among keys that differ only in case the first in that order wins. Int and LongLong bind as
// Integer and Double binds as Float. Every other type, including strings and a null QVariant,
// binds as Text.
BoundValue boundValue(const QVariantMap &parameters, const QString &name) {
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) != 0) continue;
        switch (it.value().typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong: return {it.value(), FieldType::Integer};
        case QMetaType::Double: return {it.value(), FieldType::Float};
        default: return {it.value(), FieldType::Text};
        }
    }
    // No key matched, so a default BoundValue is returned, which the header describes as binding
    // NULL.
    return {};
}

} // namespace

OracleTestDatabase::OracleTestDatabase() {
    // ":memory:" gives each object its own database, so fixtures never share tables.
    sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    m_driver.attach(m_db);
}

OracleTestDatabase::~OracleTestDatabase() {
    // The driver is detached first so it no longer holds the handle when the handle is closed.
    m_driver.detach();
    SqliteDriver::closeHandle(m_db);
}

const OracleCatalog &OracleTestDatabase::catalog() {
    // The catalog is reloaded on every call, so it reflects routines created or dropped since the
    // last call.
    m_catalog = OracleCatalog::load(m_db);
    return *m_catalog;
}

QueryResult OracleTestDatabase::run(const QString &oracleSql, const QVariantMap &parameters) {
    const std::unique_ptr<Cursor> cursor = m_driver.prepare(oracleSql);
    // The callback is asked for each parameter by name and wraps whatever boundValue returns.
    cursor->execute([&](const QString &name) { return std::optional<BoundValue>(boundValue(parameters, name)); });
    QueryResult result;
    for (int c = 0; c < cursor->columnCount(); ++c) {
        result.columns << cursor->column(c).name;
        result.types.push_back(cursor->column(c).type);
    }
    // A single buffer sized to the column count is refilled by each fetchRow and then appended to
    // result.rows as a copy.
    QVariantList row(cursor->columnCount());
    while (cursor->fetchRow(row.data())) {
        // Only DateTime columns that arrive as a double are changed: the day count becomes ISO
        // text, and any other value is kept as fetched.
        for (int c = 0; c < row.size(); ++c)
            if (result.types[std::size_t(c)] == FieldType::DateTime && row[c].typeId() == QMetaType::Double)
                row[c] = dayCountToIso(row[c].toDouble());
        result.rows << row;
    }
    return result;
}

void OracleTestDatabase::runAll(const QStringList &oracleStatements) {
    for (const QString &sql : oracleStatements) run(sql);
}

QVariant OracleTestDatabase::value(const QString &oracleSql, const QVariantMap &parameters) {
    const QueryResult result = run(oracleSql, parameters);
    // A statement with no rows gives a null QVariant.
    return result.rows.isEmpty() ? QVariant() : result.rows.front().value(0);
}

QString OracleTestDatabase::errorOf(const QString &oracleSql, const QVariantMap &parameters) {
    try {
        run(oracleSql, parameters);
    } catch (const DatabaseError &e) {
        // Only DatabaseError is caught, so a success gives an empty string and other exceptions
        // propagate.
        return e.message();
    }
    return QString();
}

QString OracleTestDatabase::prepareError(const QString &oracleSql) {
    try {
        // Each translated statement is prepared and the result discarded, so nothing runs. The
        // first statement that fails to prepare ends the loop.
        for (const SqliteStatement &sql : translateOracle(oracleSql, catalog()).statements) PreparedStatement(m_db, sql.sql);
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return QString();
}

} // namespace nexor::db::sqlite::testing
