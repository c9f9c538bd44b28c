#pragma once

#include "core/db/sqlite/oracle_catalog.h"
#include "core/db/sqlite/oracle_scope.h"
#include "core/db/sqlite/oracle_syntax.h"

#include <QString>
#include <vector>

namespace nexor::db::sqlite {

// Oracle reads a call's arguments where the call stands; an inline expansion puts them
// inside the body's own queries, where a bare column name would find the body's tables
// first. Returns the arguments (in parameter order) with each bare column name that those
// tables have, or may have, qualified by the caller's table that holds it. Throws when the
// caller's tables cannot tell which table that is, rather than let the body's table answer.
std::vector<SqlNodes> qualifyCallerColumns(const OracleRoutine &routine, const std::vector<NodeSpan> &arguments, NodeSpan body,
                                           const OracleCatalog &catalog, const QueryLevel *callerTables);

} // namespace nexor::db::sqlite
