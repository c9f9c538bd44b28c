/*
 * Builds the text for the multi-select lookup's statement: the wrapped base lines, the active-flag
 * column name, the situation filter line and the message shown when no situation is ticked.
 */
#include "module/framework/lookups/report_lookup_statement.h"

#include "core/text.h"
#include "module/framework/lookups/lookup_search.h"

namespace nexor::patch {

QStringList PesquisaReportStatement::baseLines(const QString &sql) {
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), kClausulaWhere, kClausulaOrderBy};
}

QString PesquisaReportStatement::activeColumn(const QString &nomeCampoAtivo, const QString &sql) {
    if (!nomeCampoAtivo.isEmpty()) return nomeCampoAtivo;
    // The whole text is upper-cased before the check, so INATIVO, or a condition such as ATIVO =
    // 1, also selects ATIVO.
    return asciiUpper(sql).contains(QLatin1String("ATIVO")) ? QStringLiteral("ATIVO") : QString();
}

std::optional<QString> PesquisaReportStatement::activeFilterLine(const QString &activeColumn, bool ativos, bool inativos) {
    // An empty line, rather than nothing, means both situations pass and the search proceeds
    // unfiltered.
    if (ativos && inativos) return QString();
    if (ativos) return QStringLiteral(" AND %1 = 1 ").arg(activeColumn);
    if (inativos) return QStringLiteral(" AND %1 = 0 ").arg(activeColumn);
    return std::nullopt;
}

QString PesquisaReportStatement::noSituationMessage() {
    return QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
}

} // namespace nexor::patch
