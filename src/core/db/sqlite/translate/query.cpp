#include "core/db/sqlite/translate/query.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/catalog.h"
#include "core/db/sqlite/translate/expression.h"
#include "core/db/sqlite/translate/syntax.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// A query goes through the same stages as an expression: its tokens are read into a tree
// (QueryNode, its members' SelectNodes, their FROM items), the rewrites Oracle's dialect
// needs are passes over that tree (ROWNUM limits, outer joins, SELECT * in FROM order), and
// the tree is then written out. Every expression inside goes through the expression stage.
namespace nexor::db::sqlite {

namespace {

// ---- Reading: tokens to the tree ----

// Words that may follow a table reference and so are never its alias.
bool isClauseWord(const SqlNode &node) { return node.is(ClauseWord); }

// A table, view or subquery as a FROM list or a DML statement writes it.
struct TableSource {
    QStringList parts;               // the stored name's parts; empty for a subquery
    NodeSpan subquery;               // the query inside "(SELECT ...)"
    NodeSpan named;                  // the name or subquery as written, without its alias
    const SqlNode *alias = nullptr;  // the alias written after it
    QString reference;               // the name that qualifies its columns (see TableReference)
    bool dual = false;
    size_t end = 0;                  // index just after the source and its alias
};

TableSource readTableSource(NodeSpan nodes, size_t start, bool aliasAllowed) {
    if (start >= nodes.size()) throwSyntaxError(QStringLiteral("missing table name"));
    TableSource source;
    size_t i = start;
    if (nodes[i].group) {
        if (!nodes[i].isSubquery()) throwUnsupported(QStringLiteral("A parenthesized join"));
        source.subquery = nodes[i].children;
        ++i;
    } else {
        if (nodes[i].isWord(u"TABLE") || nodes[i].isWord(u"LATERAL") || nodes[i].isWord(u"ONLY"))
            throwUnsupported(QStringLiteral("%1 (...) in a FROM list").arg(nodes[i].token.text.toUpper()));
        while (true) {
            if (!nodes[i].isName()) throwSyntaxError(QStringLiteral("expected a table name at '%1'").arg(nodes[i].token.text));
            source.parts << oracleName(nodes[i].token);
            ++i;
            if (i + 1 < nodes.size() && nodes[i].isPunct(u'.')) ++i;
            else break;
        }
        if (i < nodes.size() && nodes[i].isOperator(u"@")) throwUnsupported(QStringLiteral("A database link (@)"));
        if (source.parts.size() > 2) throwUnsupported(QStringLiteral("The table name '%1'").arg(source.parts.join(u'.')));
        source.dual = source.parts.last() == u"DUAL" && (source.parts.size() == 1 || source.parts.first() == u"SYS");
        // Without an alias a table is known by its bare name where it can take that name as
        // its alias, otherwise by its whole stored name.
        const bool bareName = source.dual || (source.parts.size() == 2 && aliasAllowed);
        source.reference = bareName ? source.parts.last() : source.parts.join(u'.');
    }
    source.named = nodes.subspan(start, i - start);
    if (i < nodes.size() && nodes[i].isWord(u"AS")) ++i;
    if (i < nodes.size() && nodes[i].isName() && !isClauseWord(nodes[i])) {
        if (!aliasAllowed) throwUnsupported(QStringLiteral("A table alias in a statement inside a trigger"));
        source.alias = &nodes[i];
        source.reference = oracleName(nodes[i].token);
        ++i;
    }
    source.end = i;
    return source;
}

// One item of a FROM clause and how it joins the items before it.
struct FromItem {
    TableSource source;
    size_t written = 0;                       // its place in the FROM clause as written
    QString join;                             // "," or a JOIN operator; empty for the first item
    std::optional<NodeSpan> on;               // the ON condition of a JOIN
    const SqlNode *usingColumns = nullptr;    // the group after USING
    std::vector<WhereCondition> outerJoinOn;  // WHERE conditions an Oracle outer join moved here
};

// One SELECT. The passes fill in what follows the clauses.
struct SelectNode {
    bool distinct = false;
    NodeSpan selectList;
    bool joinSyntax = false;  // FROM joins with JOIN ... ON / USING rather than with commas
    std::vector<FromItem> from;
    std::vector<WhereCondition> where;
    std::optional<NodeSpan> groupBy, having, orderBy;

