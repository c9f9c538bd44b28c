#include "core/db/sqlite/translate/query.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/expression.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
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

// Translates the items of a select list. Every item keeps the column name Oracle would
// give it: an alias comes back upper case unless it was quoted, and an expression without
// alias is named by its own text in upper case, as Oracle does. When types is given, it
// receives each item's type, or nothing when an item is a '*'. A bare '*' becomes allColumns.
QString translateSelectList(NodeSpan items, OracleScope &scope, std::vector<FieldType> *types = nullptr,
                            const QString &allColumns = QStringLiteral("*"));

// True when the select list calls an aggregate function (COUNT, SUM, ...) outside OVER.
bool selectListAggregates(NodeSpan items);

// True when the FROM clause joins with JOIN ... ON / USING rather than with commas.
bool usesJoinSyntax(NodeSpan from);

// The tables of a comma-joined FROM list, in order.
std::vector<TableReference> translateFromList(NodeSpan from, OracleScope &scope);

// A FROM clause written with JOIN syntax, translated as a whole. Each table joins the level
// as it is read, so the ON conditions after it see it.
QString translateJoinedFrom(NodeSpan from, OracleScope &scope, QueryLevelInScope &level);

// Joins the tables of a comma-joined FROM list. A table that WHERE conditions mark with (+)
// is the optional side of an Oracle outer join: it becomes LEFT JOIN table ON <those
// conditions>, placed right after the tables its conditions need, so the rows of the other
// side stay when it has no match. conditions holds the AND-ed WHERE conditions on entry and
// those left for the WHERE clause on return. joinedOrder receives the tables' indexes in the
// order they are joined.
QString joinFromList(const std::vector<TableReference> &tables, std::vector<WhereCondition> &conditions, OracleScope &scope,
                     std::vector<size_t> &joinedOrder);

// For a condition that limits ROWNUM (ROWNUM <= n, ROWNUM < n, n >= ROWNUM, ROWNUM = 1) the
// number of rows to keep, as a LIMIT expression; nothing for a condition without ROWNUM.
// Any other use of ROWNUM is refused.
std::optional<QString> rownumLimit(WhereCondition &condition, OracleScope &scope);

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
    if (!clauses.from) fail(Fault::FromNotFound);

    std::vector<WhereCondition> conditions = clauses.where ? parseWhere(*clauses.where, scope) : std::vector<WhereCondition>{};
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
        for (WhereCondition &condition : conditions) texts << translateCondition(condition, scope);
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

namespace {

enum class Clause { From, Where, GroupBy, Having, OrderBy, ForUpdate };

struct ClauseStart {
    Clause clause;
    size_t keyword;  // index of its first keyword
    size_t body;     // index of its first node after the keyword(s)
};

std::optional<ClauseStart> clauseAt(NodeSpan nodes, size_t i) {
    const qsizetype k = qsizetype(i);
    if (nodes[i].isWord(u"FROM")) return ClauseStart{Clause::From, i, i + 1};
    if (nodes[i].isWord(u"WHERE")) return ClauseStart{Clause::Where, i, i + 1};
    if (nodes[i].isWord(u"HAVING")) return ClauseStart{Clause::Having, i, i + 1};
    if (isWordPair(nodes, k, u"GROUP", u"BY")) return ClauseStart{Clause::GroupBy, i, i + 2};
    if (isWordPair(nodes, k, u"ORDER", u"BY")) return ClauseStart{Clause::OrderBy, i, i + 2};
    if (isWordPair(nodes, k, u"FOR", u"UPDATE")) return ClauseStart{Clause::ForUpdate, i, nodes.size()};
    if (isWordPair(nodes, k, u"CONNECT", u"BY") || isWordPair(nodes, k, u"START", u"WITH"))
        throwUnsupported(QStringLiteral("A hierarchical query (CONNECT BY)"));
    if (isWordPair(nodes, k, u"ORDER", u"SIBLINGS")) throwUnsupported(QStringLiteral("ORDER SIBLINGS BY"));
    if (nodes[i].isWord(u"INTO")) throwUnsupported(QStringLiteral("SELECT ... INTO outside PL/SQL"));
    for (QStringView word : {u"MODEL", u"PIVOT", u"UNPIVOT", u"OFFSET", u"FETCH"})
        if (nodes[i].isWord(word)) throwUnsupported(word.toString());
    return std::nullopt;
}

} // namespace

