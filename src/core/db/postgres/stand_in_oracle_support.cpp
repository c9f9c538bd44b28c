// The server's support schema of Oracle's built-ins comes with the translator's PostgreSQL
// writer (oracle_support.cpp there); until then there is none to create.
#include "core/db/postgres/oracle_support.h"

namespace nexor::db::postgres {

QStringList oracleSupportStatements() { return {}; }

} // namespace nexor::db::postgres
