#pragma once

#include <QList>
#include <QString>
#include <Qt>

class QTableView;

namespace nexor::db {
class Query;
}
namespace nexor::ui {
class DbGrid;
class ToolkitGridBandedView;
class ToolkitGridView;
}

namespace nexor::patch {

// A grid column as a listing prints it: its caption, the field of its values, its width in
// screen units and the alignment of caption and values.
struct ListingColumn {
    QString caption;
    QString fieldName;
    int width = 0;
    Qt::Alignment captionAlignment = Qt::AlignLeft;
    Qt::Alignment valueAlignment = Qt::AlignLeft;
    QString displayFormat;
};

// What a listing takes of each kind of grid: the dataset and the columns in grid order.
struct ListingSource {
    db::Query *dataSet = nullptr;
    QList<ListingColumn> columns;

    // The visible columns, aligned as the grid aligns their titles and values.
    static ListingSource ofGridAsShown(const ui::DbGrid &grid);
    // Every column, hidden ones too; numbers to the right, anything else to the left.
    static ListingSource ofGrid(const ui::DbGrid &grid);
    // Every column of the view, hidden ones too; numbers, texts and date-times to the right.
    static ListingSource ofTableView(const ui::ToolkitGridView &view);
    // The visible columns of the view; numbers, texts and date-times to the right.
    static ListingSource ofBandedView(const ui::ToolkitGridBandedView &view);
};

} // namespace nexor::patch
