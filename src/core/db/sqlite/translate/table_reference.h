#pragma once

#include "core/db/sqlite/translate/scope.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QString>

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

} // namespace nexor::db::sqlite
