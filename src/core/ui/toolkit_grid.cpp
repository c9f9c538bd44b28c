/*
 * Builds a margin-free container around a single view, which is banded or plain by kind, and
 * passes focus to that view.
 */
#include "core/ui/toolkit_grid.h"

#include "core/ui/toolkit_grid_banded_view.h"

#include <QVBoxLayout>

namespace nexor::ui {

ToolkitGrid::ToolkitGrid(const QString &viewName, QWidget *parent, ViewKind kind)
    : QWidget(parent),
      m_view(kind == ViewKind::Banded ? new ToolkitGridBandedView(this) : new ToolkitGridView(this)) {
    m_view->setObjectName(viewName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);  // focusing the grid focuses its rows
}

// qobject_cast gives null when the view is the plain table view.
ToolkitGridBandedView *ToolkitGrid::bandedView() const { return qobject_cast<ToolkitGridBandedView *>(m_view); }

} // namespace nexor::ui
