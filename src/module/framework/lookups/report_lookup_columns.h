#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace nexor::patch {

// How the result of the multi-select lookup lies on its fixed grid and in its column list.
// The grid has a tick column (0), nine data columns (1 to 9) and a hidden active-flag column
// (10). In multi-select mode result column i shows in grid column i (SEL, the first, in the
// tick column); otherwise in grid column i + 1. The column list offers the result's columns
// without the active-flag column and SEL.
struct PesquisaReportColumns {
    static constexpr int tickColumn = 0;
    static constexpr int activeColumn = 10;
    static constexpr int gridColumnCount = 11;

    // The result column each grid column shows; empty for none. The active-flag column is
    // bound by name first, so it shows the active flag unless a result column lands on it.
    std::array<QString, gridColumnCount> fieldOfGridColumn;
    // Data columns from this one to 9 are hidden (none when it exceeds 9).
    int firstHiddenColumn = 1;
    // Each column fitted once to its content; otherwise the columns share the grid's width.
    bool fitToContent = false;
    QStringList searchColumns;

    // resultColumns: the names in result order; activeColumnName: upper case, empty for none.
    // Throws when a result column falls beyond the grid's last column.
    static PesquisaReportColumns plan(const QStringList &resultColumns, const QString &activeColumnName, bool multiSelect);
};

} // namespace nexor::patch
