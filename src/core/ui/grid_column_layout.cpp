/*
 * Copies each described column's visibility and width onto the table view, column by column in
 * model order.
 */
#include "core/ui/grid_column_layout.h"

#include "core/ui/query_table_model.h"

#include <QTableView>

namespace nexor::ui {

void applyColumnLayout(QTableView &view, const QueryTableModel &model) {
    const QList<GridColumn> &columns = model.columns();
    for (int c = 0; c < columns.size(); ++c) {
        view.setColumnHidden(c, !columns[c].visible);
        // The hidden state is set for every column; the width only when it is positive.
        if (columns[c].width > 0) view.setColumnWidth(c, columns[c].width);
    }
}

} // namespace nexor::ui
