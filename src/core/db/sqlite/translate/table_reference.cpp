/*
 * Reads one table reference from the nodes: either a parenthesized subquery, translated through
 * translateQuery, or a dotted name of at most two parts, followed by an optional AS and alias. A
 * schema-qualified name becomes one SQLite identifier and, when no alias is written, is aliased to
 * its bare name. DUAL becomes a one-row subquery. The returned end index is where the caller
 * resumes reading, just past the alias.
 */
#include "core/db/sqlite/translate/table_reference.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/translate/names.h"
#include "core/db/sqlite/translate/query.h"

#include <QStringList>

namespace nexor::db::sqlite {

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
            // A dot is consumed only when a node follows it. For "HR . EMP E" the loop collects HR
            // and EMP and stops with i on E.
            if (i + 1 < nodes.size() && nodes[i].isPunct(u'.')) ++i;
            else break;
        }
        if (i < nodes.size() && nodes[i].isOperator(u"@")) throwUnsupported(QStringLiteral("A database link (@)"));
        if (parts.size() > 2) throwUnsupported(QStringLiteral("The table name '%1'").arg(parts.join(u'.')));
        // Only a bare DUAL or SYS.DUAL is the one-row table; HR.DUAL is read as an ordinary table.
        ref.dual = parts.last() == u"DUAL" && (parts.size() == 1 || parts.first() == u"SYS");
        ref.table = parts.join(u'.');
        ref.reference = parts.last();
        if (ref.dual) {
            body = QStringLiteral("(SELECT 'X' AS DUMMY)");
            defaultAlias = QStringLiteral("DUAL");
        } else {
            body = sqliteObjectName(parts);
            // A one-part name already is its bare name, so only SCHEMA.TABLE needs a default
            // alias: "HR.EMP" AS EMP.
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

} // namespace nexor::db::sqlite
