/*
 * Turns an Oracle INSERT, UPDATE or DELETE, already split into syntax nodes, into one SQLite
 * statement, and flags whether its target is one of the ORA$ catalog tables. translateDml picks
 * the statement by its first word. Each branch first refuses RETURNING and LOG ERRORS after the
 * statement's opening words, then resolves the target through translateTableReference and writes
 * the rest with SqlWriter. UPDATE and DELETE open a query level holding the target before
 * translating SET or WHERE, so column names there resolve against it; INSERT translates its values
 * without such a level.
 */
#include "core/db/sqlite/translate/dml.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/expression.h"
#include "core/db/sqlite/translate/names.h"
#include "core/db/sqlite/translate/query.h"
#include "core/db/sqlite/translate/sql_writer.h"
#include "core/db/sqlite/translate/table_reference.h"

#include <QStringList>

namespace nexor::db::sqlite {

namespace {

// The comparison is case-sensitive, so only a name starting with the upper-case prefix ORA$
// counts.
bool isCatalogTable(const QString &table) { return table.startsWith(QStringLiteral("ORA$")); }

// A target column, written bare or qualified by the table's alias.
QString targetColumn(NodeSpan column) {
    // The span must alternate name, '.', name and end in a name: even positions are checked to be
    // names and odd positions dots. Only the last name is returned, so t.c is written as c.
    if (column.empty() || !column.back().isName()) throwSyntaxError(QStringLiteral("expected a column name"));
    for (size_t i = 0; i < column.size(); ++i)
        if (i % 2 == 1 ? !column[i].isPunct(u'.') : !column[i].isName())
            throwSyntaxError(QStringLiteral("expected a column name at '%1'").arg(oracleText(column)));
    return sqliteName(column.back().token);
}

// Each comma-separated item of the group goes through targetColumn, so (a, t.b) gives (a, b).
QString columnList(const SqlNode &group) {
    QStringList columns;
    for (NodeSpan column : splitAt(group.children, u',')) columns << targetColumn(column);
    return u'(' + columns.join(QStringLiteral(", ")) + u')';
}

// Only nodes from position from onward are searched. The pair loop stops one short of the end so
// that LOG and ERRORS are both read as nodes.
void refuseReturning(NodeSpan nodes, size_t from) {
    if (indexOfWord(nodes, u"RETURNING", qsizetype(from)) >= 0) throwUnsupported(QStringLiteral("RETURNING ... INTO"));
    for (size_t i = from; i + 1 < nodes.size(); ++i)
        if (isWordPair(nodes, qsizetype(i), u"LOG", u"ERRORS")) throwUnsupported(QStringLiteral("LOG ERRORS"));
}

// Accepts INSERT INTO target [(columns)] VALUES (...) or INSERT INTO target query. INSERT ALL and
// INSERT FIRST are caught before the INTO check so that they get their own message.
DmlTranslation insert(NodeSpan nodes, OracleScope &scope) {
    if (nodes.size() > 1 && (nodes[1].isWord(u"ALL") || nodes[1].isWord(u"FIRST")))
        throwUnsupported(QStringLiteral("A multi-table INSERT"));
    if (nodes.size() < 3 || !nodes[1].isWord(u"INTO")) throwSyntaxError(QStringLiteral("expected INSERT INTO"));
    refuseReturning(nodes, 2);
    // Position 2 is the node after INTO; target.end is the first node after the table reference.
    const TableReference target = translateTableReference(nodes, 2, scope, TablePlace::DmlTarget);
    if (target.dual || target.table.isEmpty()) throwUnsupported(QStringLiteral("INSERT into DUAL or into a subquery"));
    SqlWriter out;
    out << QStringLiteral("INSERT INTO") << target.sql;
    size_t i = target.end;
    // A group right after the target is the column list only if it is not a subquery, so INSERT
    // INTO t (SELECT ...) leaves the group for the query branch.
    if (i < nodes.size() && nodes[i].group && !nodes[i].isSubquery()) out << columnList(nodes[i++]);
    if (i < nodes.size() && nodes[i].isWord(u"VALUES")) {
        // VALUES must be followed by exactly one group and nothing after it. For INSERT INTO t
        // VALUES (1), VALUES is at i and the group at i + 1, which is the last node.
        if (i + 2 != nodes.size() || !nodes[i + 1].group) throwSyntaxError(QStringLiteral("expected VALUES (...)"));
        out << QStringLiteral("VALUES") << u'(' + translateExpressionList(nodes[i + 1].children, scope) + u')';
    } else if (i < nodes.size()) {
        // Whatever follows the target and the optional column list is translated as a query.
        out << translateQuery(nodes.subspan(i), scope);
    } else {
        throwSyntaxError(QStringLiteral("missing VALUES or query in INSERT"));
    }
    // The catalog flag is taken from the bare table name, not from the written SQL.
    return {out.text(), isCatalogTable(target.table)};
}

// Splits one SET item at its first '=' operator. The left side is either a single column or a
// parenthesised column list; the right side is one expression. (a, b) = (SELECT x, y ...) keeps
// that shape, with the list written through columnList.
QString assignment(NodeSpan item, OracleScope &scope) {
    const qsizetype equals = [&] {
        for (size_t i = 0; i < item.size(); ++i)
            if (item[i].isOperator(u"=")) return qsizetype(i);
        return qsizetype(-1);
    }();
    // At least one node must stand on each side of '=': both '= 1' and 'a =' are syntax errors.
    if (equals <= 0 || equals + 1 >= qsizetype(item.size())) throwSyntaxError(QStringLiteral("expected column = value in SET"));
    const NodeSpan target = item.first(size_t(equals));
    const NodeSpan value = item.subspan(size_t(equals) + 1);
    if (target.size() == 1 && target.front().group)
        return columnList(target.front()) + QStringLiteral(" = ") + translateExpression(value, scope);
    return targetColumn(target) + QStringLiteral(" = ") + translateExpression(value, scope);
}

DmlTranslation update(NodeSpan nodes, OracleScope &scope) {
    refuseReturning(nodes, 1);
    const TableReference target = translateTableReference(nodes, 1, scope, TablePlace::DmlTarget);
    // UPDATE DUAL becomes kNoOperation and is never counted as a catalog write.
    if (target.dual) return {kNoOperation.toString(), false};
    if (target.table.isEmpty()) throwUnsupported(QStringLiteral("UPDATE of a subquery"));
    // The level lasts until the function returns, and the target is added before any SET value or
    // WHERE is translated, so both can name the target's columns.
    QueryLevelInScope level(scope);
    level.add(tableInScope(target));
    size_t i = target.end;
    if (i >= nodes.size() || !nodes[i].isWord(u"SET")) throwSyntaxError(QStringLiteral("expected SET in UPDATE"));
    // WHERE is searched from SET onward. The SET items are the nodes between SET and WHERE, or the
    // end of the statement: UPDATE t SET a = 1, b = 2 WHERE c = 3 splits into a = 1 and b = 2.
    const qsizetype where = indexOfWord(nodes, u"WHERE", qsizetype(i));
    const size_t setEnd = where < 0 ? nodes.size() : size_t(where);
    QStringList assignments;
    for (NodeSpan item : splitAt(nodes.subspan(i + 1, setEnd - i - 1), u',')) assignments << assignment(item, scope);
    SqlWriter out;
    out << QStringLiteral("UPDATE") << target.sql << QStringLiteral("SET") << assignments.join(QStringLiteral(", "));
    if (where >= 0) out << QStringLiteral("WHERE") << translateExpression(nodes.subspan(size_t(where) + 1), scope);
    return {out.text(), isCatalogTable(target.table)};
}

DmlTranslation remove(NodeSpan nodes, OracleScope &scope) {
    refuseReturning(nodes, 1);
    size_t i = 1;
    // Oracle's DELETE may omit FROM; it is skipped when present, and DELETE FROM is always
    // written.
    if (i < nodes.size() && nodes[i].isWord(u"FROM")) ++i;
    const TableReference target = translateTableReference(nodes, i, scope, TablePlace::DmlTarget);
    if (target.dual || target.table.isEmpty()) throwUnsupported(QStringLiteral("DELETE from DUAL or from a subquery"));
    QueryLevelInScope level(scope);
    level.add(tableInScope(target));
    SqlWriter out;
    out << QStringLiteral("DELETE FROM") << target.sql;
    i = target.end;
    if (i < nodes.size()) {
        // Any node after the target other than WHERE, and a WHERE with nothing after it, gives a
        // syntax error that quotes the rest of the statement.
        if (!nodes[i].isWord(u"WHERE") || i + 1 >= nodes.size())
            throwSyntaxError(QStringLiteral("unexpected '%1' in DELETE").arg(oracleText(nodes.subspan(i))));
        out << QStringLiteral("WHERE") << translateExpression(nodes.subspan(i + 1), scope);
    }
    return {out.text(), isCatalogTable(target.table)};
}

} // namespace

// The first node picks the translation, so the statement must hold at least one node. MERGE is
// refused by name; any other first word is a syntax error.
DmlTranslation translateDml(NodeSpan statement, OracleScope &scope) {
    if (statement.front().isWord(u"INSERT")) return insert(statement, scope);
    if (statement.front().isWord(u"UPDATE")) return update(statement, scope);
    if (statement.front().isWord(u"DELETE")) return remove(statement, scope);
    if (statement.front().isWord(u"MERGE")) throwUnsupported(QStringLiteral("MERGE"));
    throwSyntaxError(QStringLiteral("expected INSERT, UPDATE or DELETE"));
}

} // namespace nexor::db::sqlite