    std::optional<NodeSpan> forUpdate;            // what follows FOR UPDATE (OF ..., NOWAIT)
    std::optional<QString> limit;                 // the ROWNUM limit, as a LIMIT expression
    QString allColumns = QStringLiteral("*");     // what a bare * in the select list stands for
};

struct QueryNode;

// A member of a query joined by set operators: a SELECT, or a parenthesized query.
struct QueryMember {
    std::unique_ptr<QueryNode> parenthesized;
    SelectNode select;
};

// An optional WITH, one SELECT or several joined by UNION [ALL], INTERSECT and MINUS, and
// a closing ORDER BY.
struct CommonTable {
    const SqlNode *name;
    const SqlNode *columns;  // the group of column names, or nullptr
    const SqlNode *query;
};

struct QueryNode {
    std::vector<CommonTable> with;
    std::vector<QueryMember> members;
    QStringList operators;  // in SQLite's words, one between each two members
    std::optional<NodeSpan> orderBy;
};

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

// Splits one SELECT into its clauses, each without its leading keyword(s); refuses the
// clauses SQLite has no equivalent for.
void readClauses(NodeSpan core, SelectNode &node, std::optional<NodeSpan> &from, std::optional<NodeSpan> &where) {
    std::vector<ClauseStart> starts;
    for (size_t i = 1; i < core.size(); ++i)
        if (const auto start = clauseAt(core, i)) starts.push_back(*start);
    const size_t listEnd = starts.empty() ? core.size() : starts.front().keyword;
    size_t listStart = 1;
    if (listStart < listEnd && (core[listStart].isWord(u"DISTINCT") || core[listStart].isWord(u"UNIQUE"))) {
        node.distinct = true;
        ++listStart;
    } else if (listStart < listEnd && core[listStart].isWord(u"ALL")) {
        ++listStart;
    }
    node.selectList = core.subspan(listStart, listEnd - listStart);
    for (size_t s = 0; s < starts.size(); ++s) {
        const size_t end = s + 1 < starts.size() ? starts[s + 1].keyword : core.size();
        const size_t body = std::min(starts[s].body, end);
        const NodeSpan span = core.subspan(body, end - body);
        std::optional<NodeSpan> *slot = nullptr;
        switch (starts[s].clause) {
        case Clause::From: slot = &from; break;
        case Clause::Where: slot = &where; break;
        case Clause::GroupBy: slot = &node.groupBy; break;
        case Clause::Having: slot = &node.having; break;
        case Clause::OrderBy: slot = &node.orderBy; break;
        case Clause::ForUpdate:  // kept for an engine that locks rows
            node.forUpdate = core.subspan(starts[s].keyword + 2, end - starts[s].keyword - 2);
            continue;
        }
        if (slot->has_value()) throwSyntaxError(QStringLiteral("a clause appears twice in one SELECT"));
        if (span.empty()) throwSyntaxError(QStringLiteral("an empty clause"));
        *slot = span;
    }
}

bool startsJoin(const SqlNode &node) { return node.is(JoinWord); }

// The join operator words at nodes[i...] up to and including JOIN; i moves past them.
QString readJoinOperator(NodeSpan nodes, size_t &i) {
    SqlWriter out;
    while (i < nodes.size() && !nodes[i].isWord(u"JOIN")) {
        if (!startsJoin(nodes[i]) && !nodes[i].isWord(u"OUTER"))
            throwSyntaxError(QStringLiteral("unexpected '%1' in a join").arg(oracleText(nodes.subspan(i, 1))));
        out << nodes[i].token.text.toUpper();
        ++i;
    }
    if (i >= nodes.size()) throwSyntaxError(QStringLiteral("missing JOIN"));
    out << QStringLiteral("JOIN");
    ++i;
    return out.text();
}

void readFrom(NodeSpan from, SelectNode &node) {
    node.joinSyntax = std::any_of(from.begin(), from.end(), [](const SqlNode &n) { return n.isWord(u"JOIN"); });
    if (!node.joinSyntax) {
        for (NodeSpan item : splitAt(from, u',')) {
            TableSource source = readTableSource(item, 0, true);
            if (source.end != item.size())
                throwSyntaxError(QStringLiteral("unexpected '%1' in the FROM list").arg(oracleText(item.subspan(source.end))));
            const size_t written = node.from.size();
            node.from.push_back({std::move(source), written, written ? QStringLiteral(",") : QString(), {}, nullptr, {}});
        }
        return;
    }
    size_t i = 0;
    while (i < from.size()) {
        FromItem item;
        item.written = node.from.size();
        if (i > 0) {
            if (from[i].isPunct(u',')) {
                item.join = QStringLiteral(",");
                ++i;
            } else {
                item.join = readJoinOperator(from, i);
            }
        }
        item.source = readTableSource(from, i, true);
        i = item.source.end;
        if (i < from.size() && from[i].isWord(u"ON")) {
            size_t end = i + 1;
            while (end < from.size() && !startsJoin(from[end]) && !from[end].isPunct(u',')) ++end;
            item.on = from.subspan(i + 1, end - i - 1);
            i = end;
        } else if (i + 1 < from.size() && from[i].isWord(u"USING") && from[i + 1].group) {
            item.usingColumns = &from[i + 1];
            i += 2;
        }
        node.from.push_back(std::move(item));
    }
}

SelectNode readSelect(NodeSpan core, OracleScope &scope) {
    SelectNode node;
    std::optional<NodeSpan> from, where;
    readClauses(core, node, from, where);
    if (node.selectList.empty()) throwSyntaxError(QStringLiteral("missing select list"));
    if (!from) fail(Fault::FromNotFound);
    if (where) node.where = parseWhere(*where, scope);
    readFrom(*from, node);
    return node;
}

// The members of a query joined by set operators, and the operators (in SQLite's words).
std::vector<NodeSpan> splitMembers(NodeSpan body, QStringList &operators) {
    std::vector<NodeSpan> members;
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
        members.push_back(body.subspan(memberStart, i - memberStart));
        operators << op;
        memberStart = i + width;
        i += width - 1;
    }
    members.push_back(body.subspan(memberStart));
    return members;
}

// The common tables of a query that begins with WITH; mainQuery is set to the index where
// the query that uses them begins.
std::vector<CommonTable> readWith(NodeSpan nodes, size_t &mainQuery) {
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

QueryNode readQuery(NodeSpan nodes, OracleScope &scope);

QueryMember readMember(NodeSpan member, OracleScope &scope) {
    if (member.empty()) throwSyntaxError(QStringLiteral("missing query"));
    QueryMember read;
    if (member.size() == 1 && member.front().isSubquery()) {
        read.parenthesized = std::make_unique<QueryNode>(readQuery(member.front().children, scope));
        return read;
    }
    if (!member.front().isWord(u"SELECT")) throwSyntaxError(QStringLiteral("expected SELECT at '%1'").arg(oracleText(member.first(1))));
    read.select = readSelect(member, scope);
    return read;
}

QueryNode readQuery(NodeSpan nodes, OracleScope &scope) {
    if (nodes.empty()) throwSyntaxError(QStringLiteral("missing query"));
    QueryNode query;
    size_t mainQuery = 0;
    if (nodes.front().isWord(u"WITH")) query.with = readWith(nodes, mainQuery);
    std::vector<NodeSpan> members = splitMembers(nodes.subspan(mainQuery), query.operators);
    if (members.size() > 1) {
        // The ORDER BY after the last member sorts the whole compound.
        const NodeSpan last = members.back();
        for (size_t i = 0; i + 1 < last.size(); ++i) {
            if (isWordPair(last, qsizetype(i), u"ORDER", u"BY")) {
                query.orderBy = last.subspan(i + 2);
                members.back() = last.first(i);
                break;
            }
        }
    }
    query.members.reserve(members.size());
    for (NodeSpan member : members) query.members.push_back(readMember(member, scope));
    return query;
}

// How many columns the query gives, counted in the select list of its first member;
// nullopt when that list holds a * whose columns only the tables know.
std::optional<qsizetype> selectedColumnCount(const QueryNode &query) {
    const QueryMember &first = query.members.front();
    if (first.parenthesized) return selectedColumnCount(*first.parenthesized);
    const std::vector<NodeSpan> items = splitAt(first.select.selectList, u',');
    for (NodeSpan item : items)
        if (!item.empty() && item.back().isOperator(u"*")) return std::nullopt;
    return qsizetype(items.size());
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

// ---- Rewrites: passes over a SELECT ----

[[noreturn]] void refuseRownum(NodeSpan condition) {
    throwUnsupported(QStringLiteral("ROWNUM in the condition '%1' (use ROWNUM <= n, ROWNUM < n or ROWNUM = 1 AND-ed into WHERE)")
                         .arg(oracleText(condition)));
}

// For a condition that limits ROWNUM (ROWNUM <= n, ROWNUM < n, n >= ROWNUM, ROWNUM = 1) the
// number of rows to keep, as a LIMIT expression; nothing for a condition without ROWNUM.
// Any other use of ROWNUM is refused.
std::optional<QString> rownumLimit(WhereCondition &condition, OracleScope &scope) {
    if (!condition.rownum) return std::nullopt;
    const std::optional<RownumComparison> rownum = rownumComparison(condition, scope);
    if (!rownum) refuseRownum(condition.text);
    // SQLite takes a negative LIMIT for no limit at all, where Oracle keeps no row.
    const std::optional<qlonglong> value = rownum->integer;
    if (rownum->op == u"<=") return value ? QString::number(qMax(0LL, *value)) : scope.dialect->larger(rownum->bound, QStringLiteral("0"));
    if (rownum->op == u"<")
        return value ? QString::number(qMax(0LL, *value - 1)) : scope.dialect->larger(u'(' + rownum->bound + QStringLiteral(") - 1"), QStringLiteral("0"));
    if (rownum->op == u"=" && value == 1) return QStringLiteral("1");
    refuseRownum(condition.text);
}

// The WHERE conditions that limit ROWNUM become the SELECT's LIMIT.
void placeRownumLimit(SelectNode &node, OracleScope &scope) {
    for (auto it = node.where.begin(); it != node.where.end();) {
        if (auto rows = rownumLimit(*it, scope)) {
            if (node.limit) throwUnsupported(QStringLiteral("More than one ROWNUM condition"));
            node.limit = rows;
            it = node.where.erase(it);
        } else {
            ++it;
        }
    }
    // Oracle counts ROWNUM before grouping and sorting; a LIMIT would count after them.
    if (node.limit && (node.orderBy || node.groupBy || node.having || node.distinct || aggregates(node.selectList)))
        throwUnsupported(QStringLiteral("ROWNUM in WHERE of a SELECT that also sorts, groups or aggregates (filter ROWNUM in an outer query)"));
}

struct TableUse {
    size_t item;    // index in the FROM list as written
    bool optional;  // written with (+)
};

struct OuterJoin {
    std::vector<WhereCondition> conditions;
    std::set<size_t> needs;  // the items its conditions refer to besides its own
};

// The FROM items that the qualified column names of a condition refer to.
std::vector<TableUse> tableUses(const WhereCondition &condition, const std::vector<FromItem> &from, const OracleCatalog &catalog) {
    std::vector<TableUse> uses;
    for (const ColumnInCondition &column : columnsOf(condition)) {
        const QStringList &parts = column.parts;
        if (parts.size() == 1) {
            if (column.marked)
                throwUnsupported(QStringLiteral("The outer-join marker on the unqualified column %1 (qualify it with its table)").arg(parts.front()));
            continue;
        }
        const QString qualifier = parts.size() == 3 && catalog.isSchema(parts[0]) ? parts[1] : parts[0];
        const auto item = std::find_if(from.begin(), from.end(), [&](const FromItem &f) {
            return !f.source.reference.isEmpty() && f.source.reference == qualifier;
        });
        if (item != from.end()) uses.push_back({size_t(item - from.begin()), column.marked});
        else if (column.marked) fail(Fault::InvalidIdentifier, parts.join(u'.'));
    }
    return uses;
}

// An item that WHERE conditions mark with (+) is the optional side of an Oracle outer join:
// it becomes LEFT JOIN item ON <those conditions>, moved right after the items its
// conditions need, so the rows of the other side stay when it has no match.
void placeOuterJoins(SelectNode &node, OracleScope &scope) {
    if (node.joinSyntax) return;
    std::map<size_t, OuterJoin> joins;
    std::vector<WhereCondition> remaining;
    for (WhereCondition &condition : node.where) {
        if (!condition.marked) {
            remaining.push_back(std::move(condition));
            continue;
        }
        if (condition.topLevelOr) fail(Fault::OuterJoinInOrOrIn);
        const std::vector<TableUse> uses = tableUses(condition, node.from, scope.catalog);
        std::set<size_t> optional;
        for (const TableUse &use : uses)
            if (use.optional) optional.insert(use.item);
        if (optional.size() != 1) fail(Fault::OuterJoinOfSeveralTables, oracleText(condition.text));
        OuterJoin &join = joins[*optional.begin()];
        for (const TableUse &use : uses)
            if (use.item != *optional.begin()) join.needs.insert(use.item);
        join.conditions.push_back(std::move(condition));
    }
    node.where = std::move(remaining);
    if (joins.empty()) return;

    std::set<size_t> optional;
    for (const auto &join : joins) optional.insert(join.first);
    std::vector<FromItem> joined;
    joined.reserve(node.from.size());
    std::set<size_t> placed;
    auto placeReadyJoins = [&] {
        for (bool progress = true; progress;) {
            progress = false;
            for (auto it = joins.begin(); it != joins.end(); ++it) {
                if (!std::includes(placed.begin(), placed.end(), it->second.needs.begin(), it->second.needs.end())) continue;
                FromItem &item = node.from[it->first];
                item.join = QStringLiteral("LEFT JOIN");
                item.outerJoinOn = std::move(it->second.conditions);
                joined.push_back(std::move(item));
                placed.insert(it->first);
                joins.erase(it);
                progress = true;
                break;
            }
        }
    };
    for (size_t t = 0; t < node.from.size(); ++t) {
        if (optional.count(t)) continue;
        FromItem &item = node.from[t];
        item.join = placed.empty() ? QString() : QStringLiteral(",");
        joined.push_back(std::move(item));
        placed.insert(t);
        placeReadyJoins();
    }
    if (!joins.empty()) fail(Fault::OuterJoinBothWays);
    node.from = std::move(joined);
}

// An outer join may join an item later than the FROM list names it; * keeps the FROM
// list's order, which fields read by position rely on.
void keepStarInFromOrder(SelectNode &node, const SqlDialect &dialect) {
    const bool inOrder = std::is_sorted(node.from.begin(), node.from.end(),
                                        [](const FromItem &a, const FromItem &b) { return a.written < b.written; });
    if (inOrder) return;
    QStringList qualified(qsizetype(node.from.size()));
    for (const FromItem &item : node.from) qualified[qsizetype(item.written)] = dialect.name(item.source.reference) + QStringLiteral(".*");
    node.allColumns = qualified.join(QStringLiteral(", "));
}

// ---- Writing: the tree in SQLite's dialect ----

// A table source in SQLite's dialect.
struct TableReference {
    QString sql;        // as SQLite reads it, alias included
    QString reference;  // the name that qualifies its columns: its alias, else its bare table name
                        // (or its whole stored name where it cannot take an alias)
    QString table;      // the stored table name (SCHEMA.TABLE); empty for a subquery
    bool dual = false;
};

// The table as the column names of its query see it.
TableInScope tableInScope(const TableReference &table) { return {table.reference, table.table}; }

// schema.table becomes the one identifier "SCHEMA.TABLE", aliased to its bare name when no
// alias is written, so columns qualified the Oracle way (table.column) still find it. DUAL
// becomes a one-row subquery.
TableReference writeTableSource(const TableSource &source, OracleScope &scope, bool aliasAllowed) {
    TableReference ref;
    ref.table = source.parts.join(u'.');
    ref.reference = source.reference;
    ref.dual = source.dual;
    QString body;
    const SqlDialect &dialect = *scope.dialect;
    QString alias = source.alias ? dialect.name(source.alias->token) : QString();
    if (source.parts.isEmpty()) {
        body = u'(' + translateQuery(source.subquery, scope) + u')';
        if (alias.isEmpty()) alias = dialect.derivedTableAlias();
    } else if (source.dual) {
        body = QStringLiteral("(SELECT 'X' AS ") + dialect.name(QStringLiteral("DUMMY")) + u')';
        if (alias.isEmpty()) alias = dialect.name(QStringLiteral("DUAL"));
    } else {
        body = dialect.objectName(source.parts);
        if (alias.isEmpty() && source.parts.size() == 2 && aliasAllowed) alias = dialect.name(source.parts.last());
    }
    ref.sql = alias.isEmpty() ? body : body + QStringLiteral(" AS ") + alias;
    return ref;
}

QString usingColumns(const SqlNode &group, const SqlDialect &dialect) {
    QStringList names;
    for (NodeSpan column : splitAt(group.children, u',')) {
        if (column.size() != 1 || !column.front().isName()) throwSyntaxError(QStringLiteral("USING takes column names"));
        names << dialect.name(column.front().token);
    }
    return QStringLiteral("USING (") + names.join(QStringLiteral(", ")) + u')';
}

// The FROM clause, its tables joining the query's level of the scope. With JOIN syntax each
// table joins the level as it is read, so the ON conditions after it see it; a comma list
// joins them all first, as its WHERE conditions (outer joins' included) may name any.
QString writeFrom(SelectNode &node, OracleScope &scope, QueryLevelInScope &level) {
    SqlWriter out;
    if (node.joinSyntax) {
        for (const FromItem &item : node.from) {
            if (!item.join.isEmpty()) out << item.join;
            const TableReference ref = writeTableSource(item.source, scope, true);
            level.add(tableInScope(ref));
            out << ref.sql;
            if (item.on) out << QStringLiteral("ON") << translateExpression(*item.on, scope);
            else if (item.usingColumns) out << usingColumns(*item.usingColumns, *scope.dialect);
        }
        return out.text();
    }
    std::vector<size_t> byWritten(node.from.size());
    for (size_t k = 0; k < node.from.size(); ++k) byWritten[node.from[k].written] = k;
    std::vector<QString> sql(node.from.size());
    for (const size_t k : byWritten) {
        const TableReference ref = writeTableSource(node.from[k].source, scope, true);
        level.add(tableInScope(ref));
        sql[k] = ref.sql;
    }
    for (size_t k = 0; k < node.from.size(); ++k) {
        FromItem &item = node.from[k];
        if (!item.join.isEmpty()) out << item.join;
        out << sql[k];
        if (item.outerJoinOn.empty()) continue;
        QStringList on;
        for (WhereCondition &condition : item.outerJoinOn) on << translateCondition(condition, scope, true);
        out << QStringLiteral("ON") << on.join(QStringLiteral(" AND "));
    }
    return out.text();
}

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
QString selectItem(NodeSpan item, OracleScope &scope, FieldType &type, RownumUse rownum) {
    if (item.empty()) throwSyntaxError(QStringLiteral("missing select list item"));
    type = FieldType::Unknown;
    if (item.back().isOperator(u"*")) return translateExpression(item, scope);
    const SqlNode *alias = nullptr;
    const NodeSpan expression = splitAlias(item, alias);
    if (expression.empty()) throwSyntaxError(QStringLiteral("missing expression before alias"));
    TypedSql typed = translateTypedExpression(expression, scope, rownum);
    if (expression.size() == 1 && expression.front().token.kind == SqlToken::Parameter)
        typed.sql = scope.dialect->markerWithoutContext(typed.sql);
    type = typed.type;
    if (alias) return typed.sql + QStringLiteral(" AS ") + scope.dialect->name(alias->token);
    const bool rowId = expression.size() == 1 && expression.front().isWord(u"ROWID") && !scope.dialect->rowIdColumn().isEmpty();
    if (isColumnReference(expression, scope.catalog) && !rowId) return typed.sql;
    return typed.sql + QStringLiteral(" AS ") + scope.dialect->name(oracleHeading(expression));
}

// The items of a select list. Every item keeps the column name Oracle would give it: an
// alias comes back upper case unless it was quoted, and an expression without alias is
// named by its own text in upper case, as Oracle does. When types is given, it receives
// each item's type, or nothing when an item is a '*'.
QString writeSelectList(const SelectNode &node, OracleScope &scope, std::vector<FieldType> *types, RownumUse rownum) {
    QStringList texts;
    bool star = false;
    for (NodeSpan item : splitAt(node.selectList, u',')) {
        FieldType type = FieldType::Unknown;
        texts << (item.size() == 1 && item.front().isOperator(u"*") ? node.allColumns : selectItem(item, scope, type, rownum));
        star = star || item.back().isOperator(u"*");
        if (types) types->push_back(type);
    }
    if (types && star) types->clear();
    return texts.join(QStringLiteral(", "));
}

// A query in SQLite's dialect, and whether it gives one row at most whatever the data.
struct QueryText {
    QString sql;
    bool atMostOneRow = false;
};

// A SELECT that aggregates without GROUP BY, that ROWNUM keeps to one row (or none), or
// that reads DUAL alone.
bool givesAtMostOneRow(const SelectNode &node) {
    if (!node.groupBy && (node.having || aggregates(node.selectList))) return true;
    if (node.limit && (*node.limit == QLatin1String("0") || *node.limit == QLatin1String("1"))) return true;
    return !node.joinSyntax && node.from.size() == 1 && node.from.front().source.dual;
}

// FOR UPDATE [OF table.column, ...] [NOWAIT | SKIP LOCKED]: Oracle names the columns, the
// server the tables (their aliases) whose rows it locks.
QString rowLock(NodeSpan clause, const SqlDialect &dialect) {
    QString lock = QStringLiteral("FOR UPDATE");
    size_t i = 0;
    if (i < clause.size() && clause[i].isWord(u"OF")) {
        QStringList tables;
        for (++i; i < clause.size() && clause[i].isName() && !clause[i].isWord(u"NOWAIT") && !clause[i].isWord(u"SKIP");) {
            if (i + 2 >= clause.size() || !clause[i + 1].isPunct(u'.'))
                throwUnsupported(QStringLiteral("FOR UPDATE OF a column without its table's alias"));
            const QString table = dialect.name(clause[i].token);
            if (!tables.contains(table)) tables << table;
            i += 3;
            if (i < clause.size() && clause[i].isPunct(u',')) ++i;
        }
        if (tables.isEmpty()) throwSyntaxError(QStringLiteral("columns expected after FOR UPDATE OF"));
        lock += QStringLiteral(" OF ") + tables.join(QStringLiteral(", "));
    }
    if (i < clause.size() && clause[i].isWord(u"NOWAIT")) {
        lock += QStringLiteral(" NOWAIT");
        ++i;
    } else if (isWordPair(clause, qsizetype(i), u"SKIP", u"LOCKED")) {
        lock += QStringLiteral(" SKIP LOCKED");
        i += 2;
    }
    if (i < clause.size()) throwUnsupported(QStringLiteral("FOR UPDATE %1").arg(oracleText(clause.subspan(i))));
    return lock;
}

// SELECT * FROM (query), aliased where the engine wants every derived table named.
QString rowsOf(const QString &query, const SqlDialect &dialect) {
    const QString alias = dialect.derivedTableAlias();
    return QStringLiteral("SELECT * FROM (") + query + u')' + (alias.isEmpty() ? QString() : QStringLiteral(" AS ") + alias);
}

QueryText writeSelect(SelectNode &node, OracleScope &scope, bool compoundMember, std::vector<FieldType> *resultTypes) {
    placeRownumLimit(node, scope);
    placeOuterJoins(node, scope);
    keepStarInFromOrder(node, *scope.dialect);

    // The FROM clause goes first: every other clause sees its tables.
    QueryLevelInScope level(scope);
    const QString from = writeFrom(node, scope, level);
    SqlWriter out;
    out << QStringLiteral("SELECT");
    if (node.distinct) out << QStringLiteral("DISTINCT");
    // The statement's own rows are numbered as they come, as the ERP's server numbers them;
    // anywhere else, or where rows are reordered, grouped or dropped after numbering, a window
    // numbers them.
    const bool counted = resultTypes && !compoundMember && !node.distinct && !node.groupBy && !node.having && !node.orderBy &&
                         !aggregates(node.selectList);
    out << writeSelectList(node, scope, resultTypes, counted ? RownumUse::Counter : RownumUse::RowNumber) << QStringLiteral("FROM")
        << from;
    if (!node.where.empty()) {
        QStringList texts;
        for (WhereCondition &condition : node.where) texts << translateCondition(condition, scope);
        out << QStringLiteral("WHERE") << texts.join(QStringLiteral(" AND "));
    }
    if (node.groupBy) out << QStringLiteral("GROUP BY") << translateExpressionList(*node.groupBy, scope);
    if (node.having) out << QStringLiteral("HAVING") << translateExpression(*node.having, scope);
    if (node.orderBy) out << QStringLiteral("ORDER BY") << translateOrderByItems(*node.orderBy, scope);
    if (node.limit) out << QStringLiteral("LIMIT") << *node.limit;
    if (node.forUpdate && scope.dialect->locksRows()) out << rowLock(*node.forUpdate, *scope.dialect);
    const bool oneRow = givesAtMostOneRow(node);
    // SQLite takes LIMIT only after the last member of a compound query.
    if (compoundMember && node.limit) return {rowsOf(out.text(), *scope.dialect), oneRow};
    return {out.text(), oneRow};
}

QString writeWith(const std::vector<CommonTable> &tables, OracleScope &scope) {
    QStringList definitions;
    for (const CommonTable &table : tables) {
        QString definition = scope.dialect->name(table.name->token);
        if (table.columns) {
            QStringList columns;
            for (NodeSpan column : splitAt(table.columns->children, u','))
                columns << (column.size() == 1 && column.front().isName() ? scope.dialect->name(column.front().token)
                                                                          : translateExpression(column, scope));
            definition += u'(' + columns.join(QStringLiteral(", ")) + u')';
        }
        definitions << definition + QStringLiteral(" AS (") + translateQuery(table.query->children, scope) + u')';
    }
    return QStringLiteral("WITH ") + definitions.join(QStringLiteral(", "));
}

QueryText writeQuery(QueryNode &query, OracleScope &scope, std::vector<FieldType> *resultTypes);

QueryText writeMember(QueryMember &member, OracleScope &scope, bool compoundMember, std::vector<FieldType> *resultTypes) {
    if (!member.parenthesized) return writeSelect(member.select, scope, compoundMember, resultTypes);
    QueryText inner = writeQuery(*member.parenthesized, scope, resultTypes);
    inner.sql = rowsOf(inner.sql, *scope.dialect);
    return inner;
}

// The first member's select list gives the result's types.
QueryText writeQuery(QueryNode &query, OracleScope &scope, std::vector<FieldType> *resultTypes) {
    SqlWriter out;
    if (!query.with.empty()) out << writeWith(query.with, scope);
    if (query.members.size() == 1) {
        const QueryText member = writeMember(query.members.front(), scope, false, resultTypes);
        out << member.sql;
        return {out.text(), member.atMostOneRow};
    }
    for (size_t m = 0; m < query.members.size(); ++m) {
        if (m > 0) out << query.operators[qsizetype(m - 1)];
        out << writeMember(query.members[m], scope, true, m == 0 ? resultTypes : nullptr).sql;
    }
    if (query.orderBy) out << QStringLiteral("ORDER BY") << translateOrderByItems(*query.orderBy, scope);
    return {out.text(), false};
}

// A scalar subquery read through ORA_SINGLE_ROW(), which fails on its second row; without
// arguments it counts the rows of the query it stands in, never those of an outer one. The
// columns come back bare, so they keep the affinity SQLite compares them by: a value that
// passed through a function would compare as none. The common table names the columns.
QString singleRowOf(const QString &rows, const QueryNode &query) {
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
    // Only this query's own select list reports its types, never its subqueries'.
    std::vector<FieldType> *const resultTypes = std::exchange(scope.resultTypes, nullptr);
    QueryNode query = readQuery(nodes, scope);
    const QueryText text = writeQuery(query, scope, resultTypes);
    if (use == QueryUse::Rows || text.atMostOneRow || scope.dialect->refusesSecondRowOfScalarSubquery()) return text.sql;
    return singleRowOf(text.sql, query);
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


std::vector<NamedTable> tablesNamed(NodeSpan nodes) {
    std::vector<NamedTable> tables;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].isWord(u"FROM")) continue;
        size_t end = i + 1;
        while (end < nodes.size() && !nodes[end].isPunct(u';') && !nodes[end].is(FromListEnd)) ++end;
        SelectNode select;
        readFrom(nodes.subspan(i + 1, end - i - 1), select);
        for (const FromItem &item : select.from) {
            const TableSource &source = item.source;
            NamedTable table;
            table.start = size_t(source.named.data() - nodes.data());
            table.end = table.start + source.named.size();
            table.aliasEnd = source.alias ? size_t(source.alias - nodes.data()) + 1 : table.end;
            table.aliased = source.alias != nullptr;
            if (!source.parts.isEmpty()) {
                table.table = source.parts.join(u'.');
                table.bareName = source.parts.last();
            }
            tables.push_back(std::move(table));
        }
        i = end - 1;
    }
    return tables;
}

namespace {

// ---- Statements that change data: read into a node, then written ----

bool isCatalogTable(const QString &table) { return table.startsWith(QStringLiteral("ORA$")); }

// A target column, written bare or qualified by the table's alias.
QString targetColumn(NodeSpan column, const SqlDialect &dialect) {
    if (column.empty() || !column.back().isName()) throwSyntaxError(QStringLiteral("expected a column name"));
    for (size_t i = 0; i < column.size(); ++i)
        if (i % 2 == 1 ? !column[i].isPunct(u'.') : !column[i].isName())
            throwSyntaxError(QStringLiteral("expected a column name at '%1'").arg(oracleText(column)));
    return dialect.name(column.back().token);
}

QString columnList(const SqlNode &group, const SqlDialect &dialect) {
    QStringList columns;
    for (NodeSpan column : splitAt(group.children, u',')) columns << targetColumn(column, dialect);
    return u'(' + columns.join(QStringLiteral(", ")) + u')';
}

// "column = value" or "(columns) = (query)" of an UPDATE's SET.
struct Assignment {
    NodeSpan target;
    NodeSpan value;
};

struct DmlNode {
    enum class Kind { Insert, Update, Delete } kind = Kind::Insert;
    TableSource target;
    bool noOperation = false;                // UPDATE DUAL
    const SqlNode *columns = nullptr;        // INSERT's column list
    std::optional<NodeSpan> values;          // the content of INSERT's VALUES (...)
    std::optional<NodeSpan> query;           // INSERT's query
    std::vector<Assignment> assignments;     // UPDATE's SET
    std::vector<WhereCondition> where;       // UPDATE's or DELETE's AND-ed conditions
};

void refuseReturning(NodeSpan nodes, size_t from) {
    if (indexOfWord(nodes, u"RETURNING", qsizetype(from)) >= 0) throwUnsupported(QStringLiteral("RETURNING ... INTO"));
    for (size_t i = from; i + 1 < nodes.size(); ++i)
        if (isWordPair(nodes, qsizetype(i), u"LOG", u"ERRORS")) throwUnsupported(QStringLiteral("LOG ERRORS"));
}

TableSource readTarget(NodeSpan nodes, size_t start, const OracleScope &scope) {
    // SQLite takes no alias on the target of a statement inside a trigger.
    return readTableSource(nodes, start, !scope.triggerBody);
}

DmlNode readInsert(NodeSpan nodes, OracleScope &scope) {
    if (nodes.size() > 1 && (nodes[1].isWord(u"ALL") || nodes[1].isWord(u"FIRST")))
        throwUnsupported(QStringLiteral("A multi-table INSERT"));
    if (nodes.size() < 3 || !nodes[1].isWord(u"INTO")) throwSyntaxError(QStringLiteral("expected INSERT INTO"));
    refuseReturning(nodes, 2);
    DmlNode node;
    node.kind = DmlNode::Kind::Insert;
    node.target = readTarget(nodes, 2, scope);
    if (node.target.dual || node.target.parts.isEmpty()) throwUnsupported(QStringLiteral("INSERT into DUAL or into a subquery"));
    size_t i = node.target.end;
    if (i < nodes.size() && nodes[i].group && !nodes[i].isSubquery()) node.columns = &nodes[i++];
    if (i < nodes.size() && nodes[i].isWord(u"VALUES")) {
        if (i + 2 != nodes.size() || !nodes[i + 1].group) throwSyntaxError(QStringLiteral("expected VALUES (...)"));
        node.values = nodes[i + 1].children;
    } else if (i < nodes.size()) {
        node.query = nodes.subspan(i);
    } else {
        throwSyntaxError(QStringLiteral("missing VALUES or query in INSERT"));
    }
    return node;
}

Assignment readAssignment(NodeSpan item) {
    const auto equals = std::find_if(item.begin(), item.end(), [](const SqlNode &n) { return n.isOperator(u"="); });
    const size_t at = size_t(equals - item.begin());
    if (at == 0 || at + 1 >= item.size()) throwSyntaxError(QStringLiteral("expected column = value in SET"));
    return {item.first(at), item.subspan(at + 1)};
}

DmlNode readUpdate(NodeSpan nodes, OracleScope &scope) {
    refuseReturning(nodes, 1);
    DmlNode node;
    node.kind = DmlNode::Kind::Update;
    node.target = readTarget(nodes, 1, scope);
    if (node.target.dual) {  // Oracle refuses to change DUAL's row; here it simply stays
        node.noOperation = true;
        return node;
    }
    if (node.target.parts.isEmpty()) throwUnsupported(QStringLiteral("UPDATE of a subquery"));
    const size_t i = node.target.end;
    if (i >= nodes.size() || !nodes[i].isWord(u"SET")) throwSyntaxError(QStringLiteral("expected SET in UPDATE"));
    const qsizetype where = indexOfWord(nodes, u"WHERE", qsizetype(i));
    const size_t setEnd = where < 0 ? nodes.size() : size_t(where);
    for (NodeSpan item : splitAt(nodes.subspan(i + 1, setEnd - i - 1), u',')) node.assignments.push_back(readAssignment(item));
    if (where >= 0) node.where = parseWhere(nodes.subspan(size_t(where) + 1), scope);
    return node;
}

// DELETE takes its FROM as optional, as Oracle does.
DmlNode readDelete(NodeSpan nodes, OracleScope &scope) {
    refuseReturning(nodes, 1);
    const size_t start = nodes.size() > 1 && nodes[1].isWord(u"FROM") ? 2 : 1;
    DmlNode node;
    node.kind = DmlNode::Kind::Delete;
    node.target = readTarget(nodes, start, scope);
    if (node.target.dual || node.target.parts.isEmpty()) throwUnsupported(QStringLiteral("DELETE from DUAL or from a subquery"));
    const size_t i = node.target.end;
    if (i < nodes.size()) {
        if (!nodes[i].isWord(u"WHERE") || i + 1 >= nodes.size())
            throwSyntaxError(QStringLiteral("unexpected '%1' in DELETE").arg(oracleText(nodes.subspan(i))));
        node.where = parseWhere(nodes.subspan(i + 1), scope);
    }
    return node;
}

DmlTranslation writeDml(DmlNode &node, OracleScope &scope) {
    if (node.noOperation) return {scope.dialect->noOperation(), false};
    const TableReference target = writeTableSource(node.target, scope, !scope.triggerBody);
    SqlWriter out;
    if (node.kind == DmlNode::Kind::Insert) {
        out << QStringLiteral("INSERT INTO") << target.sql;
        if (node.columns) out << columnList(*node.columns, *scope.dialect);
        if (node.values) out << QStringLiteral("VALUES") << u'(' + translateExpressionList(*node.values, scope) + u')';
        else out << translateQuery(*node.query, scope);
        return {out.text(), isCatalogTable(target.table)};
    }
    // The conditions and the new values see the target's columns.
    QueryLevelInScope level(scope);
    level.add(tableInScope(target));
    if (node.kind == DmlNode::Kind::Update) {
        QStringList assignments;
        for (const Assignment &assignment : node.assignments) {
            const bool columns = assignment.target.size() == 1 && assignment.target.front().group;
            assignments << (columns ? columnList(assignment.target.front(), *scope.dialect) : targetColumn(assignment.target, *scope.dialect)) +
                               QStringLiteral(" = ") + translateExpression(assignment.value, scope);
        }
        out << QStringLiteral("UPDATE") << target.sql << QStringLiteral("SET") << assignments.join(QStringLiteral(", "));
    } else {
        out << QStringLiteral("DELETE FROM") << target.sql;
    }
    if (!node.where.empty()) {
        QStringList conditions;
        for (WhereCondition &condition : node.where) conditions << translateCondition(condition, scope);
        out << QStringLiteral("WHERE") << conditions.join(QStringLiteral(" AND "));
    }
    return {out.text(), isCatalogTable(target.table)};
}

} // namespace

DmlTranslation translateDml(NodeSpan statement, OracleScope &scope) {
    DmlNode node = [&] {
        if (statement.front().isWord(u"INSERT")) return readInsert(statement, scope);
        if (statement.front().isWord(u"UPDATE")) return readUpdate(statement, scope);
        if (statement.front().isWord(u"DELETE")) return readDelete(statement, scope);
        if (statement.front().isWord(u"MERGE")) throwUnsupported(QStringLiteral("MERGE"));
        throwSyntaxError(QStringLiteral("expected INSERT, UPDATE or DELETE"));
    }();
    return writeDml(node, scope);
}

} // namespace nexor::db::sqlite
