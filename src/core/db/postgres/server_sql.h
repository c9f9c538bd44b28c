#pragma once

#include "core/db/postgres/postgres_translation.h"

namespace nexor::db::postgres {

// The server's own SQL, as written, its :name parameters numbered $1, $2, ... in order of
// first appearance (a name used again, compared without regard to case, keeps its number).
// For statements written for the server itself rather than in the ERP's dialect.
PostgresTranslation serverSqlAsWritten(const QString &sql, const sqlite::OracleCatalog &catalog);

} // namespace nexor::db::postgres
