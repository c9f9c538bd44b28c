/*
 * Draws a strip under a table view's columns with one text for each column that has a summary.
 * Model signals only mark the texts stale and schedule a repaint. The next paint or text() call
 * then recomputes every text once. Header resizes, moves and horizontal scrolling only repaint,
 * because the texts stay the same while their cells move. The widget is a child of the view, and
 * the view must size and place it.
 */
#include "core/ui/toolkit_grid_footer.h"

#include "core/ui/query_table_model.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace nexor::ui {

ToolkitGridFooter::ToolkitGridFooter(QTableView &view, QueryTableModel &model)
    : QWidget(&view), m_view(view), m_model(model) {
    setObjectName(QStringLiteral("Footer"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Every change to rows or values lands here, so a burst of signals sets the same flag and
    // leads to one recount at the next paint.
    connect(&model, &QAbstractItemModel::modelReset, this, &ToolkitGridFooter::invalidate);
    connect(&model, &QAbstractItemModel::layoutChanged, this, &ToolkitGridFooter::invalidate);
    connect(&model, &QAbstractItemModel::rowsInserted, this, &ToolkitGridFooter::invalidate);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &ToolkitGridFooter::invalidate);
    connect(&model, &QAbstractItemModel::dataChanged, this, &ToolkitGridFooter::invalidate);
    const QHeaderView *header = view.horizontalHeader();
    // Column geometry and scrolling change where each text is drawn but not the text itself, so
    // these call plain update() and leave the texts as they are.
    connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void ToolkitGridFooter::setSummary(int column, const ColumnSummary &summary) {
    m_summaries.insert(column, summary);
    invalidate();
}

QString ToolkitGridFooter::text(int column) {
    refresh();
    return m_texts.value(column);
}

// The height is 0 while no column has a summary, so the view reserves no room; otherwise it is one
// text line plus 8 pixels.
QSize ToolkitGridFooter::sizeHint() const { return {0, m_summaries.isEmpty() ? 0 : fontMetrics().height() + 8}; }

void ToolkitGridFooter::invalidate() {
    m_stale = true;
    update();
}

void ToolkitGridFooter::refresh() {
    if (!m_stale) return;
    // The flag is cleared before counting, so a recount is not started again while one is already
    // running.
    m_stale = false;
    QHash<int, QString> texts;
    // A summary on a column the model does not have, such as column 7 of a 5-column model, is
    // skipped, and text() returns an empty string for it.
    for (auto it = m_summaries.cbegin(); it != m_summaries.cend(); ++it)
        if (it.key() < m_model.columnCount()) texts.insert(it.key(), summaryText(it.value(), m_model, it.key()));
    // Reading the remaining rows marks the figures stale again, though they are now complete.
    m_stale = false;
    // The texts are built in a local hash and then swapped in whole, so a column that lost its
    // summary keeps no old text.
    m_texts = texts;
}

void ToolkitGridFooter::paintEvent(QPaintEvent *) {
    refresh();
    QPainter painter(this);
    const QHeaderView *header = m_view.horizontalHeader();
    const int margin = 3;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const int column = it.key();
        // sectionViewportPosition already subtracts the horizontal scroll, so each cell lines up
        // under its column.
        if (header->isSectionHidden(column)) continue;
        const QRect cell(header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(cell.adjusted(0, 1, -1, -2));
        painter.setPen(palette().color(QPalette::ButtonText));
        Qt::Alignment alignment = m_model.columns().value(column).alignment;
        // A column with no alignment of its own gets right-aligned, vertically centred text.
        if (!alignment) alignment = Qt::AlignRight | Qt::AlignVCenter;
        painter.drawText(cell.adjusted(margin, 0, -margin, 0), int(alignment), it.value());
    }
}

} // namespace nexor::ui
