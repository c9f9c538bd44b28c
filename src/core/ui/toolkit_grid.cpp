#include "core/ui/toolkit_grid.h"

#include "core/ui/toolkit_grid_view.h"

#include <QVBoxLayout>

namespace nexor::ui {

ToolkitGrid::ToolkitGrid(const QString &viewName, QWidget *parent)
    : QWidget(parent), m_view(new ToolkitGridView(this)) {
    m_view->setObjectName(viewName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

} // namespace nexor::ui
