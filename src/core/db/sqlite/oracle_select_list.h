#pragma once

#include "core/db/sqlite/oracle_scope.h"
#include "core/db/sqlite/oracle_syntax.h"

#include <QString>

namespace nexor::db::sqlite {

// Translates the items of a select list. Every item keeps the column name Oracle would
// give it: an alias comes back upper case unless it was quoted, and an expression without
// alias is named by its own text in upper case, as Oracle does. When types is given, it
// receives each item's type, or nothing when an item is a '*'. A bare '*' becomes allColumns.
QString translateSelectList(NodeSpan items, OracleScope &scope, std::vector<FieldType> *types = nullptr,
                            const QString &allColumns = QStringLiteral("*"));

// True when the select list calls an aggregate function (COUNT, SUM, ...) outside OVER.
bool selectListAggregates(NodeSpan items);

} // namespace nexor::db::sqlite
