#pragma once

#include "module/framework/listings/preview_template.h"

namespace nexor::ui {
class DbGrid;
class ToolkitGridBandedView;
class ToolkitGridView;
}

namespace nexor::patch {

struct ListingSource;

// The listing of a grid (F_Listagem5): the frame of TF_Relatorio_Default5, printed even when
// the dataset is empty, with a taller page header, no rules but a border along the footer's
// top, and two bands for the grid's columns: the captions on silver and the values.
class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject *parent = nullptr);

    // Every column of a plain grid, hidden ones too; numbers to the right.
    void CriaRelatorio(const ui::DbGrid &Grid);
    // Every column of a rich grid's table view, hidden ones too; numbers, texts and
    // date-times to the right.
    void CriaRelatorio(const ui::ToolkitGridView &cxGridTV);
    // The visible columns of a banded table view, aligned as the table view's.
    void CriaRelatorio(const ui::ToolkitGridBandedView &cxGridBDTV);

    report::Band *const ColumnHeaderBand1;
    report::Band *const DetailBand1;

private:
    void build(const ListingSource &source);
};

} // namespace nexor::patch
