#pragma once

#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// Expressions and conditions: tokens to a syntax tree, the tree rewritten into SQLite's
// terms and typed, then written out; and Oracle's data types as SQLite declares them.
namespace nexor::db::sqlite {

// Where ROWNUM may stand: only a select list numbers its rows; everywhere else (but the
// simple WHERE limits that the query translator takes out first) it is refused.
// Where ROWNUM may stand: nowhere, numbered by a window over the query's rows, or counted
// as the rows are produced (the statement's own select list, when nothing reorders,
// groups or drops its rows after they are numbered).
enum class RownumUse { Refused, RowNumber, Counter };

// An expression in SQLite's dialect and the type Oracle gives it (Unknown where nothing tells:
// a parameter, a column of a subquery, a condition).
struct TypedSql {
    QString sql;
    FieldType type = FieldType::Unknown;
};

// Translates one Oracle expression or condition: names, literals, parameters, built-in
// functions, package functions (expanded inline), sequences, SYSDATE, USER, subqueries,
// and concatenation with Oracle's treatment of NULL and ''.
QString translateExpression(NodeSpan nodes, OracleScope &scope, RownumUse rownum = RownumUse::Refused);
TypedSql translateTypedExpression(NodeSpan nodes, OracleScope &scope, RownumUse rownum = RownumUse::Refused);

// Translates a comma-separated list of expressions.
QString translateExpressionList(NodeSpan nodes, OracleScope &scope, RownumUse rownum = RownumUse::Refused);

// Words that belong to the grammar of expressions and conditions (AND, IS, CASE, END...),
// so they can never be a column alias.
bool isExpressionKeyword(const SqlNode &node);

// Whether a value can end at node, so that a + or - after it is binary rather than a sign.
bool endsExpression(const SqlNode &node);

struct ConditionTree;  // the syntax tree of one condition
struct ConditionTreeDeleter {
    void operator()(ConditionTree *tree) const;
};

// One condition AND-ed at the top of a WHERE clause, parsed once. The query stage reads
// what it needs for outer joins and ROWNUM limits before the condition is written out.
struct WhereCondition {
    NodeSpan text;
    std::unique_ptr<ConditionTree, ConditionTreeDeleter> tree;
    bool topLevelOr = false;  // the clause has OR at its top, so it stays one condition
    bool marked = false;      // (+) follows a column outside any subquery
    bool rownum = false;      // ROWNUM stands outside any subquery
};

// Splits a WHERE clause at the ANDs at its top (the AND of a BETWEEN and those inside
// parentheses or CASE stay inside their condition); (+) may follow its columns.
std::vector<WhereCondition> parseWhere(NodeSpan where, OracleScope &scope);

// A condition of parseWhere in SQLite's dialect. Its (+) marks are refused unless the outer
// join they ask for has been placed.
QString translateCondition(WhereCondition &condition, OracleScope &scope, bool outerJoinPlaced = false);

// A condition "ROWNUM op bound" or "bound op ROWNUM": op as seen from ROWNUM, the bound as
// a whole number when it is one, otherwise translated.
struct RownumComparison {
    QString op;
    std::optional<qlonglong> integer;
    QString bound;
};
std::optional<RownumComparison> rownumComparison(WhereCondition &condition, OracleScope &scope);

// A column that a condition names outside its subqueries (its stored name parts: column,
// table.column or schema.table.column), and whether (+) follows it.
struct ColumnInCondition {
    QStringList parts;
    bool marked = false;
};
std::vector<ColumnInCondition> columnsOf(const WhereCondition &condition);


// An Oracle data type as SQLite should declare it: the words in upper case with their
// numeric arguments, e.g. NUMBER(15,2), VARCHAR2(100) (BYTE and CHAR dropped), LONG RAW.
// The driver types its fields from these declared names, and SQLite derives the column's
// affinity from them (NUMBER numeric, VARCHAR2 text, BLOB none).
QString translateDataType(NodeSpan typeNodes);

} // namespace nexor::db::sqlite