SelectClauses splitSelect(NodeSpan core) {
    SelectClauses clauses;
    std::vector<ClauseStart> starts;
    for (size_t i = 1; i < core.size(); ++i)
        if (const auto start = clauseAt(core, i)) starts.push_back(*start);
    const size_t listEnd = starts.empty() ? core.size() : starts.front().keyword;
    size_t listStart = 1;
    if (listStart < listEnd && (core[listStart].isWord(u"DISTINCT") || core[listStart].isWord(u"UNIQUE"))) {
        clauses.distinct = true;
        ++listStart;
    } else if (listStart < listEnd && core[listStart].isWord(u"ALL")) {
        ++listStart;
    }
    clauses.selectList = core.subspan(listStart, listEnd - listStart);
    for (size_t s = 0; s < starts.size(); ++s) {
        const size_t end = s + 1 < starts.size() ? starts[s + 1].keyword : core.size();
        const size_t body = std::min(starts[s].body, end);
        const NodeSpan span = core.subspan(body, end - body);
        std::optional<NodeSpan> *slot = nullptr;
        switch (starts[s].clause) {
        case Clause::From: slot = &clauses.from; break;
        case Clause::Where: slot = &clauses.where; break;
        case Clause::GroupBy: slot = &clauses.groupBy; break;
        case Clause::Having: slot = &clauses.having; break;
        case Clause::OrderBy: slot = &clauses.orderBy; break;
        case Clause::ForUpdate: continue;  // row locks mean nothing to one embedded connection
        }
        if (slot->has_value()) throwSyntaxError(QStringLiteral("a clause appears twice in one SELECT"));
        if (span.empty()) throwSyntaxError(QStringLiteral("an empty clause"));
        *slot = span;
    }
    return clauses;
}

QueryMembers splitMembers(NodeSpan body) {
    QueryMembers split;
    size_t memberStart = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        QString op;
        size_t width = 1;
        if (body[i].isWord(u"UNION")) {
            const bool all = i + 1 < body.size() && body[i + 1].isWord(u"ALL");
            op = all ? QStringLiteral("UNION ALL") : QStringLiteral("UNION");
            width = all ? 2 : 1;
        } else if (body[i].isWord(u"INTERSECT")) {
            op = QStringLiteral("INTERSECT");
        } else if (body[i].isWord(u"MINUS") || body[i].isWord(u"EXCEPT")) {
            op = QStringLiteral("EXCEPT");
        } else {
            continue;
        }
        split.members.push_back(body.subspan(memberStart, i - memberStart));
        split.operators << op;
        memberStart = i + width;
        i += width - 1;
    }
    split.members.push_back(body.subspan(memberStart));
    return split;
}

std::vector<CommonTable> splitWith(NodeSpan nodes, size_t &mainQuery) {
    std::vector<CommonTable> tables;
    size_t i = 1;
    while (true) {
        if (i >= nodes.size() || !nodes[i].isName()) throwSyntaxError(QStringLiteral("expected a name after WITH"));
        CommonTable table{&nodes[i], nullptr, nullptr};
        ++i;
        if (i < nodes.size() && nodes[i].group) table.columns = &nodes[i++];
        if (i + 1 >= nodes.size() || !nodes[i].isWord(u"AS") || !nodes[i + 1].isSubquery())
            throwSyntaxError(QStringLiteral("expected AS (query) in WITH"));
        table.query = &nodes[i + 1];
        tables.push_back(table);
        i += 2;
        if (i < nodes.size() && nodes[i].isPunct(u',')) ++i;
        else break;
    }
    mainQuery = i;
    return tables;
}

std::optional<qsizetype> selectedColumnCount(NodeSpan query) {
    size_t mainQuery = 0;
    if (!query.empty() && query.front().isWord(u"WITH")) splitWith(query, mainQuery);
    const NodeSpan first = splitMembers(query.subspan(mainQuery)).members.front();
    if (first.size() == 1 && first.front().isSubquery()) return selectedColumnCount(first.front().children);
    const std::vector<NodeSpan> items = splitAt(splitSelect(first).selectList, u',');
    for (NodeSpan item : items)
        if (!item.empty() && item.back().isOperator(u"*")) return std::nullopt;
    return qsizetype(items.size());
}

