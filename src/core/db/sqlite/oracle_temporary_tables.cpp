/*
 * Reads the stored DDL text of each row in ORA$TEMPORARY_TABLE and then runs each text in turn on
 * the handle, discarding any rows it gives.
 */
#include "core/db/sqlite/oracle_temporary_tables.h"

#include "core/db/sqlite/sqlite_rows.h"

#include <QByteArrayList>

namespace nexor::db::sqlite {

void createTemporaryTables(sqlite3 *db) {
    if (!hasTable(db, "ORA$TEMPORARY_TABLE")) return;
    // All texts are collected before any is run, so the reading statement has finished before the
    // DDL runs.
    QByteArrayList definitions;
    forEachRow(db, "SELECT DDL FROM \"ORA$TEMPORARY_TABLE\"",
               [&](sqlite3_stmt *row) { definitions << columnText(row, 0).toUtf8(); });
    for (const QByteArray &ddl : definitions) forEachRow(db, ddl.constData(), [](sqlite3_stmt *) {});
}

} // namespace nexor::db::sqlite
