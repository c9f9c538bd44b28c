#include "core/ui/db_grid.h"

#include "core/ui/current_row_link.h"
#include "core/ui/grid_column_layout.h"
#include "core/ui/query_table_model.h"
#include "core/ui/widget_errors.h"

#include <QHeaderView>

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
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { applyColumnLayout(*this, *m_model); });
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

int DbGrid::selectedIndex() const { return m_link->currentColumn(); }

void DbGrid::setSelectedIndex(int column) { m_link->setCurrentColumn(column); }

} // namespace nexor::ui
