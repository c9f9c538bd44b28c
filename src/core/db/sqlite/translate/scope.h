#pragma once

#include "core/db/field_type.h"
#include "core/db/sqlite/translate/catalog.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace nexor::db::sqlite {

// The bind parameters of one SQLite statement: each Oracle name gets one "?n", the same
// name again (compared without regard to case) the same n.
class ParameterMarkers {
public:
    QString marker(const QString &name);
    const QStringList &names() const { return m_names; }

private:
    QStringList m_names;
};

// A table of a FROM clause (or the target of UPDATE and DELETE) as its query's column names
// see it.
struct TableInScope {
    QString reference;  // what qualifies its columns: its alias or its name
    QString table;      // the stored table name (SCHEMA.TABLE); empty for a subquery
};

// The tables of one query being translated; a subquery's level leads to the levels of the
// queries around it.
struct QueryLevel {
    std::vector<TableInScope> tables;
    const QueryLevel *outer = nullptr;
};

// What the translation of one output statement works with.
struct OracleScope {
    const OracleCatalog &catalog;
    ParameterMarkers &parameters;
    int routineDepth = 0;                 // how many routine bodies we are inside
    bool triggerBody = false;             // :NEW and :OLD are row references, not parameters
    const QueryLevel *tables = nullptr;   // the innermost query's tables; nullptr outside any query
    int nesting = 0;                      // how deep the expression being translated is nested
    // Where the statement's own select list leaves the type of each result column; taken
    // (set to nullptr) by the first select list that answers for the statement.
    std::vector<FieldType> *resultTypes = nullptr;
};

// Makes a query's tables the innermost level of the scope for as long as it lives.
class QueryLevelInScope {
public:
    explicit QueryLevelInScope(OracleScope &scope) : m_scope(scope), m_level{{}, scope.tables} { scope.tables = &m_level; }
    ~QueryLevelInScope() { m_scope.tables = m_level.outer; }
    QueryLevelInScope(const QueryLevelInScope &) = delete;
    QueryLevelInScope &operator=(const QueryLevelInScope &) = delete;

    void add(TableInScope table) { m_level.tables.push_back(std::move(table)); }

private:
    OracleScope &m_scope;
    QueryLevel m_level;
};

// The reference of the table that a bare column name finds, looking from the innermost
// query outwards as Oracle does; nullopt when no table in scope has such a column. Throws
// ORA-00918 when the nearest query that has it has it in two tables, and refuses when
// subqueries among that query's tables leave it unclear.
std::optional<QString> tableOfColumn(const QString &column, const QueryLevel *level, const OracleCatalog &catalog);

// Counts one level of parentheses or CASE for as long as it lives; refuses to go past
// kMaxNesting.
class NestingLevel {
public:
    explicit NestingLevel(OracleScope &scope);
    ~NestingLevel() { --m_scope.nesting; }
    NestingLevel(const NestingLevel &) = delete;
    NestingLevel &operator=(const NestingLevel &) = delete;

private:
    OracleScope &m_scope;
};

// The declared type of a column that a name (bare, alias.column or schema.table.column)
// reaches through the tables in scope; Unknown when no stored table in scope tells.
FieldType columnTypeInScope(const QStringList &storedParts, const QueryLevel *level, const OracleCatalog &catalog);

// Routine bodies may call routines; deeper nesting than this is taken for recursion.
inline constexpr int kMaxRoutineDepth = 16;

} // namespace nexor::db::sqlite
