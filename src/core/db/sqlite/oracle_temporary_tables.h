#pragma once

struct sqlite3;

namespace nexor::db::sqlite {

// Gives the handle its own copy (a TEMP table) of every global temporary table recorded in
// ORA$TEMPORARY_TABLE, so that its rows are private to the session as in Oracle. Copies it
// has already are left as they are; a database without that table has none to give.
void createTemporaryTables(sqlite3 *db);

} // namespace nexor::db::sqlite
