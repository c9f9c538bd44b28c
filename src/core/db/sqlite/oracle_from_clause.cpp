/*
 * Translates the FROM clause of an Oracle query, which comes in two forms. A comma-joined list is
 * split at top-level commas into TableReferences for the caller to combine, and each reference
 * must consume its whole item. A JOIN-syntax clause is written out in one pass. Each table is
 * added to the query level before its ON condition is translated, so the condition can name it.
 */
#include "core/db/sqlite/oracle_from_clause.h"

#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_expression.h"
#include "core/db/sqlite/oracle_names.h"
#include "core/db/sqlite/oracle_sql_writer.h"

#include <QStringList>

namespace nexor::db::sqlite {

namespace {

// Words that can open a join operator; translateJoinedFrom also uses them to find where an ON
// condition ends.
bool startsJoin(const SqlNode &node) {
    for (QStringView word : {u"JOIN", u"INNER", u"LEFT", u"RIGHT", u"FULL", u"CROSS", u"NATURAL"})
        if (node.isWord(word)) return true;
    return false;
}

// The join operator words at nodes[i...] up to and including JOIN.
size_t joinOperator(NodeSpan nodes, size_t i, SqlWriter &out) {
    // LEFT OUTER JOIN is written word by word in uppercase. Any other word throws, and running out
    // of nodes before JOIN throws too.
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
        // Each item between commas must be one name node, so USING (a.b) or USING (f(x)) is
        // refused.
        if (column.size() != 1 || !column.front().isName()) throwSyntaxError(QStringLiteral("USING takes column names"));
        names << sqliteName(column.front().token);
    }
    return QStringLiteral("USING (") + names.join(QStringLiteral(", ")) + u')';
}

} // namespace

bool usesJoinSyntax(NodeSpan from) {
    // Only top-level nodes count: a JOIN inside a parenthesised subquery is a child of a group
    // node.
    for (const SqlNode &node : from)
        if (node.isWord(u"JOIN")) return true;
    return false;
}

std::vector<TableReference> translateFromList(NodeSpan from, OracleScope &scope) {
    std::vector<TableReference> items;
    for (NodeSpan item : splitAt(from, u',')) {
        TableReference ref = translateTableReference(item, 0, scope, TablePlace::FromList);
        // Anything left after the reference, such as a stray word, throws rather than being
        // dropped.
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
            // After the first table, a comma or a join operator must come next; joinOperator
            // throws on anything else.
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
            // The ON condition runs to the next join word or top-level comma.
            size_t end = i + 1;
            while (end < from.size() && !startsJoin(from[end]) && !from[end].isPunct(u',')) ++end;
            out << QStringLiteral("ON") << translateExpression(from.subspan(i + 1, end - i - 1), scope);
            i = end;
        } else if (i + 1 < from.size() && from[i].isWord(u"USING") && from[i + 1].group) {
            // USING counts only with a group after it; otherwise the next pass hands USING to
            // joinOperator, which throws.
            out << usingColumns(from[i + 1]);
            i += 2;
        }
    }
    return out.text();
}

} // namespace nexor::db::sqlite
