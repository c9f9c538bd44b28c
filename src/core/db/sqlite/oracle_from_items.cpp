/*
 * Scans the nodes of one query level for the tables its FROM clauses and JOINs name, without
 * translating anything. FROM opens the clause, and a clause word such as WHERE or a ';' closes it.
 * After FROM, after each comma and after each JOIN, the next name or group starts an item, and
 * itemAt reads its dotted name and whether an alias follows.
 */
#include "core/db/sqlite/oracle_from_items.h"

#include "core/db/sqlite/oracle_names.h"
#include "core/db/sqlite/oracle_table_reference.h"

#include <QStringList>

namespace nexor::db::sqlite {

namespace {

bool endsFromClause(const SqlNode &node) {
    if (node.isPunct(u';')) return true;  // a procedure's statement ends
    for (QStringView word : {u"WHERE", u"GROUP", u"ORDER", u"HAVING", u"CONNECT", u"START", u"UNION", u"INTERSECT", u"MINUS",
                             u"EXCEPT", u"FOR", u"RETURNING", u"LOG"})
        if (node.isWord(word)) return true;
    return false;
}

// The table reference that starts at nodes[start]: a dotted name or a subquery.
FromItem itemAt(NodeSpan nodes, size_t start) {
    FromItem item;
    item.start = start;
    item.end = start + 1;
    // A group is a subquery, so table and bareName stay empty.
    if (!nodes[start].group) {
        QStringList parts{oracleName(nodes[start].token)};
        while (item.end + 1 < nodes.size() && nodes[item.end].isPunct(u'.') && nodes[item.end + 1].isName()) {
            parts << oracleName(nodes[item.end + 1].token);
            item.end += 2;
        }
        item.table = parts.join(u'.');
        item.bareName = parts.last();
    }
    if (item.end < nodes.size()) {
        const SqlNode &next = nodes[item.end];
        // EMP e and EMP AS e count as aliased; EMP WHERE does not, because WHERE is a clause word.
        item.aliased = next.isWord(u"AS") || (next.isName() && !isClauseWord(next));
    }
    return item;
}

} // namespace

std::vector<FromItem> fromItems(NodeSpan nodes) {
    std::vector<FromItem> items;
    bool inFrom = false;
    bool tableNext = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SqlNode &node = nodes[i];
        if (node.isWord(u"FROM")) {
            inFrom = tableNext = true;
        } else if (!inFrom) {
            continue;
        } else if (endsFromClause(node)) {
            inFrom = tableNext = false;
        } else if (node.isPunct(u',') || node.isWord(u"JOIN")) {
            tableNext = true;
        } else if (tableNext && (node.group || node.isName())) {
            tableNext = false;
            items.push_back(itemAt(nodes, i));
            // The loop resumes after the item's name. tableNext stays false, so an alias or the
            // names of an ON condition are skipped until the next comma or JOIN.
            i = items.back().end - 1;
        }
    }
    return items;
}

} // namespace nexor::db::sqlite