namespace {

// Names that are not columns although they look like one.
bool isPseudoColumn(const SqlNode &node) { return node.is(PseudoColumn); }

// A column reference (name, alias.name, schema.table.name): SQLite names it as Oracle does.
bool isColumnReference(NodeSpan item, const OracleCatalog &catalog) {
    if (item.empty() || item.size() % 2 == 0 || item.size() > 5) return false;
    QStringList parts;
    for (size_t i = 0; i < item.size(); ++i) {
        if (i % 2 == 1 ? !item[i].isPunct(u'.') : !item[i].isName()) return false;
        if (i % 2 == 0) parts << oracleName(item[i].token);
    }
    if (parts.size() == 1) return !isPseudoColumn(item[0]) && !isExpressionKeyword(item[0]);
    if (parts.last() == u"NEXTVAL" || parts.last() == u"CURRVAL") return false;
    return catalog.routine(parts.join(u'.')) == nullptr;
}

// Oracle's heading for an expression: its text in upper case without blanks.
QString oracleHeading(NodeSpan nodes) {
    QString heading;
    for (const SqlNode &node : nodes) {
        if (node.group) heading += u'(' + oracleHeading(node.children) + u')';
        else if (node.token.kind == SqlToken::QuotedIdentifier) heading += node.token.text;
        else heading += node.token.text.toUpper();
    }
    return heading;
}

// Splits "expression [AS] alias"; the alias is empty when there is none.
NodeSpan splitAlias(NodeSpan item, const SqlNode *&alias) {
    alias = nullptr;
    const size_t n = item.size();
    if (n < 2) return item;
    const SqlNode &last = item[n - 1];
    if (!last.isName() || isExpressionKeyword(last)) return item;
    if (item[n - 2].isWord(u"AS")) {
        alias = &last;
        return item.first(n - 2);
    }
    if (!endsExpression(item[n - 2])) return item;
    alias = &last;
    return item.first(n - 1);
}

// One item, its type left in type (Unknown for a '*').
QString selectItem(NodeSpan item, OracleScope &scope, FieldType &type) {
    if (item.empty()) throwSyntaxError(QStringLiteral("missing select list item"));
    type = FieldType::Unknown;
    if (item.back().isOperator(u"*")) return translateExpression(item, scope);
    const SqlNode *alias = nullptr;
    const NodeSpan expression = splitAlias(item, alias);
    if (expression.empty()) throwSyntaxError(QStringLiteral("missing expression before alias"));
    const TypedSql typed = translateTypedExpression(expression, scope, RownumUse::RowNumber);
    type = typed.type;
    if (alias) return typed.sql + QStringLiteral(" AS ") + sqliteName(alias->token);
    if (isColumnReference(expression, scope.catalog)) return typed.sql;
    return typed.sql + QStringLiteral(" AS ") + sqliteName(oracleHeading(expression));
}

bool aggregates(NodeSpan nodes) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SqlNode &node = nodes[i];
        if (node.group) {
            if (!node.isSubquery() && aggregates(node.children)) return true;
            continue;
        }
        const bool call = i + 1 < nodes.size() && nodes[i + 1].group;
        const bool windowed = i + 2 < nodes.size() && nodes[i + 2].isWord(u"OVER");
        if (call && !windowed && node.is(Aggregate)) return true;
    }
    return false;
}

} // namespace

QString translateSelectList(NodeSpan items, OracleScope &scope, std::vector<FieldType> *types, const QString &allColumns) {
    QStringList texts;
    bool star = false;
    for (NodeSpan item : splitAt(items, u',')) {
        FieldType type = FieldType::Unknown;
        texts << (item.size() == 1 && item.front().isOperator(u"*") ? allColumns : selectItem(item, scope, type));
        star = star || item.back().isOperator(u"*");
        if (types) types->push_back(type);
    }
    if (types && star) types->clear();
    return texts.join(QStringLiteral(", "));
}

bool selectListAggregates(NodeSpan items) { return aggregates(items); }

