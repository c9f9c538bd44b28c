#pragma once

#include "core/db/sqlite/translate/scope.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QString>

namespace nexor::db::sqlite {

// What a query stands for: its rows (a statement, a FROM item, the operand of IN, EXISTS
// or ALL), or a single value (a scalar subquery). For a single value a second row is
// Oracle's ORA-01427, where SQLite alone would quietly take the first.
enum class QueryUse { Rows, SingleValue };

// Translates a query: an optional WITH, one SELECT or several joined by UNION [ALL],
// INTERSECT and MINUS, and a closing ORDER BY.
QString translateQuery(NodeSpan nodes, OracleScope &scope, QueryUse use = QueryUse::Rows);

// Translates the items of an ORDER BY (of a query or of a window). Oracle sorts NULL after
// every value in ascending order and before them in descending order; SQLite does the
// opposite, so each item says NULLS LAST or NULLS FIRST unless the text already did.
QString translateOrderByItems(NodeSpan items, OracleScope &scope);

} // namespace nexor::db::sqlite
