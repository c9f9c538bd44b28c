#pragma once

#include "core/db/database_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nexor::db::sqlite {

// Every engine error is built here, with the engine's extended code. The message is the
// engine's own, except for a violated constraint, which is told as Oracle tells it: the ERP
// turns Oracle's codes into its users' language. failed is the statement that failed, when
// there is one; for a foreign key its kind tells a missing parent from a remaining child.
[[noreturn]] void throwSqliteError(sqlite3 *db, int resultCode, sqlite3_stmt *failed = nullptr);

} // namespace nexor::db::sqlite