namespace {

bool startsJoin(const SqlNode &node) { return node.is(JoinWord); }

// The join operator words at nodes[i...] up to and including JOIN.
size_t joinOperator(NodeSpan nodes, size_t i, SqlWriter &out) {
    while (i < nodes.size() && !nodes[i].isWord(u"JOIN")) {
        if (!startsJoin(nodes[i]) && !nodes[i].isWord(u"OUTER"))
            throwSyntaxError(QStringLiteral("unexpected '%1' in a join").arg(oracleText(nodes.subspan(i, 1))));
        out << nodes[i].token.text.toUpper();
        ++i;
    }
    if (i >= nodes.size()) throwSyntaxError(QStringLiteral("missing JOIN"));
    out << QStringLiteral("JOIN");
    return i + 1;
}

QString usingColumns(const SqlNode &group) {
    QStringList names;
    for (NodeSpan column : splitAt(group.children, u',')) {
        if (column.size() != 1 || !column.front().isName()) throwSyntaxError(QStringLiteral("USING takes column names"));
        names << sqliteName(column.front().token);
    }
    return QStringLiteral("USING (") + names.join(QStringLiteral(", ")) + u')';
}

} // namespace

bool usesJoinSyntax(NodeSpan from) {
    for (const SqlNode &node : from)
        if (node.isWord(u"JOIN")) return true;
    return false;
}

std::vector<TableReference> translateFromList(NodeSpan from, OracleScope &scope) {
    std::vector<TableReference> items;
    for (NodeSpan item : splitAt(from, u',')) {
        TableReference ref = translateTableReference(item, 0, scope, TablePlace::FromList);
        if (ref.end != item.size())
            throwSyntaxError(QStringLiteral("unexpected '%1' in the FROM list").arg(oracleText(item.subspan(ref.end))));
        items.push_back(std::move(ref));
    }
    return items;
}

QString translateJoinedFrom(NodeSpan from, OracleScope &scope, QueryLevelInScope &level) {
    SqlWriter out;
    size_t i = 0;
    while (i < from.size()) {
        if (i > 0) {
            if (from[i].isPunct(u',')) {
                out << QStringLiteral(",");
                ++i;
            } else {
                i = joinOperator(from, i, out);
            }
        }
        const TableReference ref = translateTableReference(from, i, scope, TablePlace::FromList);
        level.add(tableInScope(ref));
        out << ref.sql;
        i = ref.end;
        if (i < from.size() && from[i].isWord(u"ON")) {
            size_t end = i + 1;
            while (end < from.size() && !startsJoin(from[end]) && !from[end].isPunct(u',')) ++end;
            out << QStringLiteral("ON") << translateExpression(from.subspan(i + 1, end - i - 1), scope);
            i = end;
        } else if (i + 1 < from.size() && from[i].isWord(u"USING") && from[i + 1].group) {
            out << usingColumns(from[i + 1]);
            i += 2;
        }
    }
    return out.text();
}

namespace {

struct TableUse {
    size_t table;
    bool optional;  // written with (+)
};

struct OuterJoin {
    std::vector<WhereCondition> conditions;
    std::set<size_t> needs;  // the tables its conditions refer to besides itself
};

std::optional<size_t> tableNamed(const std::vector<TableReference> &tables, const QString &reference) {
    for (size_t t = 0; t < tables.size(); ++t)
        if (!tables[t].reference.isEmpty() && tables[t].reference == reference) return t;
    return std::nullopt;
}

// The tables that the qualified column names of a condition refer to.
std::vector<TableUse> tableUses(const WhereCondition &condition, const std::vector<TableReference> &tables, const OracleCatalog &catalog) {
    std::vector<TableUse> uses;
    for (const ColumnInCondition &column : columnsOf(condition)) {
        const QStringList &parts = column.parts;
        if (parts.size() == 1) {
            if (column.marked)
                throwUnsupported(QStringLiteral("The outer-join marker on the unqualified column %1 (qualify it with its table)").arg(parts.front()));
            continue;
        }
        const QString qualifier = parts.size() == 3 && catalog.isSchema(parts[0]) ? parts[1] : parts[0];
        if (const auto table = tableNamed(tables, qualifier)) uses.push_back({*table, column.marked});
        else if (column.marked) fail(Fault::InvalidIdentifier, parts.join(u'.'));
    }
    return uses;
}

} // namespace

