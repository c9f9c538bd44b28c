#pragma once

#include <QString>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace nexor::db::sqlite {

// Runs a statement straight on the handle, outside the translator and the statement cache,
// calling row for each row it gives.
void forEachRow(sqlite3 *db, const char *sql, const std::function<void(sqlite3_stmt *)> &row);

// True when the main schema has a table of that name.
bool hasTable(sqlite3 *db, const char *name);

QString columnText(sqlite3_stmt *statement, int column);

} // namespace nexor::db::sqlite
