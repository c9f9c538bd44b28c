/*
 * A table view that owns its query model, cell delegate, current-row link and footer, all created
 * in the constructor. Each model reset reapplies the columns' resize modes and layout. Each
 * geometry update reserves a bottom viewport margin as tall as the footer and places the footer in
 * it. Painting adds a placeholder text when the model has no rows, and model errors go to
 * reportWidgetError.
 */
#include "core/ui/toolkit_grid_view.h"

#include "core/i18n/toolkit_texts.h"
#include "core/ui/current_row_link.h"
#include "core/ui/grid_column_layout.h"
#include "core/ui/query_table_model.h"
#include "core/ui/toolkit_grid_footer.h"
#include "core/ui/widget_errors.h"

#include <QHeaderView>
#include <QPainter>

namespace nexor::ui {

ToolkitGridView::ToolkitGridView(QWidget *parent)
    : QTableView(parent), m_model(new QueryTableModel(this)), m_cells(new GridCellDelegate(this)), m_link(nullptr),
      m_footer(nullptr) {
    // The model is set before the link and footer are built, because both take the model and read
    // the view's header.
    setModel(m_model);
    setItemDelegate(m_cells);
    m_link = new CurrentRowLink(*this, *m_model);
    // Until this line m_footer is null, and updateGeometries checks for that when the base class
    // calls it early.
    m_footer = new ToolkitGridFooter(*this, *m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(NoEditTriggers);
    verticalHeader()->hide();
    connect(m_model, &QAbstractItemModel::modelReset, this, &ToolkitGridView::applyLayout);
    // The exception is reported against this view, so it reaches the handler of the view's window.
    connect(m_model, &QueryTableModel::errorOccurred, this,
            [this](std::exception_ptr error) { reportWidgetError(this, error); });
}

void ToolkitGridView::setDataSource(db::DataSource *source) { m_model->setDataSource(source); }

db::DataSource *ToolkitGridView::dataSource() const { return m_model->dataSource(); }

void ToolkitGridView::setColumns(const QList<GridColumn> &columns) { m_model->setColumns(columns); }

void ToolkitGridView::setRestColumn(int column) {
    m_restColumn = column;
    applyLayout();
}

void ToolkitGridView::setCellColouring(CellColouring colouring) {
    m_cells->setColouring(std::move(colouring));
    // Changing the delegate's colouring does not repaint anything by itself, so the viewport is
    // repainted here.
    viewport()->update();
}

void ToolkitGridView::setColumnsShareWidth(bool on) {
    m_shareWidth = on;
    applyLayout();
}

void ToolkitGridView::setSummary(int column, const ColumnSummary &summary) {
    m_footer->setSummary(column, summary);
    // Adding the first summary raises the footer's height from 0, so the margins and the footer's
    // place are worked out again.
    updateGeometries();
}

QString ToolkitGridView::noDataText() {
    // Looks up a translatable toolkit text by key and passes the Portuguese message as its
    // default.
    return i18n::toolkitText(QStringLiteral("GridNoDataInfoText"), QStringLiteral("<Não há dados para exibir>"));
}

void ToolkitGridView::applyLayout() {
    QHeaderView *header = horizontalHeader();
    const QList<GridColumn> &columns = m_model->columns();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // A column stretches when it is the rest column, or when sharing is on and it is not a
        // tick box. With rest column 2 and sharing off, only column 2 stretches; with sharing on,
        // every non-tick-box column stretches.
        const bool stretched = c == m_restColumn || (m_shareWidth && !columns[c].checkBox);
        header->setSectionResizeMode(c, stretched ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
    // The resize modes are set first and the shared column layout follows.
    applyColumnLayout(*this, *m_model);
}

void ToolkitGridView::replaceHorizontalHeader(QHeaderView *header) {
    setHorizontalHeader(header);
    // Qt calls slots in the order they were connected. Reconnecting therefore moves applyLayout
    // after the new header's own reset handling and leaves exactly one connection.
    disconnect(m_model, &QAbstractItemModel::modelReset, this, &ToolkitGridView::applyLayout);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ToolkitGridView::applyLayout);
}

void ToolkitGridView::updateGeometries() {
    // The base class lays out the header and viewport first; the footer is then placed against the
    // result.
    QTableView::updateGeometries();
    if (!m_footer) return;  // while the base class is being set up
    // The footer sits under the rows, above the horizontal scroll bar, as the header sits above.
    const int footerHeight = m_footer->sizeHint().height();
    const QMargins margins = viewportMargins();
    // Only the bottom margin is changed, and only when it differs, so the header's top margin and
    // the side margins stay as the base class set them.
    if (margins.bottom() != footerHeight)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footerHeight);
    const QRect rows = viewport()->geometry();
    // rows.bottom() + 1 is the first pixel below the viewport. A viewport at y 30 with height 200
    // ends at 229, so the footer starts at 230.
    m_footer->setGeometry(rows.left(), rows.bottom() + 1, rows.width(), footerHeight);
}

void ToolkitGridView::paintEvent(QPaintEvent *event) {
    QTableView::paintEvent(event);
    // The rows are painted by the base class; the placeholder is drawn only when there are none.
    if (m_model->rowCount() > 0) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // The text is drawn half a line below the top of the viewport and centred across its width.
    painter.drawText(viewport()->rect().adjusted(0, fontMetrics().height() / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     noDataText());
}

} // namespace nexor::ui
