#pragma once

#include <QObject>

class QTableView;

namespace nexor::ui {

class QueryTableModel;

// Keeps a table view's current row and its model's current record together: selecting a row
// moves the query there, and moving the query selects its row. The current column is kept
// across resets of the model. Made after the view has its model; a child of the view.
class CurrentRowLink : public QObject {
    Q_OBJECT
public:
    CurrentRowLink(QTableView &view, QueryTableModel &model);

    int currentColumn() const { return m_column; }
    void setCurrentColumn(int column);

private:
    void onViewCurrentChanged(int row, int column);
    void selectRecordRow();

    QTableView &m_view;
    QueryTableModel &m_model;
    int m_column = 0;
};

} // namespace nexor::ui
