#pragma once

#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QString>
#include <vector>

// Queries (SELECT, set operators, WITH, FROM lists and joins, Oracle's outer joins and
// ROWNUM limits) and the statements that change data (INSERT, UPDATE, DELETE, MERGE).
namespace nexor::db::sqlite {

// A table that a FROM list (of a query, or of DELETE FROM) names, read without translating
// it: where it stands among the nodes, and the names its columns go by.
struct NamedTable {
    size_t start = 0;     // its first node
    size_t end = 0;       // just after its name or subquery: where its alias stands, if any
    size_t aliasEnd = 0;  // just after its alias
    QString table;        // the stored name (SCHEMA.TABLE); empty for a subquery
    QString bareName;     // the name without its schema, which qualifies its columns when it has no alias
    bool aliased = false;
};

// The tables of the FROM lists written at this level of the nodes; queries inside groups
// are not looked into.
std::vector<NamedTable> tablesNamed(NodeSpan nodes);

// What a query stands for: its rows (a statement, a FROM item, the operand of IN, EXISTS
// or ALL), or a single value (a scalar subquery). For a single value a second row is
// Oracle's ORA-01427, where SQLite alone would quietly take the first.
enum class QueryUse { Rows, SingleValue };

// Translates a query: an optional WITH, one SELECT or several joined by UNION [ALL],
// INTERSECT and MINUS, and a closing ORDER BY. The query is read into a tree, Oracle's
// ROWNUM limits and (+) outer joins are rewritten on it, and it is written out.
QString translateQuery(NodeSpan nodes, OracleScope &scope, QueryUse use = QueryUse::Rows);

// Translates the items of an ORDER BY (of a query or of a window). Oracle sorts NULL after
// every value in ascending order and before them in descending order; SQLite does the
// opposite, so each item says NULLS LAST or NULLS FIRST unless the text already did.
QString translateOrderByItems(NodeSpan items, OracleScope &scope);


struct DmlTranslation {
    QString sql;
    bool writesCatalogTable = false;  // the target is one of the ORA$ tables
};

// A statement that harmlessly does nothing, for Oracle statements without effect here.
inline constexpr QStringView kNoOperation = u"SELECT NULL WHERE 0";

// Translates INSERT, UPDATE or DELETE. DELETE without FROM gets it; UPDATE DUAL does nothing.
DmlTranslation translateDml(NodeSpan statement, OracleScope &scope);

} // namespace nexor::db::sqlite
