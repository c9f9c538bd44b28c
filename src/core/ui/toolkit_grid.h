#pragma once

#include <QWidget>

namespace nexor::ui {

class ToolkitGridView;

// The rich grid: a frame holding one table view with its columns and footer summaries. It is
// a grid of its own, not a DbGrid; windows tell the two apart by their class.
class ToolkitGrid : public QWidget {
    Q_OBJECT
public:
    // viewName: the object name of the view, by which windows and tests find it.
    explicit ToolkitGrid(const QString &viewName, QWidget *parent = nullptr);

    ToolkitGridView *view() const { return m_view; }

private:
    ToolkitGridView *m_view;
};

} // namespace nexor::ui
