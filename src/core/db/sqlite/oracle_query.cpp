#include "core/db/sqlite/oracle_query.h"

#include "core/db/sqlite/oracle_conditions.h"
#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_expression.h"
#include "core/db/sqlite/oracle_from_clause.h"
#include "core/db/sqlite/oracle_names.h"
#include "core/db/sqlite/oracle_order_by.h"
#include "core/db/sqlite/oracle_outer_join.h"
#include "core/db/sqlite/oracle_select_list.h"
#include "core/db/sqlite/oracle_sql_writer.h"

#include <QStringList>
#include <optional>

namespace nexor::db::sqlite {

namespace {

// The clauses of one SELECT, each without its leading keyword(s).
struct SelectClauses {
    bool distinct = false;
    NodeSpan selectList;
    std::optional<NodeSpan> from, where, groupBy, having, orderBy;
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

QString translateSelect(NodeSpan core, OracleScope &scope, bool compoundMember) {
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
    if (usesJoinSyntax(*clauses.from)) {
        from = translateJoinedFrom(*clauses.from, scope, level);
    } else {
        const std::vector<TableReference> tables = translateFromList(*clauses.from, scope);
        for (const TableReference &table : tables) level.add(tableInScope(table));
        from = joinFromList(tables, conditions, scope);
    }

    SqlWriter out;
    out << QStringLiteral("SELECT");
    if (clauses.distinct) out << QStringLiteral("DISTINCT");
    out << translateSelectList(clauses.selectList, scope) << QStringLiteral("FROM") << from;
    if (!conditions.empty()) {
        QStringList texts;
        for (NodeSpan condition : conditions) texts << translateExpression(condition, scope);
        out << QStringLiteral("WHERE") << texts.join(QStringLiteral(" AND "));
    }
    if (clauses.groupBy) out << QStringLiteral("GROUP BY") << translateExpressionList(*clauses.groupBy, scope);
    if (clauses.having) out << QStringLiteral("HAVING") << translateExpression(*clauses.having, scope);
    if (clauses.orderBy) out << QStringLiteral("ORDER BY") << translateOrderByItems(*clauses.orderBy, scope);
    if (limit) out << QStringLiteral("LIMIT") << *limit;
    // SQLite takes LIMIT only after the last member of a compound query.
    if (compoundMember && limit) return QStringLiteral("SELECT * FROM (") + out.text() + u')';
    return out.text();
}

QString translateQueryMember(NodeSpan member, OracleScope &scope, bool compoundMember) {
    if (member.empty()) throwSyntaxError(QStringLiteral("missing query"));
    if (member.size() == 1 && member.front().isSubquery())
        return QStringLiteral("SELECT * FROM (") + translateQuery(member.front().children, scope) + u')';
    if (!member.front().isWord(u"SELECT")) throwSyntaxError(QStringLiteral("expected SELECT at '%1'").arg(oracleText(member.first(1))));
    return translateSelect(member, scope, compoundMember);
}

// "WITH name [(columns)] AS (query), ..." up to the main query; returns where that starts.
size_t translateWith(NodeSpan nodes, OracleScope &scope, SqlWriter &out) {
    out << QStringLiteral("WITH");
    size_t i = 1;
    QStringList definitions;
    while (true) {
        if (i >= nodes.size() || !nodes[i].isName()) throwSyntaxError(QStringLiteral("expected a name after WITH"));
        QString definition = sqliteName(nodes[i].token);
        ++i;
        if (i < nodes.size() && nodes[i].group) {
            QStringList columns;
            for (NodeSpan column : splitAt(nodes[i].children, u','))
                columns << (column.size() == 1 && column.front().isName() ? sqliteName(column.front().token)
                                                                          : translateExpression(column, scope));
            definition += u'(' + columns.join(QStringLiteral(", ")) + u')';
            ++i;
        }
        if (i + 1 >= nodes.size() || !nodes[i].isWord(u"AS") || !nodes[i + 1].isSubquery())
            throwSyntaxError(QStringLiteral("expected AS (query) in WITH"));
        definitions << definition + QStringLiteral(" AS (") + translateQuery(nodes[i + 1].children, scope) + u')';
        i += 2;
        if (i < nodes.size() && nodes[i].isPunct(u',')) ++i;
        else break;
    }
    out << definitions.join(QStringLiteral(", "));
    return i;
}

} // namespace

QString translateQuery(NodeSpan nodes, OracleScope &scope) {
    if (nodes.empty()) throwSyntaxError(QStringLiteral("missing query"));
    SqlWriter out;
    const size_t start = nodes.front().isWord(u"WITH") ? translateWith(nodes, scope, out) : 0;
    const NodeSpan body = nodes.subspan(start);

    std::vector<NodeSpan> members;
    QStringList operators;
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
    if (members.size() == 1) {
        out << translateQueryMember(members.front(), scope, false);
        return out.text();
    }

    // The ORDER BY after the last member sorts the whole compound.
    NodeSpan last = members.back();
    std::optional<NodeSpan> orderBy;
    for (size_t i = 0; i + 1 < last.size(); ++i) {
        if (isWordPair(last, qsizetype(i), u"ORDER", u"BY")) {
            orderBy = last.subspan(i + 2);
            members.back() = last.first(i);
            break;
        }
    }
    for (size_t m = 0; m < members.size(); ++m) {
        if (m > 0) out << operators[qsizetype(m - 1)];
        out << translateQueryMember(members[m], scope, true);
    }
    if (orderBy) out << QStringLiteral("ORDER BY") << translateOrderByItems(*orderBy, scope);
    return out.text();
}

} // namespace nexor::db::sqlite
