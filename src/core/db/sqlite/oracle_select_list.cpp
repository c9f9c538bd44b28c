/*
 * Turns an Oracle select list into SQLite text item by item. Each comma-separated item is split
 * from its alias, translated as a typed expression, and given an AS name that matches Oracle's
 * column heading unless it is a plain column reference. A bare '*' is replaced by the caller's
 * column text, and any item ending in '*' drops the collected types. A separate scan finds
 * aggregate calls outside OVER, so the caller can tell that the query aggregates.
 */
#include "core/db/sqlite/oracle_select_list.h"

#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_expression.h"
#include "core/db/sqlite/oracle_names.h"

#include <QSet>
#include <QStringList>

namespace nexor::db::sqlite {

namespace {

// Names that are not columns although they look like one.
bool isPseudoColumn(const SqlNode &node) {
    static const QSet<QString> words{QStringLiteral("SYSDATE"), QStringLiteral("SYSTIMESTAMP"), QStringLiteral("USER"),
                                     QStringLiteral("ROWNUM"), QStringLiteral("CURRENT_DATE"), QStringLiteral("NULL"),
                                     QStringLiteral("LEVEL"), QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("LOCALTIMESTAMP")};
    return node.isIdentifier() && words.contains(node.token.text.toUpper());
}

// A column reference (name, alias.name, schema.table.name): SQLite names it as Oracle does.
bool isColumnReference(NodeSpan item, const OracleCatalog &catalog) {
    // Only odd sizes can match, alternating names and dots up to three names; e.g. A.B.C is 5
    // nodes.
    if (item.empty() || item.size() % 2 == 0 || item.size() > 5) return false;
    QStringList parts;
    for (size_t i = 0; i < item.size(); ++i) {
        if (i % 2 == 1 ? !item[i].isPunct(u'.') : !item[i].isName()) return false;
        if (i % 2 == 0) parts << oracleName(item[i].token);
    }
    // A lone name can still be SYSDATE or a word that starts an expression, and those get a
    // derived heading instead.
    if (parts.size() == 1) return !isPseudoColumn(item[0]) && !isExpressionKeyword(item[0]);
    // seq.NEXTVAL and seq.CURRVAL are sequence calls, not columns.
    if (parts.last() == u"NEXTVAL" || parts.last() == u"CURRVAL") return false;
    // A dotted name that the catalog knows as a routine is a call without parentheses, so it needs
    // a heading of its own.
    return catalog.routine(parts.join(u'.')) == nullptr;
}

// Oracle's heading for an expression: its text in upper case without blanks.
QString oracleHeading(NodeSpan nodes) {
    QString heading;
    for (const SqlNode &node : nodes) {
        // Groups are rebuilt with their parentheses and tokens are joined directly; e.g. nvl(a, 1)
        // gives NVL(A,1), with no blanks.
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
    // A final name that is an expression keyword belongs to the expression, not to an alias.
    if (!last.isName() || isExpressionKeyword(last)) return item;
    if (item[n - 2].isWord(u"AS")) {
        alias = &last;
        return item.first(n - 2);
    }
    // Without AS, the name counts as an alias only when the node before it can close an
    // expression.
    if (!endsExpression(item[n - 2])) return item;
    alias = &last;
    return item.first(n - 1);
}

// One item, its type left in type (Unknown for a '*').
QString selectItem(NodeSpan item, OracleScope &scope, FieldType &type) {
    if (item.empty()) throwSyntaxError(QStringLiteral("missing select list item"));
    type = FieldType::Unknown;
    // An item such as t.* keeps no alias and no type and goes to the expression translator as it
    // stands.
    if (item.back().isOperator(u"*")) return translateExpression(item, scope);
    const SqlNode *alias = nullptr;
    const NodeSpan expression = splitAlias(item, alias);
    if (expression.empty()) throwSyntaxError(QStringLiteral("missing expression before alias"));
    const TypedSql typed = translateTypedExpression(expression, scope, RownumUse::RowNumber);
    type = typed.type;
    if (alias) return typed.sql + QStringLiteral(" AS ") + sqliteName(alias->token);
    // Column references keep their own names in SQLite, so only other expressions need an explicit
    // AS heading.
    if (isColumnReference(expression, scope.catalog)) return typed.sql;
    return typed.sql + QStringLiteral(" AS ") + sqliteName(oracleHeading(expression));
}

bool aggregates(NodeSpan nodes) {
    static const QSet<QString> names{QStringLiteral("COUNT"),  QStringLiteral("SUM"),      QStringLiteral("AVG"),
                                     QStringLiteral("MIN"),    QStringLiteral("MAX"),      QStringLiteral("STDDEV"),
                                     QStringLiteral("VARIANCE"), QStringLiteral("MEDIAN"), QStringLiteral("LISTAGG")};
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SqlNode &node = nodes[i];
        if (node.group) {
            // Parentheses inside the item are searched, but a subquery's aggregates belong to that
            // subquery.
            if (!node.isSubquery() && aggregates(node.children)) return true;
            continue;
        }
        // A name directly followed by a group is a call; a third node OVER makes it a window
        // function, which does not aggregate the query.
        const bool call = i + 1 < nodes.size() && nodes[i + 1].group;
        const bool windowed = i + 2 < nodes.size() && nodes[i + 2].isWord(u"OVER");
        if (node.isIdentifier() && call && !windowed && names.contains(node.token.text.toUpper())) return true;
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
        // Any item ending in '*', such as t.*, makes the column count unknown, so the types list
        // is cleared after the loop.
        star = star || item.back().isOperator(u"*");
        if (types) types->push_back(type);
    }
    if (types && star) types->clear();
    return texts.join(QStringLiteral(", "));
}

bool selectListAggregates(NodeSpan items) { return aggregates(items); }

} // namespace nexor::db::sqlite
