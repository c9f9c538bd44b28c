#pragma once

#include <QWidget>

namespace nexor::ui {

class ToolkitGridBandedView;
class ToolkitGridView;

// The rich grid: a frame holding one table view with its columns and footer summaries, or a
// banded table view with bands over them. It is a grid of its own, not a DbGrid; windows
// tell the two apart by their class.
class ToolkitGrid : public QWidget {
    Q_OBJECT
public:
    enum class ViewKind { Table, Banded };

    // viewName: the object name of the view, by which windows and tests find it.
    explicit ToolkitGrid(const QString &viewName, QWidget *parent = nullptr, ViewKind kind = ViewKind::Table);

    ToolkitGridView *view() const { return m_view; }
    // The view when it is a banded one; null otherwise.
    ToolkitGridBandedView *bandedView() const;

private:
    ToolkitGridView *m_view;
};

} // namespace nexor::ui
