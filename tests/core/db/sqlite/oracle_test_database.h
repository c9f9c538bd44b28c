#pragma once

#include "core/db/sqlite/oracle_catalog.h"
#include "core/db/sqlite/oracle_functions.h"
#include "core/db/sqlite/oracle_translator.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include <ostream>

struct sqlite3;

// Readable QString and QVariant values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QVariant &value, std::ostream *os) {
    *os << (value.isNull() ? std::string("NULL") : value.toString().toStdString());
}

namespace nexor::db::sqlite::testing {

struct QueryResult {
    QStringList columns;
    QList<QVariantList> rows;
};

// An in-memory database set up as the driver sets its connections up: Oracle functions
// registered, foreign keys on, LIKE case-sensitive, no double-quoted string literals.
// Statements go through translateOracle and run with the raw SQLite API.
class OracleTestDatabase {
public:
    OracleTestDatabase();
    ~OracleTestDatabase();
    OracleTestDatabase(const OracleTestDatabase &) = delete;
    OracleTestDatabase &operator=(const OracleTestDatabase &) = delete;

    sqlite3 *handle() const { return m_db.get(); }
    const OracleCatalog &catalog() const { return m_catalog; }

    // Runs every statement of the translation in order, binding parameters by name (a
    // missing one binds NULL); returns what the last statement gave. Throws DatabaseError
    // with SQLite's message. A block runs in a savepoint and is undone when it fails.
    // Reloads the catalog after statements that change it.
    QueryResult run(const QString &oracleSql, const QVariantMap &parameters = {});
    void runAll(const QStringList &oracleStatements);

    // The first column of the first row.
    QVariant value(const QString &oracleSql, const QVariantMap &parameters = {});

    // The message the statement fails with, translated or run; empty when it succeeds.
    QString errorOf(const QString &oracleSql, const QVariantMap &parameters = {});

    // Translates and prepares (without running) each statement; returns SQLite's complaint.
    QString prepareError(const QString &oracleSql);

    void reloadCatalog();

private:
    QueryResult runStatement(const SqliteStatement &statement, const QVariantMap &parameters);

    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> m_db;
    OracleCatalog m_catalog;
};

// Sets the database clock for the life of the object.
class FixedDatabaseClock {
public:
    explicit FixedDatabaseClock(const QDateTime &now) { setDatabaseClock([now] { return now; }); }
    ~FixedDatabaseClock() { setDatabaseClock(nullptr); }
    FixedDatabaseClock(const FixedDatabaseClock &) = delete;
    FixedDatabaseClock &operator=(const FixedDatabaseClock &) = delete;
};

} // namespace nexor::db::sqlite::testing
