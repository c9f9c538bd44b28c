/*
 * Builds and edits the wrapped search statement as a list of lines. wrappedStatement makes the
 * first list. replaceSearchLine and replaceOrderBy find the marker lines with markerLine and
 * splice in a new WHERE or ORDER BY part. searchLine composes the WHERE text from
 * quotedSqlIdentifier and Predicado, and operators are plain strings that Predicado matches by
 * name.
 */
#include "module/framework/lookups/lookup_search.h"

#include "core/text.h"

namespace nexor::patch {

int markerLine(const QStringList &lines, const QString &marker) {
    // Scanning from the end finds the wrapper's own marker even when the caller's statement entry
    // also holds the marker text.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(marker)) return int(i);
    return 0;
}

QStringList searchOperators() {
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QStringList searchOperatorsContendoFirst() {
    QStringList operators = searchOperators();
    // Moves "Contendo" from index 2 to index 0: "Contendo", "Iniciado", "Finalizado", "=", and so
    // on.
    operators.move(2, 0);
    return operators;
}

QString Predicado(const QString &operador, const QString &valor) {
    // For example, " O'Brien " becomes O''Brien, and with "Contendo" the result is LIKE
    // '%O''Brien%' .
    const QString v = trimBlanks(valor).replace(u'\'', QStringLiteral("''"));
    if (operador == QLatin1String("Contendo")) return QStringLiteral("LIKE '%") + v + QStringLiteral("%' ");
    if (operador == QLatin1String("Iniciado")) return QStringLiteral("LIKE '") + v + QStringLiteral("%' ");
    if (operador == QLatin1String("Finalizado")) return QStringLiteral("LIKE '%") + v + QStringLiteral("' ");
    // Any other operator text is placed as it stands, so "<=" with 10 gives <= '10' .
    return operador + QStringLiteral(" '") + v + QStringLiteral("' ");
}

QString searchLine(CaseMode mode, const QString &word, const QString &column, const QString &operador) {
    const QString quoted = quotedSqlIdentifier(column);
    QString value;
    QString expression;
    switch (mode) {
    case CaseMode::Maiuscula:
        // The word is upper-cased here to match Upper() on the column. With word "ana", column
        // NOME and "Contendo" the line is WHERE Upper("NOME") LIKE '%ANA%' .
        value = asciiUpper(word);
        expression = QStringLiteral("Upper(") + quoted + u')';
        break;
    case CaseMode::Minuscula:
        value = asciiLower(word);
        expression = QStringLiteral("Lower(") + quoted + u')';
        break;
    case CaseMode::Identico:
        value = word;
        expression = quoted;
        break;
    }
    return QStringLiteral("WHERE ") + expression + u' ' + Predicado(operador, value);
}

void replaceSearchLine(QStringList &lines, const QString &searchLine) {
    const int where = markerLine(lines, kClausulaWhere);
    const int orderBy = markerLine(lines, kClausulaOrderBy);
    // On a fresh wrap, WHERE is at 3 and ORDER BY at 4: one line, the marker, goes, and the marker
    // and search line are inserted at 3 and 4. On the next search ORDER BY is at 5, so two lines
    // go: the marker and the old search line.
    if (orderBy - where > 0) lines.remove(where, orderBy - where);
    lines.insert(where, kClausulaWhere);
    lines.insert(where + 1, searchLine);
}

QStringList wrappedStatement(const QString &sql, const QString &orderField) {
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), kClausulaWhere, kClausulaOrderBy};
    if (!orderField.isEmpty()) lines << QStringLiteral("ORDER BY \"") + trimBlanks(orderField) + u'"';
    return lines;
}

void replaceOrderBy(QStringList &lines, const QString &fieldName) {
    // Cutting the list at the marker's index drops the marker and all after it. If the marker is
    // missing, markerLine gives 0 and every line is dropped.
    lines.resize(markerLine(lines, kClausulaOrderBy));
    lines << kClausulaOrderBy << QStringLiteral("ORDER BY ") + quotedSqlIdentifier(fieldName);
}

QString quotedSqlIdentifier(const QString &name) {
    // For example, a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace nexor::patch
