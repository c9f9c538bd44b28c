/*
 * Sets up the grid listing report. The constructor adds a column-header band and a detail band to
 * the inherited report and reshapes its header, image, title and footer. Each CriaRelatorio
 * overload turns its grid or view into a ListingSource and passes it to build. build binds the
 * source's dataset and has ListingBuilder fill the two bands in Arial 10, handing it four of the
 * inherited page elements.
 */
#include "module/framework/listings/grid_listing.h"

#include "core/report/image_element.h"
#include "core/report/line_element.h"
#include "core/report/static_text.h"
#include "core/report/system_data.h"
#include "core/report/units.h"
#include "module/framework/listings/listing_builder.h"

namespace nexor::patch {

TF_Listagem5::TF_Listagem5(QObject *parent)
    : TF_Relatorio_Default5(parent),
      ColumnHeaderBand1(&report().addBand(report::BandKind::ColumnHeader, report::screenUnitsToMm(20),
                                          QStringLiteral("ColumnHeaderBand1"))),
      DetailBand1(&report().addBand(report::BandKind::Detail, report::screenUnitsToMm(17), QStringLiteral("DetailBand1"))) {
    setObjectName(QStringLiteral("F_Listagem5"));
    QRBand2->setHeight(report::screenUnitsToMm(66));
    QRImage1->setGeometry(unitsRect(0, 0, 146, 61));
    const QRectF title = QRLabel1->geometry();
    // Only the title's top changes, to 40 screen units; its left, width and height stay as they
    // were.
    QRLabel1->setGeometry(QRectF(title.left(), report::screenUnitsToMm(40), title.width(), title.height()));
    QRShape2->setVisible(false);
    ShapeRodape->setVisible(false);
    QRBand4->setTopBorder(true);
    ColumnHeaderBand1->setBackground(QColor(192, 192, 192));
}

void TF_Listagem5::build(const ListingSource &source) {
    setDataSet(source.dataSet);
    ListingBuilder(report(), *ColumnHeaderBand1, *DetailBand1, QFont(QStringLiteral("Arial"), 10),
                   {QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        .addAll(source);
}

void TF_Listagem5::CriaRelatorio(const ui::DbGrid &Grid) { build(ListingSource::ofGrid(Grid)); }

void TF_Listagem5::CriaRelatorio(const ui::ToolkitGridView &cxGridTV) { build(ListingSource::ofTableView(cxGridTV)); }

void TF_Listagem5::CriaRelatorio(const ui::ToolkitGridBandedView &cxGridBDTV) {
    build(ListingSource::ofBandedView(cxGridBDTV));
}

} // namespace nexor::patch
