/*
 * Rewrites a comma-joined FROM list whose WHERE conditions carry Oracle's (+) marker into SQLite
 * LEFT JOINs. joinFromList sorts the AND-ed conditions into two groups. Conditions without a
 * marker stay for WHERE. Each marked condition is filed under the one table it marks, together
 * with the other tables it reads, which collectTableUses finds. The unmarked tables are then
 * written in FROM-list order. After each one, every pending LEFT JOIN whose needed tables are all
 * placed is written, its ON text translated from conditions that withoutMarkers has cleared of
 * (+).
 */
#include "core/db/sqlite/oracle_outer_join.h"

#include "core/db/sqlite/oracle_conditions.h"
#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_expression.h"
#include "core/db/sqlite/oracle_names.h"
#include "core/db/sqlite/oracle_sql_writer.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace nexor::db::sqlite {

namespace {

// One qualified column reference in a condition: the index of its table in the FROM list, and
// whether the reference carried (+).
struct TableUse {
    size_t table;
    bool optional;  // written with (+)
};

// The pending LEFT JOIN of one optional table: the conditions that become its ON clause, and the
// tables that must be placed before it.
struct OuterJoin {
    std::vector<NodeSpan> conditions;
    std::set<size_t> needs;  // the tables its conditions refer to besides itself
};

// The first FROM item whose reference equals the qualifier; an item with an empty reference never
// matches.
std::optional<size_t> tableNamed(const std::vector<TableReference> &tables, const QString &reference) {
    for (size_t t = 0; t < tables.size(); ++t)
        if (!tables[t].reference.isEmpty() && tables[t].reference == reference) return t;
    return std::nullopt;
}

// The tables that the qualified column names of a condition refer to.
void collectTableUses(NodeSpan nodes, const std::vector<TableReference> &tables, const OracleCatalog &catalog,
                      std::vector<TableUse> &uses) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SqlNode &node = nodes[i];
        if (node.group) {
            // A subquery is skipped, so names qualified inside it are never counted against this
            // FROM list.
            if (!node.isSubquery()) collectTableUses(node.children, tables, catalog, uses);
            continue;
        }
        if (!node.isName()) continue;
        QStringList parts{oracleName(node.token)};
        size_t next = i + 1;
        // Gathers a dotted chain such as t.c or s.t.c; next ends on the node after the last name,
        // where a marker would sit. For e . dept_id (+), parts is E, DEPT_ID and next is 3, the
        // marker.
        while (next + 1 < nodes.size() && nodes[next].isPunct(u'.') && nodes[next + 1].isName()) {
            parts << oracleName(nodes[next + 1].token);
            next += 2;
        }
        const bool marked = next < nodes.size() && nodes[next].isOuterJoinMarker();
        if (parts.size() == 1 && marked)
            throwUnsupported(QStringLiteral("The outer-join marker on the unqualified column %1 (qualify it with its table)").arg(parts.front()));
        if (parts.size() >= 2) {
            // In s.t.c the table is the middle part only when the first part names a schema;
            // otherwise the first part is the qualifier.
            const QString qualifier = parts.size() == 3 && catalog.isSchema(parts[0]) ? parts[1] : parts[0];
            // A qualifier naming no table of this list is ignored unless it is marked, in which
            // case ORA-00904 is raised.
            if (const auto table = tableNamed(tables, qualifier)) uses.push_back({*table, marked});
            else if (marked) throw DatabaseError(QStringLiteral("ORA-00904: %1: invalid identifier").arg(parts.join(u'.')));
        }
        // After ++i the loop resumes at next; a marker there is neither a group nor a name and is
        // passed over.
        i = next - 1;
    }
}

// Non-subquery groups are rebuilt so that markers inside parentheses are dropped too; subqueries
// are copied as they are.
SqlNodes withoutMarkers(NodeSpan nodes) {
    SqlNodes out;
    for (const SqlNode &node : nodes) {
        if (node.isOuterJoinMarker()) continue;
        if (node.group && !node.isSubquery()) out.push_back(SqlNode{node.token, withoutMarkers(node.children), true});
        else out.push_back(node);
    }
    return out;
}

} // namespace

