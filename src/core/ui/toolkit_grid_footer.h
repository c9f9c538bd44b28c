#pragma once

#include "core/ui/column_summary.h"

#include <QHash>
#include <QWidget>

class QTableView;

namespace nexor::ui {

class QueryTableModel;

// The row under a rich grid's columns with their summaries; no row without a summary. The figures are worked out when
// the footer is next painted or read after the rows changed, so a burst of changes costs one
// count.
class ToolkitGridFooter : public QWidget {
    Q_OBJECT
public:
    ToolkitGridFooter(QTableView &view, QueryTableModel &model);

    void setSummary(int column, const ColumnSummary &summary);
    // The text under a column; empty where it has no summary.
    QString text(int column);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void invalidate();
    void refresh();

    QTableView &m_view;
    QueryTableModel &m_model;
    QHash<int, ColumnSummary> m_summaries;
    QHash<int, QString> m_texts;
    bool m_stale = true;
};

} // namespace nexor::ui
