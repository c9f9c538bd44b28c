#pragma once

#include "core/ui/toolkit_grid_view.h"

namespace nexor::ui {

// A band of the banded view: a caption over consecutive columns. A hidden band hides its
// columns.
struct GridBand {
    QString caption = {};
    int columnCount = 0;
    bool visible = true;
};

// The banded table view of the rich grid: the table view with a row of bands over the column
// titles. Bands cover the columns in order, the first band the first columns; columns after
// the last band have none over them.
class ToolkitGridBandedView : public ToolkitGridView {
    Q_OBJECT
public:
    explicit ToolkitGridBandedView(QWidget *parent = nullptr);

    void setBands(const QList<GridBand> &bands);
    const QList<GridBand> &bands() const { return m_bands; }
    // The band over the column; -1 for none. A column shows (is not hidden) when it is
    // visible and its band is.
    int bandOfColumn(int column) const;

private:
    void applyBands();

    QList<GridBand> m_bands;
};

} // namespace nexor::ui
