/*
 * Maps a statement's result column names onto the lookup's fixed grid of eleven columns in one
 * pass. In the same pass it works out the search column list, the first data column to hide, and
 * whether the columns are fitted to their content. The active-flag column is left out of the
 * count, and SEL is left out of the list.
 */
#include "module/framework/lookups/report_lookup_columns.h"

#include "core/errors.h"
#include "core/text.h"

namespace nexor::patch {

PesquisaReportColumns PesquisaReportColumns::plan(const QStringList &resultColumns, const QString &activeColumnName,
                                                  bool multiSelect) {
    PesquisaReportColumns plan;
    if (!activeColumnName.isEmpty()) plan.fieldOfGridColumn[activeColumn] = activeColumnName;
    int activeEntry = -1;
    int tickEntry = -1;
    for (int i = 0; i < resultColumns.size(); ++i) {
        const QString upper = asciiUpper(resultColumns[i]);
        if (!activeColumnName.isEmpty() && upper == activeColumnName) activeEntry = i;
        if (multiSelect && upper == QLatin1String("SEL")) tickEntry = i;
        // For example, without multi-select and with result CODIGO, NOME, ATIVO and active ATIVO,
        // the columns go to grid 1, 2 and 3. Dropping ATIVO leaves two entries, so
        // firstHiddenColumn is 3, which hides ATIVO from grid 3 onward.
        const int gridColumn = multiSelect ? i : i + 1;
        if (gridColumn >= gridColumnCount)
            throw Error(QStringLiteral("A pesquisa mostra no máximo %1 colunas; o comando tem %2")
                            .arg(multiSelect ? gridColumnCount : gridColumnCount - 1)
                            .arg(resultColumns.size()));
        plan.fieldOfGridColumn[std::size_t(gridColumn)] = resultColumns[i];
    }
    QStringList entries = resultColumns;
    if (activeEntry >= 0) {
        entries.removeAt(activeEntry);
        // Drops a SEL that is itself the active column, and shifts a SEL after the active column
        // down by one.
        if (tickEntry == activeEntry) tickEntry = -1;
        else if (tickEntry > activeEntry) --tickEntry;
    }
    plan.firstHiddenColumn = int(entries.size()) + (multiSelect ? 0 : 1);
    plan.fitToContent = entries.size() > 3;
    if (tickEntry >= 0) entries.removeAt(tickEntry);
    plan.searchColumns = entries;
    return plan;
}

} // namespace nexor::patch
