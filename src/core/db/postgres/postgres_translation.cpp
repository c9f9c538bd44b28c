// Until the translator's PostgreSQL writer is in (postgres_translator.cpp there), statements
// reach the server as written.
#include "core/db/postgres/postgres_translation.h"

#include "core/db/postgres/server_sql.h"

namespace nexor::db::postgres {

PostgresTranslation translateForPostgres(const QString &oracleSql, const sqlite::OracleCatalog &catalog) {
    return serverSqlAsWritten(oracleSql, catalog);
}

} // namespace nexor::db::postgres
