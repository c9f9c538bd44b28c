/*
 * Splits a WHERE condition into its top-level AND-ed parts and turns a condition on ROWNUM into a
 * LIMIT expression. forTopLevel hides nodes inside CASE ... END, and parenthesised parts are
 * single group nodes, so AND, OR and BETWEEN inside either are never seen. Any ROWNUM form that
 * rownumLimit does not recognise is refused by throwing.
 */
#include "core/db/sqlite/oracle_conditions.h"

#include "core/db/sqlite/oracle_errors.h"
#include "core/db/sqlite/oracle_expression.h"

namespace nexor::db::sqlite {

namespace {

[[noreturn]] void refuseRownum(NodeSpan condition) {
    throwUnsupported(QStringLiteral("ROWNUM in the condition '%1' (use ROWNUM <= n, ROWNUM < n or ROWNUM = 1 AND-ed into WHERE)")
                         .arg(oracleText(condition)));
}

// Walks the top level, telling for each node whether it stands outside any CASE.
template <typename Visit>
void forTopLevel(NodeSpan nodes, Visit visit) {
    // CASE nests, so each CASE raises the depth and each END lowers it; the CASE and END words
    // themselves are not visited.
    int caseDepth = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].isWord(u"CASE")) ++caseDepth;
        else if (nodes[i].isWord(u"END") && caseDepth > 0) --caseDepth;
        else if (caseDepth == 0) visit(i);
    }
}

QString mirrored(const QString &op) {
    if (op == u">=") return QStringLiteral("<=");
    if (op == u">") return QStringLiteral("<");
    if (op == u"<=") return QStringLiteral(">=");
    if (op == u"<") return QStringLiteral(">");
    return op;
}

} // namespace

bool hasTopLevelOr(NodeSpan condition) {
    bool hasOr = false;
    forTopLevel(condition, [&](size_t i) { hasOr = hasOr || condition[i].isWord(u"OR"); });
    return hasOr;
}

std::vector<NodeSpan> splitConjuncts(NodeSpan condition) {
    // A top-level OR binds looser than AND, so splitting at AND would change the meaning.
    if (hasTopLevelOr(condition)) return {condition};
    std::vector<NodeSpan> parts;
    size_t start = 0;
    // Each BETWEEN claims the next AND: "A BETWEEN 1 AND 2 AND B = 3" splits only at the second
    // AND, giving "A BETWEEN 1 AND 2" and "B = 3".
    int pendingBetween = 0;
    forTopLevel(condition, [&](size_t i) {
        if (condition[i].isWord(u"BETWEEN")) {
            ++pendingBetween;
        } else if (condition[i].isWord(u"AND")) {
            if (pendingBetween > 0) {
                --pendingBetween;
            } else {
                parts.push_back(condition.subspan(start, i - start));
                start = i + 1;
            }
        }
    });
    parts.push_back(condition.subspan(start));
    for (NodeSpan part : parts)
        if (part.empty()) throwSyntaxError(QStringLiteral("missing condition around AND"));
    return parts;
}

std::optional<QString> rownumLimit(NodeSpan condition, OracleScope &scope) {
    if (!containsRownum(condition)) return std::nullopt;
    const size_t n = condition.size();
    QString op;
    NodeSpan bound;
    if (n >= 3 && condition[0].isWord(u"ROWNUM") && !condition[1].group && condition[1].token.kind == SqlToken::Operator) {
        op = condition[1].token.text;
        bound = condition.subspan(2);
    } else if (n >= 3 && condition[n - 1].isWord(u"ROWNUM") && !condition[n - 2].group &&
               condition[n - 2].token.kind == SqlToken::Operator) {
        // The operator is mirrored so that "5 >= ROWNUM" is handled as "ROWNUM <= 5".
        op = mirrored(condition[n - 2].token.text);
        bound = condition.first(n - 2);
    } else {
        refuseRownum(condition);
    }
    if (containsRownum(bound)) refuseRownum(condition);
    // SQLite takes a negative LIMIT for no limit at all, where Oracle keeps no row.
    bool integer = false;
    // Only a single number literal counts as an integer; any other bound is translated and clamped
    // in SQL.
    const qlonglong value = bound.size() == 1 && !bound[0].group && bound[0].token.kind == SqlToken::Number
                                ? bound[0].token.text.toLongLong(&integer)
                                : 0;
    if (op == u"<=") return integer ? QString::number(qMax(0LL, value)) : QStringLiteral("MAX(%1, 0)").arg(translateExpression(bound, scope));
    // "ROWNUM < 3" gives 2 and "ROWNUM < 0" gives 0; a computed bound x gives MAX((x) - 1, 0).
    if (op == u"<") return integer ? QString::number(qMax(0LL, value - 1)) : QStringLiteral("MAX((%1) - 1, 0)").arg(translateExpression(bound, scope));
    if (op == u"=" && integer && value == 1) return QStringLiteral("1");
    // Throws for what is left, such as "ROWNUM > 1" or "ROWNUM = 2".
    refuseRownum(condition);
}

} // namespace nexor::db::sqlite
