#pragma once

#include "module/framework/listings/listing_template.h"

namespace nexor::ui {
class DbGrid;
}

namespace nexor::patch {

// The listing of a plain data grid (F_Listagem): the frame of TF_Relatorio_Default with a
// lower page header, a border along the footer's top instead of its rule, and two bands
// for the grid's columns: the captions on silver, the values in Arial 9.
class TF_Listagem : public TF_Relatorio_Default {
    Q_OBJECT
public:
    explicit TF_Listagem(QObject *parent = nullptr);

    // The grid's visible columns over its dataset, aligned as the grid aligns them. Without
    // a dataset the listing has no columns.
    void CriaRelatorio(const ui::DbGrid &Grid);

    report::Band *const ColumnHeaderBand1;
    report::Band *const DetailBand1;
};

} // namespace nexor::patch
