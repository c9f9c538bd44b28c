/*
 * Small helpers that run SQL straight on a handle: a step loop with a callback for each row, a
 * table check built on it, and a column read.
 */
#include "core/db/sqlite/sqlite_rows.h"

#include "core/db/sqlite/prepared_statement.h"
#include "core/db/sqlite/engine_errors.h"

#include <sqlite3.h>

namespace nexor::db::sqlite {

void forEachRow(sqlite3 *db, const char *sql, const std::function<void(sqlite3_stmt *)> &row) {
    const PreparedStatement statement(db, QString::fromUtf8(sql));
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) row(statement.get());
    // The loop stops on the first code other than SQLITE_ROW, and the engine's reset returns the
    // code of the step that failed. The error is thrown with that code.
    if (rc != SQLITE_DONE) throwSqliteError(db, sqlite3_reset(statement.get()), statement.get());
}

bool hasTable(sqlite3 *db, const char *name) {
    bool found = false;
    // The name is pasted into the query text, so callers pass fixed names. When no row matches,
    // the callback never runs and the result stays false.
    const QString sql = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(QLatin1String(name));
    forEachRow(db, sql.toUtf8().constData(), [&](sqlite3_stmt *) { found = true; });
    return found;
}

QString columnText(sqlite3_stmt *statement, int column) {
    // Passing the byte count means the text ends at the column's length and not at a NUL byte. A
    // NULL column gives a null text pointer and zero bytes, which becomes an empty string.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

} // namespace nexor::db::sqlite
