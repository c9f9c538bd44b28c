#pragma once

#include "core/db/sqlite/oracle_scope.h"
#include "core/db/sqlite/oracle_syntax.h"

#include <QString>

namespace nexor::db::sqlite {

// Translates a query: an optional WITH, one SELECT or several joined by UNION [ALL],
// INTERSECT and MINUS, and a closing ORDER BY.
QString translateQuery(NodeSpan nodes, OracleScope &scope);

} // namespace nexor::db::sqlite
