#pragma once

#include "core/db/sqlite/oracle_scope.h"
#include "core/db/sqlite/oracle_syntax.h"
#include "core/db/sqlite/oracle_table_reference.h"

#include <QString>
#include <vector>

namespace nexor::db::sqlite {

// True when the nodes hold the marker (+) outside any subquery.
bool hasOuterJoinMarker(NodeSpan nodes);

// Joins the tables of a comma-joined FROM list. A table that WHERE conditions mark with (+)
// is the optional side of an Oracle outer join: it becomes LEFT JOIN table ON <those
// conditions>, placed right after the tables its conditions need, so the rows of the other
// side stay when it has no match. conditions holds the AND-ed WHERE conditions on entry and
// those left for the WHERE clause on return. joinedOrder receives the tables' indexes in the
// order they are joined.
QString joinFromList(const std::vector<TableReference> &tables, std::vector<NodeSpan> &conditions, OracleScope &scope,
                     std::vector<size_t> &joinedOrder);

} // namespace nexor::db::sqlite
