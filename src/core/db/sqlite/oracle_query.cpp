#include "core/db/sqlite/oracle_query.h"

#include "core/db/sqlite/oracle_conditions.h"
#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_expression.h"
#include "core/db/sqlite/oracle_from_clause.h"
#include "core/db/sqlite/oracle_names.h"
#include "core/db/sqlite/oracle_order_by.h"
#include "core/db/sqlite/oracle_outer_join.h"
#include "core/db/sqlite/oracle_query_parts.h"
#include "core/db/sqlite/oracle_select_list.h"
#include "core/db/sqlite/oracle_sql_writer.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>

namespace nexor::db::sqlite {

namespace {

// A query in SQLite's dialect, and whether it gives one row at most whatever the data.
struct QueryText {
    QString sql;
    bool atMostOneRow = false;
};

// A SELECT that aggregates without GROUP BY, that ROWNUM keeps to one row (or none), or
// that reads DUAL alone.
bool givesAtMostOneRow(const SelectClauses &clauses, const std::optional<QString> &limit, const std::vector<TableReference> &tables) {
    if (!clauses.groupBy && (clauses.having || selectListAggregates(clauses.selectList))) return true;
    if (limit && (*limit == QLatin1String("0") || *limit == QLatin1String("1"))) return true;
    return tables.size() == 1 && tables.front().dual;
}

QueryText translateRows(NodeSpan nodes, OracleScope &scope);

QueryText translateSelect(NodeSpan core, OracleScope &scope, bool compoundMember) {
    std::vector<FieldType> *const resultTypes = std::exchange(scope.resultTypes, nullptr);
    const SelectClauses clauses = splitSelect(core);
    if (clauses.selectList.empty()) throwSyntaxError(QStringLiteral("missing select list"));
    if (!clauses.from) throw DatabaseError(QStringLiteral("ORA-00923: FROM keyword not found where expected"));

    std::vector<NodeSpan> conditions = clauses.where ? splitConjuncts(*clauses.where) : std::vector<NodeSpan>{};
    std::optional<QString> limit;
    for (auto it = conditions.begin(); it != conditions.end();) {
        if (auto rows = rownumLimit(*it, scope)) {
            if (limit) throwUnsupported(QStringLiteral("More than one ROWNUM condition"));
            limit = rows;
            it = conditions.erase(it);
        } else {
            ++it;
        }
    }
    // Oracle counts ROWNUM before grouping and sorting; a LIMIT would count after them.
    if (limit && (clauses.orderBy || clauses.groupBy || clauses.having || clauses.distinct || selectListAggregates(clauses.selectList)))
        throwUnsupported(QStringLiteral("ROWNUM in WHERE of a SELECT that also sorts, groups or aggregates (filter ROWNUM in an outer query)"));

    // The FROM clause goes first: every other clause sees its tables.
    QueryLevelInScope level(scope);
    QString from;
    std::vector<TableReference> tables;
    QString allColumns = QStringLiteral("*");
    if (usesJoinSyntax(*clauses.from)) {
        from = translateJoinedFrom(*clauses.from, scope, level);
    } else {
        tables = translateFromList(*clauses.from, scope);
        for (const TableReference &table : tables) level.add(tableInScope(table));
        std::vector<size_t> joinedOrder;
        from = joinFromList(tables, conditions, scope, joinedOrder);
        // An outer join may join a table later than the FROM list names it; * keeps the
        // FROM list's order, which fields read by position rely on.
        if (!std::is_sorted(joinedOrder.begin(), joinedOrder.end())) {
            QStringList qualified;
            for (const TableReference &table : tables) qualified << sqliteName(table.reference) + QStringLiteral(".*");
            allColumns = qualified.join(QStringLiteral(", "));
        }
    }

    SqlWriter out;
    out << QStringLiteral("SELECT");
    if (clauses.distinct) out << QStringLiteral("DISTINCT");
    out << translateSelectList(clauses.selectList, scope, resultTypes, allColumns) << QStringLiteral("FROM") << from;
    if (!conditions.empty()) {
        QStringList texts;
        for (NodeSpan condition : conditions) texts << translateExpression(condition, scope);
        out << QStringLiteral("WHERE") << texts.join(QStringLiteral(" AND "));
    }
    if (clauses.groupBy) out << QStringLiteral("GROUP BY") << translateExpressionList(*clauses.groupBy, scope);
    if (clauses.having) out << QStringLiteral("HAVING") << translateExpression(*clauses.having, scope);
    if (clauses.orderBy) out << QStringLiteral("ORDER BY") << translateOrderByItems(*clauses.orderBy, scope);
    if (limit) out << QStringLiteral("LIMIT") << *limit;
    const bool oneRow = givesAtMostOneRow(clauses, limit, tables);
    // SQLite takes LIMIT only after the last member of a compound query.
    if (compoundMember && limit) return {QStringLiteral("SELECT * FROM (") + out.text() + u')', oneRow};
    return {out.text(), oneRow};
}

QueryText translateQueryMember(NodeSpan member, OracleScope &scope, bool compoundMember) {
    if (member.empty()) throwSyntaxError(QStringLiteral("missing query"));
    if (member.size() == 1 && member.front().isSubquery()) {
        QueryText inner = translateRows(member.front().children, scope);
        inner.sql = QStringLiteral("SELECT * FROM (") + inner.sql + u')';
        return inner;
    }
    if (!member.front().isWord(u"SELECT")) throwSyntaxError(QStringLiteral("expected SELECT at '%1'").arg(oracleText(member.first(1))));
    return translateSelect(member, scope, compoundMember);
}

QString translateWith(const std::vector<CommonTable> &tables, OracleScope &scope) {
    QStringList definitions;
    for (const CommonTable &table : tables) {
        QString definition = sqliteName(table.name->token);
        if (table.columns) {
            QStringList columns;
            for (NodeSpan column : splitAt(table.columns->children, u','))
                columns << (column.size() == 1 && column.front().isName() ? sqliteName(column.front().token)
                                                                          : translateExpression(column, scope));
            definition += u'(' + columns.join(QStringLiteral(", ")) + u')';
        }
        definitions << definition + QStringLiteral(" AS (") + translateQuery(table.query->children, scope) + u')';
    }
    return QStringLiteral("WITH ") + definitions.join(QStringLiteral(", "));
}

QueryText translateRows(NodeSpan nodes, OracleScope &scope) {
    if (nodes.empty()) throwSyntaxError(QStringLiteral("missing query"));
    SqlWriter out;
    size_t mainQuery = 0;
    if (nodes.front().isWord(u"WITH")) {
        std::vector<FieldType> *const resultTypes = std::exchange(scope.resultTypes, nullptr);
        out << translateWith(splitWith(nodes, mainQuery), scope);
        scope.resultTypes = resultTypes;
    }
    QueryMembers split = splitMembers(nodes.subspan(mainQuery));
    if (split.members.size() == 1) {
        const QueryText member = translateQueryMember(split.members.front(), scope, false);
        out << member.sql;
        return {out.text(), member.atMostOneRow};
    }

    // The ORDER BY after the last member sorts the whole compound.
    NodeSpan last = split.members.back();
    std::optional<NodeSpan> orderBy;
    for (size_t i = 0; i + 1 < last.size(); ++i) {
        if (isWordPair(last, qsizetype(i), u"ORDER", u"BY")) {
            orderBy = last.subspan(i + 2);
            split.members.back() = last.first(i);
            break;
        }
    }
    for (size_t m = 0; m < split.members.size(); ++m) {
        if (m > 0) out << split.operators[qsizetype(m - 1)];
        out << translateQueryMember(split.members[m], scope, true).sql;
    }
    if (orderBy) out << QStringLiteral("ORDER BY") << translateOrderByItems(*orderBy, scope);
    return {out.text(), false};
}

// A scalar subquery read through ORA_SINGLE_ROW(), which fails on its second row; without
// arguments it counts the rows of the query it stands in, never those of an outer one. The
// columns come back bare, so they keep the affinity SQLite compares them by: a value that
// passed through a function would compare as none. The common table names the columns.
QString singleRowOf(const QString &rows, NodeSpan query) {
    const std::optional<qsizetype> count = selectedColumnCount(query);
    if (!count) throwUnsupported(QStringLiteral("A subquery that selects * where a single value is expected (name its column)"));
    QStringList columns;
    for (qsizetype c = 1; c <= *count; ++c) columns << QStringLiteral("C%1").arg(c);
    const QString list = columns.join(QStringLiteral(", "));
    return QStringLiteral("WITH \"ORA$ROWS\"(") + list + QStringLiteral(") AS (") + rows + QStringLiteral(") SELECT ") + list +
           QStringLiteral(" FROM (SELECT ") + list +
           QStringLiteral(", ORA_SINGLE_ROW() AS \"ORA$SINGLE\" FROM \"ORA$ROWS\") WHERE \"ORA$SINGLE\"");
}

} // namespace

QString translateQuery(NodeSpan nodes, OracleScope &scope, QueryUse use) {
    const QueryText query = translateRows(nodes, scope);
    if (use == QueryUse::Rows || query.atMostOneRow) return query.sql;
    return singleRowOf(query.sql, nodes);
}

} // namespace nexor::db::sqlite
