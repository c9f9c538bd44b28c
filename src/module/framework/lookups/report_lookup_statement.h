#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace nexor::patch {

// The statement of the multi-select lookup: the caller's statement wrapped with the search
// markers, the active-flag column it may filter on, and the line that filters on it.
struct PesquisaReportStatement {
    // The statement every search starts from: the caller's text (one entry, its line breaks
    // kept) under "SELECT T.*  FROM (", then ") T " and the WHERE and ORDER BY marker lines.
    static QStringList baseLines(const QString &sql);

    // The active-flag column: the caller's when named, else "ATIVO" when the statement holds
    // that text anywhere (also inside a condition or a longer word), else none (empty).
    static QString activeColumn(const QString &nomeCampoAtivo, const QString &sql);

    // The line appended after the ORDER BY marker (a comment, so it continues the WHERE
    // clause) for the ticked situation boxes: active rows, inactive rows, or an empty line
    // for both. Nothing when neither box is ticked: the user is told to tick one.
    static std::optional<QString> activeFilterLine(const QString &activeColumn, bool ativos, bool inativos);
    static QString noSituationMessage();
};

} // namespace nexor::patch