bool hasOuterJoinMarker(NodeSpan nodes) {
    for (const SqlNode &node : nodes)
        if (node.isOuterJoinMarker() || (node.group && !node.isSubquery() && hasOuterJoinMarker(node.children))) return true;
    return false;
}

QString joinFromList(const std::vector<TableReference> &tables, std::vector<NodeSpan> &conditions, OracleScope &scope,
                     std::vector<size_t> &joinedOrder) {
    joinedOrder.clear();
    std::map<size_t, OuterJoin> joins;
    std::vector<NodeSpan> remaining;
    for (NodeSpan condition : conditions) {
        if (!hasOuterJoinMarker(condition)) {
            remaining.push_back(condition);
            continue;
        }
        // (+) in an operand of a top-level OR is refused, as Oracle does.
        if (hasTopLevelOr(condition))
            throw DatabaseError(QStringLiteral("ORA-01719: outer join operator (+) not allowed in operand of OR or IN"));
        std::vector<TableUse> uses;
        collectTableUses(condition, tables, scope.catalog, uses);
        std::set<size_t> optional;
        for (const TableUse &use : uses)
            if (use.optional) optional.insert(use.table);
        // Exactly one marked table is allowed. Zero happens when the marker follows something
        // other than a column of this list; two or more means the condition marks several tables.
        if (optional.size() != 1)
            throw DatabaseError(QStringLiteral("ORA-01468: a predicate may reference only one outer-joined table: %1").arg(oracleText(condition)));
        // Conditions that mark the same table share one join, so a.x = b.x(+) AND b.y(+) = 1
        // becomes LEFT JOIN b ON a.x = b.x AND b.y = 1, with needs holding only a.
        OuterJoin &join = joins[*optional.begin()];
        join.conditions.push_back(condition);
        for (const TableUse &use : uses)
            if (use.table != *optional.begin()) join.needs.insert(use.table);
    }
    conditions = remaining;
    std::set<size_t> optional;
    for (const auto &join : joins) optional.insert(join.first);

    SqlWriter out;
    std::set<size_t> placed;
    // Writes the first pending join whose needs are all placed. erase invalidates the iterator, so
    // each success breaks out and rescans, and the loop ends when a full scan places nothing.
    // Placing one join can make another ready, as when c(+) needs the optional b.
    auto placeReadyJoins = [&] {
        for (bool progress = true; progress;) {
            progress = false;
            for (auto it = joins.begin(); it != joins.end(); ++it) {
                if (!std::includes(placed.begin(), placed.end(), it->second.needs.begin(), it->second.needs.end())) continue;
                QStringList on;
                for (NodeSpan condition : it->second.conditions) {
                    const SqlNodes plain = withoutMarkers(condition);
                    on << translateExpression(plain, scope);
                }
                out << QStringLiteral("LEFT JOIN") << tables[it->first].sql << QStringLiteral("ON") << on.join(QStringLiteral(" AND "));
                placed.insert(it->first);
                joinedOrder.push_back(it->first);
                joins.erase(it);
                progress = true;
                break;
            }
        }
    };
    // Mandatory tables keep their FROM-list order, separated by commas, and ready joins follow
    // each one at once. With FROM a, b, c and b(+) needing c, the text is a, c LEFT JOIN b ON ...
    // and joinedOrder is 0, 2, 1.
    for (size_t t = 0; t < tables.size(); ++t) {
        if (optional.count(t)) continue;
        if (!placed.empty()) out << QStringLiteral(",");
        out << tables[t].sql;
        placed.insert(t);
        joinedOrder.push_back(t);
        placeReadyJoins();
    }
    // Each join still pending needs a table that was never placed. This happens when a and b each
    // mark the other, because neither can come first.
    if (!joins.empty())
        throw DatabaseError(QStringLiteral("ORA-01416: two tables cannot be outer-joined to each other"));
    return out.text();
}

} // namespace nexor::db::sqlite
