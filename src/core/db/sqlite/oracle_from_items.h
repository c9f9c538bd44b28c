#pragma once

#include "core/db/sqlite/oracle_syntax.h"

#include <QString>
#include <vector>

namespace nexor::db::sqlite {

// A table that a FROM clause names, read from the Oracle nodes without translating them.
struct FromItem {
    size_t start = 0;      // its first node
    size_t end = 0;        // just after its name or subquery: where its alias stands, if any
    QString table;         // the stored name (SCHEMA.TABLE); empty for a subquery
    QString bareName;      // the name without its schema, which qualifies its columns when it has no alias
    bool aliased = false;
};

// The tables in the FROM clauses (and JOINs) of the query written at this level of the
// nodes; queries inside groups are not looked into.
std::vector<FromItem> fromItems(NodeSpan nodes);

} // namespace nexor::db::sqlite
