/*
 * Ties the view's selection to the model's current record both ways: a current-index change in the
 * view goes through onViewCurrentChanged to setCurrentRow, and a current-row change or reset of
 * the model comes back through selectRecordRow, which selects the whole row. m_column is the one
 * shared state, clamped to the model's columns when used.
 */
#include "core/ui/current_row_link.h"

#include "core/ui/query_table_model.h"
#include "core/ui/widget_errors.h"

#include <QTableView>

namespace nexor::ui {

CurrentRowLink::CurrentRowLink(QTableView &view, QueryTableModel &model)
    : QObject(&view), m_view(view), m_model(model) {
    connect(view.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid()) onViewCurrentChanged(current.row(), current.column());
            });
    connect(&model, &QueryTableModel::currentRowChanged, this, &CurrentRowLink::selectRecordRow);
    connect(&model, &QAbstractItemModel::modelReset, this, &CurrentRowLink::selectRecordRow);
    // Aligns the selection with the record the model holds already when the link is made.
    selectRecordRow();
}

void CurrentRowLink::setCurrentColumn(int column) {
    m_column = column;
    selectRecordRow();
}

void CurrentRowLink::onViewCurrentChanged(int row, int column) {
    m_column = column;
    // Also ends the echo: selectRecordRow's own setCurrentIndex comes back here with the row the
    // model already has.
    if (row == m_model.currentRow()) return;
    guardWidget(&m_view, [&] { m_model.setCurrentRow(row); });
    // The query may have refused to leave its record.
    if (m_model.currentRow() != row) selectRecordRow();
}

void CurrentRowLink::selectRecordRow() {
    QItemSelectionModel *selection = m_view.selectionModel();
    const int row = m_model.currentRow();
    // Example: m_column 7 with 5 columns shows column 4, while m_column itself keeps 7.
    const int column = m_model.columnCount() > 0 ? std::clamp(m_column, 0, m_model.columnCount() - 1) : 0;
    if (row < 0 || m_model.columnCount() == 0) {
        selection->clearCurrentIndex();
        selection->clearSelection();
        return;
    }
    const QModelIndex target = m_model.index(row, column);
    if (selection->currentIndex() == target && selection->isRowSelected(row, {})) return;
    selection->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace nexor::ui