QString joinFromList(const std::vector<TableReference> &tables, std::vector<WhereCondition> &conditions, OracleScope &scope,
                     std::vector<size_t> &joinedOrder) {
    joinedOrder.clear();
    std::map<size_t, OuterJoin> joins;
    std::vector<WhereCondition> remaining;
    for (WhereCondition &condition : conditions) {
        if (!condition.marked) {
            remaining.push_back(std::move(condition));
            continue;
        }
        if (condition.topLevelOr)
            fail(Fault::OuterJoinInOrOrIn);
        const std::vector<TableUse> uses = tableUses(condition, tables, scope.catalog);
        std::set<size_t> optional;
        for (const TableUse &use : uses)
            if (use.optional) optional.insert(use.table);
        if (optional.size() != 1)
            fail(Fault::OuterJoinOfSeveralTables, oracleText(condition.text));
        OuterJoin &join = joins[*optional.begin()];
        for (const TableUse &use : uses)
            if (use.table != *optional.begin()) join.needs.insert(use.table);
        join.conditions.push_back(std::move(condition));
    }
    conditions = std::move(remaining);
    std::set<size_t> optional;
    for (const auto &join : joins) optional.insert(join.first);

    SqlWriter out;
    std::set<size_t> placed;
    auto placeReadyJoins = [&] {
        for (bool progress = true; progress;) {
            progress = false;
            for (auto it = joins.begin(); it != joins.end(); ++it) {
                if (!std::includes(placed.begin(), placed.end(), it->second.needs.begin(), it->second.needs.end())) continue;
                QStringList on;
                for (WhereCondition &condition : it->second.conditions) on << translateCondition(condition, scope, true);
                out << QStringLiteral("LEFT JOIN") << tables[it->first].sql << QStringLiteral("ON") << on.join(QStringLiteral(" AND "));
                placed.insert(it->first);
                joinedOrder.push_back(it->first);
                joins.erase(it);
                progress = true;
                break;
            }
        }
    };
    for (size_t t = 0; t < tables.size(); ++t) {
        if (optional.count(t)) continue;
        if (!placed.empty()) out << QStringLiteral(",");
        out << tables[t].sql;
        placed.insert(t);
        joinedOrder.push_back(t);
        placeReadyJoins();
    }
    if (!joins.empty())
        fail(Fault::OuterJoinBothWays);
    return out.text();
}

namespace {

[[noreturn]] void refuseRownum(NodeSpan condition) {
    throwUnsupported(QStringLiteral("ROWNUM in the condition '%1' (use ROWNUM <= n, ROWNUM < n or ROWNUM = 1 AND-ed into WHERE)")
                         .arg(oracleText(condition)));
}

} // namespace

std::optional<QString> rownumLimit(WhereCondition &condition, OracleScope &scope) {
    if (!condition.rownum) return std::nullopt;
    const std::optional<RownumComparison> rownum = rownumComparison(condition, scope);
    if (!rownum) refuseRownum(condition.text);
    // SQLite takes a negative LIMIT for no limit at all, where Oracle keeps no row.
    const std::optional<qlonglong> value = rownum->integer;
    if (rownum->op == u"<=") return value ? QString::number(qMax(0LL, *value)) : QStringLiteral("MAX(%1, 0)").arg(rownum->bound);
    if (rownum->op == u"<") return value ? QString::number(qMax(0LL, *value - 1)) : QStringLiteral("MAX((%1) - 1, 0)").arg(rownum->bound);
    if (rownum->op == u"=" && value == 1) return QStringLiteral("1");
    refuseRownum(condition.text);
}

namespace {

QString orderItem(NodeSpan item, OracleScope &scope) {
    QString nulls;
    if (item.size() >= 2 && item[item.size() - 2].isWord(u"NULLS") &&
        (item.back().isWord(u"FIRST") || item.back().isWord(u"LAST"))) {
        nulls = QStringLiteral("NULLS ") + item.back().token.text.toUpper();
        item = item.first(item.size() - 2);
    }
    bool descending = false;
    if (!item.empty() && (item.back().isWord(u"ASC") || item.back().isWord(u"DESC"))) {
        descending = item.back().isWord(u"DESC");
        item = item.first(item.size() - 1);
    }
    if (item.empty()) throwSyntaxError(QStringLiteral("missing expression in ORDER BY"));
    if (nulls.isEmpty()) nulls = descending ? QStringLiteral("NULLS FIRST") : QStringLiteral("NULLS LAST");
    return translateExpression(item, scope) + (descending ? QStringLiteral(" DESC ") : QStringLiteral(" ASC ")) + nulls;
}

} // namespace

