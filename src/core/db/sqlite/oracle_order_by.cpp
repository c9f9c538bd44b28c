/*
 * Translates the items of an ORDER BY list and always makes the null placement explicit. orderItem
 * peels an optional NULLS FIRST or NULLS LAST, then ASC or DESC, off the end of each item. Without
 * NULLS it writes Oracle's defaults, so x DESC becomes x DESC NULLS FIRST.
 */
#include "core/db/sqlite/oracle_order_by.h"

#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_expression.h"

#include <QStringList>

namespace nexor::db::sqlite {

namespace {

QString orderItem(NodeSpan item, OracleScope &scope) {
    QString nulls;
    // NULLS is checked first because it is written after the direction, as in x DESC NULLS LAST.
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
    // An item of only ASC or only NULLS LAST is left empty and throws.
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

} // namespace nexor::db::sqlite
