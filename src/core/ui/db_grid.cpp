#include "core/ui/db_grid.h"

#include "core/ui/current_row_link.h"
#include "core/ui/grid_column_layout.h"
#include "core/ui/query_table_model.h"
#include "core/ui/widget_errors.h"

#include <QHeaderView>
#include <algorithm>

namespace nexor::ui {

DbGrid::DbGrid(QWidget *parent) : QTableView(parent), m_model(new QueryTableModel(this)) {
    setModel(m_model);
    m_link = new CurrentRowLink(*this, *m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setReadOnly(true);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DbGrid::titleClicked);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_modelResetting = true; });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_modelResetting = false;
        // Rows to show are laid out at once, as a click right after the opening expects; a
        // grid left empty waits for the layout that follows.
        if (m_model->query()) updateGeometries();
        applyColumnLayout(*this, *m_model);
    });
    connect(m_model, &QueryTableModel::errorOccurred, this,
            [this](std::exception_ptr error) { reportWidgetError(this, error); });
}

void DbGrid::setDataSource(db::DataSource *source) { m_model->setDataSource(source); }

db::DataSource *DbGrid::dataSource() const { return m_model->dataSource(); }

void DbGrid::setColumns(const QList<GridColumn> &columns) { m_model->setColumns(columns); }

void DbGrid::setReadOnly(bool on) {
    m_readOnly = on;
    m_model->setEditable(!on);
    setEditTriggers(on ? NoEditTriggers : DoubleClicked | EditKeyPressed | AnyKeyPressed);
}

// A model reset (a search closes its query and opens it again) tells the column header first:
// laid out then, against rows that are not there yet, the grid would hide its scroll bar for
// an instant and paint itself twice. It is laid out when the reset is complete instead.
void DbGrid::updateGeometries() {
    if (m_modelResetting) return;
    QTableView::updateGeometries();
}

int DbGrid::rowsOnScreen() const {
    const int rowHeight = std::max(verticalHeader()->defaultSectionSize(), 1);
    return (viewport()->height() + rowHeight - 1) / rowHeight + 1;
}

int DbGrid::selectedIndex() const { return m_link->currentColumn(); }

void DbGrid::setSelectedIndex(int column) { m_link->setCurrentColumn(column); }

} // namespace nexor::ui
