/*
 * Turns a grid's column model into a ListingSource for the listing builder. collect walks the
 * model's columns by index, reading the view for visibility and width and the model for caption,
 * field and alignment. The four public factories differ only in whether hidden columns are taken
 * and which alignment rule applies. The dataset comes from the model's data source; without one
 * the source has no columns.
 */
#include "module/framework/listings/listing_columns.h"

#include "core/db/data_source.h"
#include "core/db/query.h"
#include "core/ui/db_grid.h"
#include "core/ui/query_table_model.h"
#include "core/ui/toolkit_grid_banded_view.h"

#include <QHeaderView>

namespace nexor::patch {

namespace {

enum class Columns { Shown, All };
enum class RightAligned { Numbers, NumbersTextsAndDateTimes, AsTheGrid };

// Unknown when there is no dataset, when it is not open or when it has no such field, which makes
// the column left-aligned.
db::FieldType fieldTypeOf(db::Query *dataSet, const QString &fieldName) {
    const db::Field *field = dataSet && dataSet->isActive() ? dataSet->findField(fieldName) : nullptr;
    return field ? field->dataType() : db::FieldType::Unknown;
}

// Integer and Float are right-aligned under every rule. AsTheGrid never reaches here, because
// collect reads the grid's own alignment instead.
bool isRightAligned(db::FieldType type, RightAligned rule) {
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::Float:
        return true;
    case db::FieldType::Text:
    case db::FieldType::DateTime:
        return rule == RightAligned::NumbersTextsAndDateTimes;
    default:
        return false;
    }
}

// A hidden column keeps the width it was given, or the grid's default.
int widthOf(const QTableView &view, const ui::GridColumn &column, int index) {
    if (!view.isColumnHidden(index)) return view.columnWidth(index);
    return column.width > 0 ? column.width : view.horizontalHeader()->defaultSectionSize();
}

// The model's column index is used as the view's column index, both for hidden state and for
// width.
ListingSource collect(const QTableView &view, const ui::QueryTableModel &model, Columns taken, RightAligned rule) {
    ListingSource source;
    const db::DataSource *dataSource = model.dataSource();
    source.dataSet = dataSource ? dataSource->dataSet() : nullptr;
    if (!source.dataSet) return source;
    const QList<ui::GridColumn> &columns = model.columns();
    for (int index = 0; index < columns.size(); ++index) {
        // Under Columns::All a hidden column is still listed, at the width widthOf gives it.
        if (taken == Columns::Shown && view.isColumnHidden(index)) continue;
        const ui::GridColumn &column = columns[index];
        ListingColumn listed;
        listed.caption = model.headerData(index, Qt::Horizontal).toString();
        listed.fieldName = column.fieldName;
        listed.width = widthOf(view, column, index);
        listed.displayFormat = column.displayFormat;
        if (rule == RightAligned::AsTheGrid) {
            // On paper a title sits over its values, aligned as they are, whatever the grid's
            // title does on screen (the register's titles are centred over left-aligned text).
            listed.valueAlignment = model.columnAlignment(index) & Qt::AlignHorizontal_Mask;
            listed.captionAlignment = listed.valueAlignment;
        } else {
            const Qt::Alignment alignment =
                isRightAligned(fieldTypeOf(source.dataSet, column.fieldName), rule) ? Qt::AlignRight : Qt::AlignLeft;
            listed.captionAlignment = alignment;
            listed.valueAlignment = alignment;
        }
        source.columns.append(listed);
    }
    return source;
}

} // namespace

// Each factory passes the grid or view itself as the QTableView and needs its queryModel to be
// non-null.
ListingSource ListingSource::ofGridAsShown(const ui::DbGrid &grid) {
    return collect(grid, *grid.queryModel(), Columns::Shown, RightAligned::AsTheGrid);
}

ListingSource ListingSource::ofGrid(const ui::DbGrid &grid) {
    return collect(grid, *grid.queryModel(), Columns::All, RightAligned::Numbers);
}

ListingSource ListingSource::ofTableView(const ui::ToolkitGridView &view) {
    return collect(view, *view.queryModel(), Columns::All, RightAligned::NumbersTextsAndDateTimes);
}

ListingSource ListingSource::ofBandedView(const ui::ToolkitGridBandedView &view) {
    return collect(view, *view.queryModel(), Columns::Shown, RightAligned::NumbersTextsAndDateTimes);
}

} // namespace nexor::patch
