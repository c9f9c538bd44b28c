/*
 * Builds the plain portrait listing and the eighty rows shared by the export, preview and printing
 * tests.
 */
#include "two_page_listing.h"

#include "core/report/data_text.h"
#include "core/report/static_text.h"
#include "core/report/system_data.h"

using namespace nexor::report;

void buildListing(Report &report) {
    report.setTitle(QStringLiteral("Listagem de Teste"));
    report.pageSetup().setMargins(QMarginsF(10, 10, 10, 10));
    report.addBand(BandKind::PageHeader, 10).add<StaticText>(QStringLiteral("lbTitulo"), QRectF(0, 1, 190, 7), report.title());
    report.addBand(BandKind::Detail, 5).add<DataText>(QStringLiteral("dbDescricao"), QRectF(0, 0.5, 190, 4), QStringLiteral("DESCRICAO"));
    Band &footer = report.addBand(BandKind::PageFooter, 6);
    // The label and the page number together end at 190 mm, the printable width of portrait A4
    // with 10 mm margins.
    footer.add<StaticText>(QStringLiteral("lbPagina"), QRectF(150, 1, 15, 4), QStringLiteral("Pag.:"));
    footer.add<SystemData>(QStringLiteral("sdPagina"), QRectF(165, 1, 25, 4), SystemField::PageNumber);
}

MemoryPipeline twoPagesOfRows(const QString &prefix) {
    MemoryPipeline rows({QStringLiteral("DESCRICAO")});
    // Each row holds only the DESCRICAO value, numbered from 1.
    for (int i = 1; i <= 80; ++i) rows.addRow({QStringLiteral("%1 %2").arg(prefix).arg(i)});
    return rows;
}
