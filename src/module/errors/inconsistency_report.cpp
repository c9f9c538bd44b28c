/*
 * Lays out the inconsistency report in millimetres by adding named elements to three bands of a
 * report::Report: page header, detail and page footer. kColumns drives both the header captions
 * and the detail fields, so each caption sits above its data. Element names are built from the
 * column names as ppCaption… and ppDB…. The header's company and period texts are left empty here,
 * to be filled in by name before printing.
 */
#include "module/errors/inconsistency_report.h"

#include "core/report/band.h"
#include "core/report/data_text.h"
#include "core/report/line_element.h"
#include "core/report/report.h"
#include "core/report/static_text.h"
#include "core/report/system_data.h"

namespace nexor::patch {

namespace {
// 210 mm of A4 less the 6.35 mm left and right margins set in buildInconsistencyReport gives
// 197.3.
constexpr double kWidth = 197.3;  // A4 less the side margins

QFont arial(int points, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

template <class Text>
Text &place(Text &text, const QFont &font, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    text.setFont(font);
    text.setAlignment(alignment);
    return text;
}

void caption(report::Band &band, const QString &name, const QRectF &at, const QString &text, const QFont &font,
             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    place(band.add<report::StaticText>(name, at, text), font, alignment);
}

// A zero-height rectangle from x 0 to kWidth makes a horizontal line across the whole printable
// width at the given top.
void rule(report::Band &band, const QString &name, double top) {
    band.add<report::LineElement>(name, QRectF(0, top, kWidth, 0));
}

// The columns of the list: caption, field, left edge and width in mm, alignment.
struct Column {
    const char *name;
    QString caption;
    QString field;
    double left;
    double width;
    Qt::Alignment alignment;
};

// Columns leave small gaps. Empresa ends at 11.6 and Data starts at 13.2. Descrição ends at 193.5,
// inside the 197.3 width. The description column prints DESCRICAO_ERRO, the full text, not the
// shortened DESCRICAO the grid shows.
const Column kColumns[] = {
    {"Empresa", QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA"), 0.5, 11.1, Qt::AlignRight},
    {"Data", QStringLiteral("Data"), QStringLiteral("DATA"), 13.2, 17.0, Qt::AlignLeft},
    {"Chave", QStringLiteral("Chave"), QStringLiteral("CHAVE"), 31.0, 17.5, Qt::AlignRight},
    {"Especie", QStringLiteral("Espécie"), QStringLiteral("ESPECIE"), 49.2, 36.5, Qt::AlignLeft},
    {"Documento", QStringLiteral("Documento"), QStringLiteral("DOCUMENTO"), 86.5, 20.8, Qt::AlignLeft},
    {"Descricao", QStringLiteral("Descrição"), QStringLiteral("DESCRICAO_ERRO"), 108.0, 85.5, Qt::AlignLeft},
};

// The 27 mm height stacks the title, a rule at 8.5, the company and period rows at 10 and 14.5, a
// rule at 19.5, captions from 21 to 25 and a last rule at 25.5.
void pageHeader(report::Report &report) {
    report::Band &band = report.addBand(report::BandKind::PageHeader, 27.0, QStringLiteral("ppHeaderBand1"));
    // The box runs from 77 to 197 mm and is right-aligned, so the title ends at the right margin.
    caption(band, QStringLiteral("ppLabelTitulo"), QRectF(77.0, 0.5, 120.0, 7.0),
            QStringLiteral("Relação Inconsistências Contabilização"), arial(14, true), Qt::AlignRight | Qt::AlignTop);
    rule(band, QStringLiteral("ppLine1"), 8.5);
    const QFont italic = arial(9, false, true);
    caption(band, QStringLiteral("ppLabelEmpresa"), QRectF(0.0, 10.0, 17.0, 4.5), QStringLiteral("Empresa:"), italic);
    // Left empty; the inconsistency window sets pplbEmpresa and pplbPeriodo in its beforePrint
    // hook.
    caption(band, QStringLiteral("pplbEmpresa"), QRectF(17.0, 10.0, 170.0, 4.5), QString(), italic);
    caption(band, QStringLiteral("ppLabelPeriodo"), QRectF(0.0, 14.5, 17.0, 4.5), QStringLiteral("Período:"), italic);
    caption(band, QStringLiteral("pplbPeriodo"), QRectF(17.0, 14.5, 170.0, 4.5), QString(), italic);
    rule(band, QStringLiteral("ppLine2"), 19.5);
    for (const Column &column : kColumns)
        caption(band, QStringLiteral("ppCaption") + QLatin1String(column.name), QRectF(column.left, 21.0, column.width, 4.0),
                column.caption, arial(8), column.alignment | Qt::AlignTop);
    rule(band, QStringLiteral("ppLine3"), 25.5);
}

void detail(report::Report &report) {
    // Each 3.6 mm text box starts 0.3 mm down, leaving 0.3 mm free in the 4.2 mm band.
    report::Band &band = report.addBand(report::BandKind::Detail, 4.2, QStringLiteral("ppDetailBand1"));
    for (const Column &column : kColumns) {
        auto &text = place(band.add<report::DataText>(QStringLiteral("ppDB") + QLatin1String(column.name),
                                                      QRectF(column.left, 0.3, column.width, 3.6), column.field),
                           arial(8), column.alignment | Qt::AlignTop);
        // Only the description is set to wrap and stretch; every other column keeps its single
        // fixed box.
        if (column.field == QLatin1String("DESCRICAO_ERRO")) {
            text.setWordWrap(true);
            text.setStretch(true);
        }
    }
}

void pageFooter(report::Report &report) {
    report::Band &band = report.addBand(report::BandKind::PageFooter, 7.0, QStringLiteral("ppFooterBand1"));
    const QFont font = arial(8);
    rule(band, QStringLiteral("ppLine4"), 0.5);
    caption(band, QStringLiteral("ppLabelSistema"), QRectF(0.0, 1.5, 80.0, 4.0),
            QStringLiteral("Nexor - Sistemas Corporativos - RB"), font);
    caption(band, QStringLiteral("ppLabelEmissao"), QRectF(90.0, 1.5, 14.0, 4.0), QStringLiteral("Emissão:"), font);
    place(band.add<report::SystemData>(QStringLiteral("ppSystemDate"), QRectF(104.0, 1.5, 25.0, 4.0),
                                             report::SystemField::PrintDate),
          font);
    caption(band, QStringLiteral("ppLabelPagina"), QRectF(160.0, 1.5, 12.0, 4.0), QStringLiteral("Pag.:"), font);
    // The box spans from 172 mm to the right edge, 25.3 mm, and is right-aligned so the page
    // number ends at the margin.
    place(band.add<report::SystemData>(QStringLiteral("ppSystemPage"), QRectF(172.0, 1.5, kWidth - 172.0, 4.0),
                                             report::SystemField::PageNumber),
          font, Qt::AlignRight | Qt::AlignTop);
}
} // namespace

void buildInconsistencyReport(report::Report &report) {
    report.setTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    report.pageSetup().setPageSize(QPageSize(QPageSize::A4));
    report.pageSetup().setOrientation(QPageLayout::Portrait);
    // QMarginsF takes left, top, right, bottom: 6.35 mm on three sides and 19.05 mm at the bottom.
    report.pageSetup().setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    pageHeader(report);
    detail(report);
    pageFooter(report);
}

} // namespace nexor::patch
