#pragma once

#include "core/ui/column_summary.h"
#include "core/ui/grid_cell_delegate.h"
#include "core/ui/grid_column.h"

#include <QTableView>

namespace nexor::db {
class DataSource;
}

namespace nexor::ui {

class CurrentRowLink;
class QueryTableModel;
class ToolkitGridFooter;

// The table view of the rich grid: the rows of a data source's query with the caller's
// columns, one of which may take the width the others leave, and a footer under the columns
// with their summaries. Whole rows are selected, following the query's current record. An
// empty grid says so. Columns may be tick boxes, which the user may tick when the column is
// editable, and a colouring may decide the colours of every cell.
class ToolkitGridView : public QTableView {
    Q_OBJECT
public:
    explicit ToolkitGridView(QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const;
    QueryTableModel *queryModel() const { return m_model; }

    void setColumns(const QList<GridColumn> &columns);
    // The column stretched over the width the others leave; -1 for none.
    void setRestColumn(int column);
    int restColumn() const { return m_restColumn; }
    // The columns share the grid's width between them, except the tick boxes, which keep theirs.
    void setColumnsShareWidth(bool on);
    bool columnsShareWidth() const { return m_shareWidth; }

    // Null for the plain colours; the cells are drawn again.
    void setCellColouring(CellColouring colouring);

    void setSummary(int column, const ColumnSummary &summary);
    ToolkitGridFooter *footer() const { return m_footer; }

    // What an empty grid shows (a toolkit text).
    static QString noDataText();

protected:
    // Puts another title row in place of the plain one; the layout of the columns keeps
    // following model resets after the new header has taken in the new columns.
    void replaceHorizontalHeader(QHeaderView *header);
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyLayout();

    QueryTableModel *m_model;
    GridCellDelegate *m_cells;
    CurrentRowLink *m_link;
    ToolkitGridFooter *m_footer;
    int m_restColumn = -1;
    bool m_shareWidth = false;
};

} // namespace nexor::ui
