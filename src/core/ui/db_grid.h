#pragma once

#include "core/ui/grid_column.h"

#include <QTableView>

namespace nexor::db {
class DataSource;
}

namespace nexor::ui {

class CurrentRowLink;
class QueryTableModel;

// The framework's plain data grid: the rows of a data source's query, a whole row selected at
// a time, following the query's current record. Read-only unless asked. A click on a column
// title is reported (callers sort by it); the current column is the selected index.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const;
    QueryTableModel *queryModel() const { return m_model; }

    // The caller's columns; none gives one per field.
    void setColumns(const QList<GridColumn> &columns);

    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }

    // The rows that fill the grid's screen, with one more below it: what a query shown here
    // needs to read before the grid is painted.
    int rowsOnScreen() const;

    int selectedIndex() const;
    void setSelectedIndex(int column);

signals:
    void titleClicked(int column);

protected:
    void updateGeometries() override;

private:
    QueryTableModel *m_model;
    CurrentRowLink *m_link;
    bool m_readOnly = true;
    bool m_modelResetting = false;
};

} // namespace nexor::ui
