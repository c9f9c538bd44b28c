#pragma once

class QTableView;

namespace nexor::ui {

class QueryTableModel;

// Gives a view's columns the widths and visibility its model's columns ask for.
void applyColumnLayout(QTableView &view, const QueryTableModel &model);

} // namespace nexor::ui
