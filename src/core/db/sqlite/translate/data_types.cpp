/*
 * Turns the nodes of an Oracle data type into the declaration text SQLite stores: the words of the
 * type in upper case, followed by at most one parenthesized list of numbers. Anything else in the
 * type is refused.
 */
#include "core/db/sqlite/translate/data_types.h"

#include "core/db/sqlite/engine_errors.h"

#include <QStringList>

namespace nexor::db::sqlite {

namespace {

// Each comma-separated argument must end up as one number. '*' stands for 38, BYTE and CHAR are
// skipped, and if several numbers appear the last one is kept. VARCHAR2(100 CHAR) gives "(100)"
// and NUMBER(*,0) gives "(38,0)".
QString typeArguments(const SqlNode &group) {
    QStringList numbers;
    for (NodeSpan argument : splitAt(group.children, u',')) {
        QString number;
        for (const SqlNode &node : argument) {
            if (node.isOperator(u"*")) number = QStringLiteral("38");  // NUMBER(*,0): Oracle's full precision
            else if (!node.group && node.token.kind == SqlToken::Number) number = node.token.text;
            else if (node.isWord(u"BYTE") || node.isWord(u"CHAR")) continue;
            else throwUnsupported(QStringLiteral("The type argument '%1'").arg(oracleText(argument)));
        }
        if (number.isEmpty()) throwSyntaxError(QStringLiteral("missing size in a data type"));
        numbers << number;
    }
    return u'(' + numbers.join(u',') + u')';
}

} // namespace

// The group is accepted only after at least one word and only once, and no word may follow it.
// "NUMBER(15, 2)" gives "NUMBER(15,2)" and "LONG RAW" stays as it is; any type with the word WITH
// or TYPE is refused.
QString translateDataType(NodeSpan typeNodes) {
    if (typeNodes.empty()) throwSyntaxError(QStringLiteral("missing data type"));
    QStringList words;
    QString arguments;
    for (const SqlNode &node : typeNodes) {
        if (node.group && arguments.isEmpty() && !words.isEmpty()) {
            arguments = typeArguments(node);
        } else if (node.isIdentifier() && arguments.isEmpty()) {
            words << node.token.text.toUpper();
        } else {
            throwUnsupported(QStringLiteral("The data type '%1'").arg(oracleText(typeNodes)));
        }
    }
    if (words.contains(QStringLiteral("WITH")) || words.contains(QStringLiteral("TYPE")))
        throwUnsupported(QStringLiteral("The data type '%1'").arg(oracleText(typeNodes)));
    return words.join(u' ') + arguments;
}

} // namespace nexor::db::sqlite
