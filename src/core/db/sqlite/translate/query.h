#pragma once

#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QString>

// Queries (SELECT, set operators, WITH, FROM lists and joins, Oracle's outer joins and
// ROWNUM limits) and the statements that change data (INSERT, UPDATE, DELETE, MERGE).
namespace nexor::db::sqlite {

// A table, view or subquery as a FROM list or a DML statement names it.
struct TableReference {
    QString sql;        // as SQLite reads it, alias included
    QString reference;  // the name that qualifies its columns: its alias, else its bare table name
                        // (or its whole stored name where it cannot take an alias)
    QString table;      // the stored table name (SCHEMA.TABLE); empty for a subquery
    bool dual = false;
    size_t end = 0;     // index just after the reference and its alias
};

enum class TablePlace { FromList, DmlTarget };

// Reads the table reference that starts at nodes[start]. schema.table becomes the one
// identifier "SCHEMA.TABLE", aliased to its bare name when no alias is written, so
// columns qualified the Oracle way (table.column) still find it. DUAL becomes a one-row
// subquery.
TableReference translateTableReference(NodeSpan nodes, size_t start, OracleScope &scope, TablePlace place);

// Words that may follow a table reference and so are never its alias.
bool isClauseWord(const SqlNode &node);

// The table as the column names of its query see it.
inline TableInScope tableInScope(const TableReference &table) { return {table.reference, table.table}; }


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
