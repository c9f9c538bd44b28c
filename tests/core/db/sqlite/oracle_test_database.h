#pragma once

#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/functions/sql_functions.h"
#include "core/db/sqlite/translate/translator.h"
#include "core/db/sqlite/sqlite_driver.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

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
    std::vector<FieldType> types;  // as the driver reports them
    QList<QVariantList> rows;      // as the driver reads them, dates as ISO text
};

// An in-memory database that a host has opened and the embedded driver works on, as the
// module works on the host's handle. Statements run through the driver's cursors.
class OracleTestDatabase {
public:
    OracleTestDatabase();
    ~OracleTestDatabase();
    OracleTestDatabase(const OracleTestDatabase &) = delete;
    OracleTestDatabase &operator=(const OracleTestDatabase &) = delete;

    sqlite3 *handle() const { return m_db; }
    SqliteDriver &driver() { return m_driver; }
    // The catalog as it stands in the database, for looking at translations alone.
    const OracleCatalog &catalog();

    // Runs the statement, binding parameters by name (a missing one binds NULL); returns its
    // rows. Throws DatabaseError with the engine's message.
    QueryResult run(const QString &oracleSql, const QVariantMap &parameters = {});
    void runAll(const QStringList &oracleStatements);

    // The first column of the first row.
    QVariant value(const QString &oracleSql, const QVariantMap &parameters = {});

    // The message the statement fails with, translated or run; empty when it succeeds.
    QString errorOf(const QString &oracleSql, const QVariantMap &parameters = {});

    // Translates and prepares (without running) each statement; returns the complaint.
    QString prepareError(const QString &oracleSql);

private:
    sqlite3 *m_db = nullptr;
    SqliteDriver m_driver;
    std::optional<OracleCatalog> m_catalog;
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
