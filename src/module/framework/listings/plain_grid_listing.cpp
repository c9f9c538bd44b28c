/*
 * Turns the default template into a plain grid listing. The constructor adds a column-header band
 * and a detail band and adjusts the frame. CriaRelatorio binds the grid's dataset and fills both
 * bands through ListingBuilder.
 */
#include "module/framework/listings/plain_grid_listing.h"

#include "core/report/image_element.h"
#include "core/report/line_element.h"
#include "core/report/static_text.h"
#include "core/report/system_data.h"
#include "core/report/units.h"
#include "module/framework/listings/listing_builder.h"

namespace nexor::patch {

TF_Listagem::TF_Listagem(QObject *parent)
    : TF_Relatorio_Default(parent),
      ColumnHeaderBand1(&report().addBand(report::BandKind::ColumnHeader, report::screenUnitsToMm(18),
                                          QStringLiteral("ColumnHeaderBand1"))),
      DetailBand1(&report().addBand(report::BandKind::Detail, report::screenUnitsToMm(14), QStringLiteral("DetailBand1"))) {
    setObjectName(QStringLiteral("F_Listagem"));
    QRBand2->setHeight(report::screenUnitsToMm(49));
    QRImage1->setGeometry(unitsRect(0, 0, 146, 41));
    QRShape1->setVisible(false);
    QRShape2->setVisible(false);
    QRBand4->setTopBorder(true);
    // Keeps the page number's right edge and narrows it from 60 to 42 units, so its left edge
    // moves 18 units right.
    const QRectF page = QRSysData2->geometry();
    QRSysData2->setGeometry(QRectF(page.right() - report::screenUnitsToMm(42), page.top(), report::screenUnitsToMm(42),
                                   page.height()));
    ColumnHeaderBand1->setBackground(QColor(192, 192, 192));
}

void TF_Listagem::CriaRelatorio(const ui::DbGrid &Grid) {
    const ListingSource source = ListingSource::ofGridAsShown(Grid);
    setDataSet(source.dataSet);
    QFont detailFont(QStringLiteral("Arial"));
    detailFont.setPointSize(9);
    // Only the print-date and page items move when the page turns landscape; the product label
    // stays at the left.
    ListingBuilder(report(), *ColumnHeaderBand1, *DetailBand1, detailFont, {QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        .addAll(source);
}

} // namespace nexor::patch
