#pragma once

#include "core/db/database_error.h"

struct sqlite3;

namespace nexor::db::sqlite {

// Every engine error is built here: the engine's own message and its extended code.
[[noreturn]] void throwSqliteError(sqlite3 *db, int resultCode);

} // namespace nexor::db::sqlite
