#pragma once

#include "core/db/sqlite/oracle_scope.h"
#include "core/db/sqlite/oracle_syntax.h"

#include <QString>

namespace nexor::db::sqlite {

// Translates the items of a select list. Every item keeps the column name Oracle would
// give it: an alias comes back upper case unless it was quoted, and an expression without
// alias is named by its own text in upper case, as Oracle does.
QString translateSelectList(NodeSpan items, OracleScope &scope);

// True when the select list calls an aggregate function (COUNT, SUM, ...) outside OVER.
bool selectListAggregates(NodeSpan items);

} // namespace nexor::db::sqlite
