/*
 * Breaks an Oracle query's node list into the pieces that the query translator works on.
 * splitSelect finds every clause keyword of one SELECT through clauseAt and cuts the nodes between
 * consecutive keywords into clause bodies, refusing Oracle-only clauses as it meets them.
 * splitMembers cuts a compound query at its set operators, and splitWith reads the common tables
 * of a leading WITH. selectedColumnCount combines all three to count the columns of a query's
 * first member. The results are spans and pointers into the given nodes rather than copies of
 * them.
 */
#include "core/db/sqlite/oracle_query_parts.h"

#include "core/db/sqlite/oracle_errors.h"

namespace nexor::db::sqlite {

namespace {

enum class Clause { From, Where, GroupBy, Having, OrderBy, ForUpdate };

struct ClauseStart {
    Clause clause;
    size_t keyword;  // index of its first keyword
    size_t body;     // index of its first node after the keyword(s)
};

// Recognises a clause keyword at nodes[i] and records where the keyword and its body begin. Words
// that start clauses SQLite cannot express are refused right here.
std::optional<ClauseStart> clauseAt(NodeSpan nodes, size_t i) {
    const qsizetype k = qsizetype(i);
    if (nodes[i].isWord(u"FROM")) return ClauseStart{Clause::From, i, i + 1};
    if (nodes[i].isWord(u"WHERE")) return ClauseStart{Clause::Where, i, i + 1};
    if (nodes[i].isWord(u"HAVING")) return ClauseStart{Clause::Having, i, i + 1};
    if (isWordPair(nodes, k, u"GROUP", u"BY")) return ClauseStart{Clause::GroupBy, i, i + 2};
    if (isWordPair(nodes, k, u"ORDER", u"BY")) return ClauseStart{Clause::OrderBy, i, i + 2};
    // The body index is set to the end, so the span is empty, and whatever follows FOR UPDATE up
    // to the next clause keyword is dropped along with it.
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
    // core[0] is SELECT, so the scan starts at 1. Clauses are accepted in whatever order they
    // appear.
    for (size_t i = 1; i < core.size(); ++i)
        if (const auto start = clauseAt(core, i)) starts.push_back(*start);
    // The select list runs up to the first clause keyword, or to the end when there is none. For
    // SELECT DISTINCT a FROM t, FROM is at 3, so listEnd is 3, listStart becomes 2, and the list
    // is just a.
    const size_t listEnd = starts.empty() ? core.size() : starts.front().keyword;
    size_t listStart = 1;
    // DISTINCT and UNIQUE set the flag; ALL is the default and is only skipped.
    if (listStart < listEnd && (core[listStart].isWord(u"DISTINCT") || core[listStart].isWord(u"UNIQUE"))) {
        clauses.distinct = true;
        ++listStart;
    } else if (listStart < listEnd && core[listStart].isWord(u"ALL")) {
        ++listStart;
    }
    clauses.selectList = core.subspan(listStart, listEnd - listStart);
    for (size_t s = 0; s < starts.size(); ++s) {
        // Each body ends where the next clause keyword begins. The min keeps FOR UPDATE's
        // end-of-nodes body index from yielding a negative length that would wrap in size_t.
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
        // Only duplicates and empty bodies are refused here, for example a WHERE directly followed
        // by GROUP BY.
        if (slot->has_value()) throwSyntaxError(QStringLiteral("a clause appears twice in one SELECT"));
        if (span.empty()) throwSyntaxError(QStringLiteral("an empty clause"));
        *slot = span;
    }
    return clauses;
}

// Each operator closes the member before it, and MINUS and EXCEPT both become EXCEPT. a UNION ALL
// b MINUS c gives members a, b, c and operators UNION ALL, EXCEPT. There is always one more member
// than there are operators, and an operator at either end leaves an empty member.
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
        // UNION ALL spans two nodes; together with the loop's ++i, this moves past both.
        i += width - 1;
    }
    split.members.push_back(body.subspan(memberStart));
    return split;
}

// nodes[0] is WITH. Each entry is a name, an optional group of column names, AS and a
// parenthesised query; a comma continues the list and anything else ends it. For WITH a AS (q1), b
// (x) AS (q2) SELECT ..., mainQuery is 9, the index of SELECT.
std::vector<CommonTable> splitWith(NodeSpan nodes, size_t &mainQuery) {
    std::vector<CommonTable> tables;
    size_t i = 1;
    while (true) {
        if (i >= nodes.size() || !nodes[i].isName()) throwSyntaxError(QStringLiteral("expected a name after WITH"));
        CommonTable table{&nodes[i], nullptr, nullptr};
        ++i;
        // Any group right after the name is taken as the column list, so a name followed directly
        // by a query without AS fails the check below.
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

// Counts the comma-separated items of the first member's select list, descending into a member
// that is only a parenthesised query. SELECT a, b + 1, c FROM t gives 3. An item ending in *,
// whether bare or t.*, makes the count unknown.
std::optional<qsizetype> selectedColumnCount(NodeSpan query) {
    size_t mainQuery = 0;
    // splitWith is called only to move mainQuery past the common tables, and its result is
    // discarded.
    if (!query.empty() && query.front().isWord(u"WITH")) splitWith(query, mainQuery);
    const NodeSpan first = splitMembers(query.subspan(mainQuery)).members.front();
    if (first.size() == 1 && first.front().isSubquery()) return selectedColumnCount(first.front().children);
    const std::vector<NodeSpan> items = splitAt(splitSelect(first).selectList, u',');
    for (NodeSpan item : items)
        if (!item.empty() && item.back().isOperator(u"*")) return std::nullopt;
    return qsizetype(items.size());
}

} // namespace nexor::db::sqlite
