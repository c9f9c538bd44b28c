/*
 * Throws a DatabaseError that carries the result code, with the handle's last message or, when
 * there is no handle, the code's generic text.
 */
#include "core/db/sqlite/sqlite_error.h"

#include <sqlite3.h>

namespace nexor::db::sqlite {

void throwSqliteError(sqlite3 *db, int resultCode) {
    const char *message = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    throw DatabaseError(QString::fromUtf8(message), resultCode);
}

} // namespace nexor::db::sqlite
