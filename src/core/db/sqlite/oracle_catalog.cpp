/*
 * Builds an OracleCatalog from an open SQLite handle by reading sqlite_master, then the
 * ORA$SEQUENCE and ORA$ROUTINE tables when they exist. forEachRow prepares one statement, hands
 * each row to a callback and throws DatabaseError with SQLite's message and code when preparing or
 * stepping fails; hasTable and load are built on it. Schema names are gathered from dotted table
 * and view names and from the prefixes of sequence and routine names.
 */
#include "core/db/sqlite/oracle_catalog.h"

#include "core/db/database_error.h"

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace nexor::db::sqlite {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Passing the byte count decodes exactly that many UTF-8 bytes instead of scanning for a
// terminator.
QString columnText(sqlite3_stmt *statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

void forEachRow(sqlite3 *db, const char *sql, const std::function<void(sqlite3_stmt *)> &row) {
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db));
    // The guard finalizes the statement on every exit, including when the row callback or the
    // check below throws.
    const Statement statement(raw, &sqlite3_finalize);
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) row(statement.get());
    // Any result other than SQLITE_DONE throws, even after some rows were already handed to the
    // callback.
    if (rc != SQLITE_DONE) throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db));
}

bool hasTable(sqlite3 *db, const char *name) {
    bool found = false;
    // The name is put into the SQL as text, not bound as a parameter.
    const QString sql = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(QLatin1String(name));
    forEachRow(db, sql.toUtf8().constData(), [&](sqlite3_stmt *) { found = true; });
    return found;
}

} // namespace

void OracleCatalog::addSequence(const QString &upperQualifiedName) {
    m_sequences.insert(upperQualifiedName);
    // A name without a dot, or starting with one, adds no schema; "HR.SEQ1" adds the schema "HR".
    const qsizetype dot = upperQualifiedName.indexOf(u'.');
    if (dot > 0) m_schemas.insert(upperQualifiedName.left(dot));
}

void OracleCatalog::addRoutine(const OracleRoutine &routine) {
    m_routines.insert(routine.name, routine);
    const qsizetype dot = routine.name.indexOf(u'.');
    if (dot > 0) m_schemas.insert(routine.name.left(dot));
}

OracleCatalog OracleCatalog::load(sqlite3 *db) {
    OracleCatalog catalog;
    // instr(name, '.') > 1 keeps names with a dot after at least one character, so "HR.EMP" gives
    // the schema "HR".
    forEachRow(db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND instr(name, '.') > 1",
               [&](sqlite3_stmt *row) {
                   const QString name = columnText(row, 0);
                   catalog.addSchema(name.left(name.indexOf(u'.')).toUpper());
               });
    if (hasTable(db, "ORA$SEQUENCE"))
        forEachRow(db, "SELECT NAME FROM \"ORA$SEQUENCE\"", [&](sqlite3_stmt *row) { catalog.addSequence(columnText(row, 0)); });
    if (hasTable(db, "ORA$ROUTINE"))
        forEachRow(db, "SELECT NAME, KIND, PARAMETERS, BODY FROM \"ORA$ROUTINE\"", [&](sqlite3_stmt *row) {
            OracleRoutine routine;
            routine.name = columnText(row, 0);
            // Any KIND other than "FUNCTION" counts as a non-function.
            routine.isFunction = columnText(row, 1) == u"FUNCTION";
            // PARAMETERS is a comma list; an empty column gives no parameters, and "A,B" gives
            // ["A", "B"].
            routine.parameters = columnText(row, 2).split(u',', Qt::SkipEmptyParts);
            routine.body = columnText(row, 3);
            catalog.addRoutine(routine);
        });
    return catalog;
}

} // namespace nexor::db::sqlite
