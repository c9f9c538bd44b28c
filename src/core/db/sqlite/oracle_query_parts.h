#pragma once

#include "core/db/sqlite/oracle_syntax.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace nexor::db::sqlite {

// The clauses of one SELECT, each without its leading keyword(s).
struct SelectClauses {
    bool distinct = false;
    NodeSpan selectList;
    std::optional<NodeSpan> from, where, groupBy, having, orderBy;
};

// Splits one SELECT into its clauses; refuses the clauses SQLite has no equivalent for.
SelectClauses splitSelect(NodeSpan core);

// The members of a query joined by set operators, and the operators (in SQLite's words).
struct QueryMembers {
    std::vector<NodeSpan> members;
    QStringList operators;
};

QueryMembers splitMembers(NodeSpan body);

// One "name [(columns)] AS (query)" of a WITH clause.
struct CommonTable {
    const SqlNode *name;
    const SqlNode *columns;  // the group of column names, or nullptr
    const SqlNode *query;
};

// The common tables of a query that begins with WITH; mainQuery is set to the index where
// the query that uses them begins.
std::vector<CommonTable> splitWith(NodeSpan nodes, size_t &mainQuery);

// How many columns the query gives, counted in the select list of its first member;
// nullopt when that list holds a * whose columns only the tables know.
std::optional<qsizetype> selectedColumnCount(NodeSpan query);

} // namespace nexor::db::sqlite
