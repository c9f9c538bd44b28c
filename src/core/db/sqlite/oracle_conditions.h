#pragma once

#include "core/db/sqlite/oracle_scope.h"
#include "core/db/sqlite/oracle_syntax.h"

#include <QString>
#include <optional>
#include <vector>

namespace nexor::db::sqlite {

// The conditions AND-ed together at the top of a WHERE clause (the AND of BETWEEN and those
// inside CASE do not split). A top-level OR keeps the whole clause as one condition.
std::vector<NodeSpan> splitConjuncts(NodeSpan condition);

// True when OR stands at the top of the condition (outside parentheses and CASE).
bool hasTopLevelOr(NodeSpan condition);

// For a condition that limits ROWNUM (ROWNUM <= n, ROWNUM < n, n >= ROWNUM, ROWNUM = 1) the
// number of rows to keep, as a LIMIT expression; nothing for a condition without ROWNUM.
// Any other use of ROWNUM is refused.
std::optional<QString> rownumLimit(NodeSpan condition, OracleScope &scope);

} // namespace nexor::db::sqlite
