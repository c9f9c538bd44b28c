#pragma once

#include "core/db/sqlite/oracle_scope.h"
#include "core/db/sqlite/oracle_syntax.h"
#include "core/db/sqlite/oracle_table_reference.h"

#include <QString>
#include <vector>

namespace nexor::db::sqlite {

// True when the FROM clause joins with JOIN ... ON / USING rather than with commas.
bool usesJoinSyntax(NodeSpan from);

// The tables of a comma-joined FROM list, in order.
std::vector<TableReference> translateFromList(NodeSpan from, OracleScope &scope);

// A FROM clause written with JOIN syntax, translated as a whole. Each table joins the level
// as it is read, so the ON conditions after it see it.
QString translateJoinedFrom(NodeSpan from, OracleScope &scope, QueryLevelInScope &level);

} // namespace nexor::db::sqlite