QString translateOrderByItems(NodeSpan items, OracleScope &scope) {
    QStringList texts;
    for (NodeSpan item : splitAt(items, u',')) texts << orderItem(item, scope);
    return texts.join(QStringLiteral(", "));
}


bool isClauseWord(const SqlNode &node) { return node.is(ClauseWord); }

TableReference translateTableReference(NodeSpan nodes, size_t start, OracleScope &scope, TablePlace place) {
    if (start >= nodes.size()) throwSyntaxError(QStringLiteral("missing table name"));
    TableReference ref;
    size_t i = start;
    // SQLite takes no alias on the target of a statement inside a trigger.
    const bool aliasAllowed = !(scope.triggerBody && place == TablePlace::DmlTarget);
    QString body;
    QString defaultAlias;
    if (nodes[i].group) {
        if (!nodes[i].isSubquery()) throwUnsupported(QStringLiteral("A parenthesized join"));
        body = u'(' + translateQuery(nodes[i].children, scope) + u')';
        ++i;
    } else {
        if (nodes[i].isWord(u"TABLE") || nodes[i].isWord(u"LATERAL") || nodes[i].isWord(u"ONLY"))
            throwUnsupported(QStringLiteral("%1 (...) in a FROM list").arg(nodes[i].token.text.toUpper()));
        QStringList parts;
        while (true) {
            if (!nodes[i].isName()) throwSyntaxError(QStringLiteral("expected a table name at '%1'").arg(nodes[i].token.text));
            parts << oracleName(nodes[i].token);
            ++i;
            if (i + 1 < nodes.size() && nodes[i].isPunct(u'.')) ++i;
            else break;
        }
        if (i < nodes.size() && nodes[i].isOperator(u"@")) throwUnsupported(QStringLiteral("A database link (@)"));
        if (parts.size() > 2) throwUnsupported(QStringLiteral("The table name '%1'").arg(parts.join(u'.')));
        ref.dual = parts.last() == u"DUAL" && (parts.size() == 1 || parts.first() == u"SYS");
        ref.table = parts.join(u'.');
        ref.reference = parts.last();
        if (ref.dual) {
            body = QStringLiteral("(SELECT 'X' AS DUMMY)");
            defaultAlias = QStringLiteral("DUAL");
        } else {
            body = sqliteObjectName(parts);
            if (parts.size() == 2 && aliasAllowed) defaultAlias = sqliteName(parts.last());
        }
    }
    QString alias;
    if (i < nodes.size() && nodes[i].isWord(u"AS")) ++i;
    if (i < nodes.size() && nodes[i].isName() && !isClauseWord(nodes[i])) {
        if (!aliasAllowed)
            throwUnsupported(QStringLiteral("A table alias in a statement inside a trigger"));
        alias = sqliteName(nodes[i].token);
        ref.reference = oracleName(nodes[i].token);
        ++i;
    } else if (!defaultAlias.isEmpty()) {
        alias = defaultAlias;
    } else if (!ref.table.isEmpty()) {
        ref.reference = ref.table;
    }
    ref.sql = alias.isEmpty() ? body : body + QStringLiteral(" AS ") + alias;
    ref.end = i;
    return ref;
}


