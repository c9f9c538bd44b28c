/*
 * Builds a report for the tests that copies the module's list of accounting inconsistencies, and
 * makes rows for it in memory. The page header holds the title, the company and period labels,
 * three rules and the column captions; the single detail band holds one data text per field, laid
 * out under those captions; and the page footer holds the print date and page number. The company
 * and period are set by a before-print hook, so they fill in each time the report is laid out. The
 * row helpers give each row its own key and document number.
 */
#include "inconsistency_report.h"

#include "core/report/data_text.h"
#include "core/report/line_element.h"
#include "core/report/static_text.h"
#include "core/report/system_data.h"

#include <QDate>

using namespace nexor::report;

namespace {

// Every element uses Arial; the design-font mapping decides which installed face draws it.
QFont arial(double points, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

StaticText &addText(Band &band, const QString &name, const QRectF &rect, const QString &text, const QFont &font,
                    Qt::Alignment alignment = Qt::AlignLeft) {
    auto &label = band.add<StaticText>(name, rect, text);
    label.setFont(font);
    // Every text is top-aligned whatever horizontal alignment the caller asks for.
    label.setAlignment(alignment | Qt::AlignTop);
    return label;
}

void addRule(Band &band, const QString &name, double top) {
    // 197.3 mm is the A4 width of 210 mm less the two 6.35 mm side margins, so each rule spans the
    // printable width; the height of 0.3 matches the line width.
    band.add<LineElement>(name, QRectF(0, top, 197.3, 0.3)).setWidth(0.3);
}

DataText &addField(Band &band, const QString &field, const QRectF &rect, Qt::Alignment alignment = Qt::AlignLeft) {
    // The element is named db followed by the field, so tests can find every printed value of a
    // column by that name.
    auto &text = band.add<DataText>(QStringLiteral("db") + field, rect, field);
    text.setFont(arial(8));
    text.setAlignment(alignment | Qt::AlignTop);
    return text;
}

void buildPageHeader(Report &report) {
    Band &header = report.addBand(BandKind::PageHeader, 27, QStringLiteral("ppHeaderBand"));
    addText(header, QStringLiteral("pplbTitulo"), QRectF(60, 1, 137, 7), QStringLiteral("Relação Inconsistências Contabilização"),
            arial(14, true), Qt::AlignRight);
    addRule(header, QStringLiteral("ppLine1"), 9);
    addText(header, QStringLiteral("pplbEmpresaCaption"), QRectF(0, 10.5, 17, 4.2), QStringLiteral("Empresa:"), arial(9));
    // The company and period labels start empty; the before-print hook fills them.
    addText(header, QStringLiteral("pplbEmpresa"), QRectF(17.5, 10.5, 150, 4.2), QString(), arial(9, false, true));
    addText(header, QStringLiteral("pplbPeriodoCaption"), QRectF(0, 15, 17, 4.2), QStringLiteral("Período:"), arial(9));
    addText(header, QStringLiteral("pplbPeriodo"), QRectF(17.5, 15, 150, 4.2), QString(), arial(9, false, true));
    addRule(header, QStringLiteral("ppLine2"), 20);
    // Each caption uses the same x and width as its detail field, so a caption and its column line
    // up and share their alignment.
    const struct {
        const char *caption;
        QRectF rect;
        Qt::Alignment alignment;
    } columns[] = {
        {"Empresa", QRectF(0.5, 21.2, 11.1, 3.8), Qt::AlignRight},  {"Data", QRectF(13.2, 21.2, 17, 3.8), Qt::AlignLeft},
        {"Chave", QRectF(31.0, 21.2, 17.5, 3.8), Qt::AlignRight},   {"Espécie", QRectF(49.2, 21.2, 36, 3.8), Qt::AlignLeft},
        {"Documento", QRectF(86.5, 21.2, 21, 3.8), Qt::AlignLeft},  {"Descrição", QRectF(108.0, 21.2, 85.5, 3.8), Qt::AlignLeft},
    };
    // Captions are named pplb followed by the caption text, accents included.
    for (const auto &column : columns)
        addText(header, QStringLiteral("pplb") + QString::fromUtf8(column.caption), column.rect,
                QString::fromUtf8(column.caption), arial(8), column.alignment);
    addRule(header, QStringLiteral("ppLine3"), 25.5);
}

void buildDetail(Report &report) {
    // With A4 and the margins below, the body is 297 - 6.35 - 19.05 - 27 - 6 = 238.6 mm, room for
    // 56 detail lines of 4.2 mm when no description wraps.
    Band &detail = report.addBand(BandKind::Detail, 4.2, QStringLiteral("ppDetailBand"));
    addField(detail, QStringLiteral("CODIGO_EMPRESA"), QRectF(0.5, 0.2, 11.1, 3.8), Qt::AlignRight);
    addField(detail, QStringLiteral("DATA"), QRectF(13.2, 0.2, 17, 3.8));
    addField(detail, QStringLiteral("CHAVE"), QRectF(31.0, 0.2, 17.5, 3.8), Qt::AlignRight);
    addField(detail, QStringLiteral("ESPECIE"), QRectF(49.2, 0.2, 36, 3.8));
    addField(detail, QStringLiteral("DOCUMENTO"), QRectF(86.5, 0.2, 21, 3.8));
    auto &description = addField(detail, QStringLiteral("DESCRICAO_ERRO"), QRectF(108.0, 0.2, 85.5, 3.8));
    // Only the description wraps and stretches, so a long text makes its line taller and pushes
    // the rows below it down.
    description.setWordWrap(true);
    description.setStretch(true);
}

void buildPageFooter(Report &report) {
    Band &footer = report.addBand(BandKind::PageFooter, 6, QStringLiteral("ppFooterBand"));
    addRule(footer, QStringLiteral("ppLine4"), 0.5);
    addText(footer, QStringLiteral("pplbSistema"), QRectF(0, 1.5, 80, 4), QStringLiteral("Nexor - Sistemas Corporativos - RB"), arial(8));
    addText(footer, QStringLiteral("pplbEmissao"), QRectF(95, 1.5, 14, 4), QStringLiteral("Emissão:"), arial(8));
    // The print date and page number come from the layout's system fields, not from the rows.
    auto &printDate = footer.add<SystemData>(QStringLiteral("ppsdEmissao"), QRectF(109, 1.5, 22, 4), SystemField::PrintDate);
    printDate.setFont(arial(8));
    addText(footer, QStringLiteral("pplbPagina"), QRectF(165, 1.5, 10, 4), QStringLiteral("Pag.:"), arial(8));
    auto &page = footer.add<SystemData>(QStringLiteral("ppsdPagina"), QRectF(175, 1.5, 22, 4), SystemField::PageNumber);
    page.setFont(arial(8));
    page.setAlignment(Qt::AlignRight | Qt::AlignTop);
}

} // namespace

void buildInconsistencyReport(Report &report, const QString &company, const QString &period) {
    report.setTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    // The wide bottom margin and the 6 mm footer set how much room the body keeps on each page.
    report.pageSetup().setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    buildPageHeader(report);
    buildDetail(report);
    buildPageFooter(report);
    // The lambda holds copies of the company and period; it runs on the report being printed and
    // needs both labels to exist, which buildPageHeader guarantees.
    report.beforePrint = [company, period](Report &printed) {
        printed.findElement<StaticText>(QStringLiteral("pplbEmpresa"))->setText(company);
        printed.findElement<StaticText>(QStringLiteral("pplbPeriodo"))->setText(period);
    };
}

QStringList inconsistencyFields() {
    return {"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO"};
}

// Every row has company 1, the same date and time and the same kind of document; only the key, the
// document number and the description change.
MemoryPipeline inconsistencyRows(const QStringList &descriptions) {
    MemoryPipeline rows(inconsistencyFields());
    int key = 4711;
    for (const QString &description : descriptions) {
        // The key is passed as a double, as a numeric database column gives it, while the document
        // number turns the same key into text such as NF-4711.
        rows.addRow({1.0, QDateTime(QDate(2024, 3, 5), QTime(10, 0)), double(key), QStringLiteral("Nota Fiscal"),
                     QStringLiteral("NF-%1").arg(key), description});
        ++key;
    }
    return rows;
}

QStringList twoPagesOfDescriptions(const QString &prefix) {
    QStringList descriptions;
    // 80 rows exceed the 56 that fit on one page, so the list takes two pages.
    for (int i = 1; i <= 80; ++i) descriptions << QStringLiteral("%1 %2").arg(prefix).arg(i);
    return descriptions;
}
