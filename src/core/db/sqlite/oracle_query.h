#pragma once

#include "core/db/sqlite/oracle_scope.h"
#include "core/db/sqlite/oracle_syntax.h"

#include <QString>

namespace nexor::db::sqlite {

// What a query stands for: its rows (a statement, a FROM item, the operand of IN, EXISTS
// or ALL), or a single value (a scalar subquery). For a single value a second row is
// Oracle's ORA-01427, where SQLite alone would quietly take the first.
enum class QueryUse { Rows, SingleValue };

// Translates a query: an optional WITH, one SELECT or several joined by UNION [ALL],
// INTERSECT and MINUS, and a closing ORDER BY.
QString translateQuery(NodeSpan nodes, OracleScope &scope, QueryUse use = QueryUse::Rows);

} // namespace nexor::db::sqlite