namespace {

bool isCatalogTable(const QString &table) { return table.startsWith(QStringLiteral("ORA$")); }

// A target column, written bare or qualified by the table's alias.
QString targetColumn(NodeSpan column) {
    if (column.empty() || !column.back().isName()) throwSyntaxError(QStringLiteral("expected a column name"));
    for (size_t i = 0; i < column.size(); ++i)
        if (i % 2 == 1 ? !column[i].isPunct(u'.') : !column[i].isName())
            throwSyntaxError(QStringLiteral("expected a column name at '%1'").arg(oracleText(column)));
    return sqliteName(column.back().token);
}

QString columnList(const SqlNode &group) {
    QStringList columns;
    for (NodeSpan column : splitAt(group.children, u',')) columns << targetColumn(column);
    return u'(' + columns.join(QStringLiteral(", ")) + u')';
}

void refuseReturning(NodeSpan nodes, size_t from) {
    if (indexOfWord(nodes, u"RETURNING", qsizetype(from)) >= 0) throwUnsupported(QStringLiteral("RETURNING ... INTO"));
    for (size_t i = from; i + 1 < nodes.size(); ++i)
        if (isWordPair(nodes, qsizetype(i), u"LOG", u"ERRORS")) throwUnsupported(QStringLiteral("LOG ERRORS"));
}

DmlTranslation insert(NodeSpan nodes, OracleScope &scope) {
    if (nodes.size() > 1 && (nodes[1].isWord(u"ALL") || nodes[1].isWord(u"FIRST")))
        throwUnsupported(QStringLiteral("A multi-table INSERT"));
    if (nodes.size() < 3 || !nodes[1].isWord(u"INTO")) throwSyntaxError(QStringLiteral("expected INSERT INTO"));
    refuseReturning(nodes, 2);
    const TableReference target = translateTableReference(nodes, 2, scope, TablePlace::DmlTarget);
    if (target.dual || target.table.isEmpty()) throwUnsupported(QStringLiteral("INSERT into DUAL or into a subquery"));
    SqlWriter out;
    out << QStringLiteral("INSERT INTO") << target.sql;
    size_t i = target.end;
    if (i < nodes.size() && nodes[i].group && !nodes[i].isSubquery()) out << columnList(nodes[i++]);
    if (i < nodes.size() && nodes[i].isWord(u"VALUES")) {
        if (i + 2 != nodes.size() || !nodes[i + 1].group) throwSyntaxError(QStringLiteral("expected VALUES (...)"));
        out << QStringLiteral("VALUES") << u'(' + translateExpressionList(nodes[i + 1].children, scope) + u')';
    } else if (i < nodes.size()) {
        out << translateQuery(nodes.subspan(i), scope);
    } else {
        throwSyntaxError(QStringLiteral("missing VALUES or query in INSERT"));
    }
    return {out.text(), isCatalogTable(target.table)};
}

QString assignment(NodeSpan item, OracleScope &scope) {
    const qsizetype equals = [&] {
        for (size_t i = 0; i < item.size(); ++i)
            if (item[i].isOperator(u"=")) return qsizetype(i);
        return qsizetype(-1);
    }();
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
    if (target.dual) return {kNoOperation.toString(), false};
    if (target.table.isEmpty()) throwUnsupported(QStringLiteral("UPDATE of a subquery"));
    QueryLevelInScope level(scope);
    level.add(tableInScope(target));
    size_t i = target.end;
    if (i >= nodes.size() || !nodes[i].isWord(u"SET")) throwSyntaxError(QStringLiteral("expected SET in UPDATE"));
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
    if (i < nodes.size() && nodes[i].isWord(u"FROM")) ++i;
    const TableReference target = translateTableReference(nodes, i, scope, TablePlace::DmlTarget);
    if (target.dual || target.table.isEmpty()) throwUnsupported(QStringLiteral("DELETE from DUAL or from a subquery"));
    QueryLevelInScope level(scope);
    level.add(tableInScope(target));
    SqlWriter out;
    out << QStringLiteral("DELETE FROM") << target.sql;
    i = target.end;
    if (i < nodes.size()) {
        if (!nodes[i].isWord(u"WHERE") || i + 1 >= nodes.size())
            throwSyntaxError(QStringLiteral("unexpected '%1' in DELETE").arg(oracleText(nodes.subspan(i))));
        out << QStringLiteral("WHERE") << translateExpression(nodes.subspan(i + 1), scope);
    }
    return {out.text(), isCatalogTable(target.table)};
}

} // namespace

DmlTranslation translateDml(NodeSpan statement, OracleScope &scope) {
    if (statement.front().isWord(u"INSERT")) return insert(statement, scope);
    if (statement.front().isWord(u"UPDATE")) return update(statement, scope);
    if (statement.front().isWord(u"DELETE")) return remove(statement, scope);
    if (statement.front().isWord(u"MERGE")) throwUnsupported(QStringLiteral("MERGE"));
    throwSyntaxError(QStringLiteral("expected INSERT, UPDATE or DELETE"));
}

} // namespace nexor::db::sqlite
