#pragma once

#include "core/db/sqlite/oracle_scope.h"
#include "core/db/sqlite/oracle_syntax.h"

#include <QString>

namespace nexor::db::sqlite {

// Translates the items of an ORDER BY (of a query or of a window). Oracle sorts NULL after
// every value in ascending order and before them in descending order; SQLite does the
// opposite, so each item says NULLS LAST or NULLS FIRST unless the text already did.
QString translateOrderByItems(NodeSpan items, OracleScope &scope);

} // namespace nexor::db::sqlite
