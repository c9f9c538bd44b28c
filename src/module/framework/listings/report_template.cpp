/*
 * Builds the shared page frame of the reports and drives their printing. The constructor sets A4
 * portrait with 10 mm margins and creates the page header and footer elements, positioned in
 * screen units through unitsRect; derived templates then adjust them through the protected
 * pointers. setDataSet must be called before layOut so the report reads rows through a pipeline
 * over the query. layOut puts the query back on its earlier row. Preview and exportToPdf each lay
 * out anew and give up when there are no pages.
 */
#include "module/framework/listings/report_template.h"

#include "core/db/query.h"
#include "core/report/document.h"
#include "core/report/image_element.h"
#include "core/report/line_element.h"
#include "core/report/pdf_export.h"
#include "core/report/preview_window.h"
#include "core/report/query_pipeline.h"
#include "core/report/report_layout.h"
#include "core/report/static_text.h"
#include "core/report/system_data.h"
#include "core/report/units.h"
#include "core/ui/dialogs.h"
#include "module/session/database_routines.h"

#include <QPainter>

namespace nexor::patch {

namespace {

// 190 mm of printable width at 96 units per inch is about 718.1 units; elements spanning the page
// end at this value.
constexpr double kPageWidth = 718;  // portrait A4 less 10 mm margins, in screen units

QFont fontOf(const QString &family, int points, bool bold = false) {
    QFont font(family);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Puts the position back where it was, also when printing fails.
class RowKeeper {
public:
    // -1 marks nothing to restore: no query, or one that is not active.
    explicit RowKeeper(db::Query *query) : m_query(query), m_row(query && query->isActive() ? query->currentRowIndex() : -1) {}
    ~RowKeeper() {
        if (m_row < 0) return;
        try {
            m_query->moveToRow(m_row);
        } catch (...) {
            // The row the list was on went away while printing: the list stays where it is.
        }
    }
    RowKeeper(const RowKeeper &) = delete;
    RowKeeper &operator=(const RowKeeper &) = delete;

private:
    db::Query *m_query;
    int m_row;
};

} // namespace

// Each value is converted on its own; for example, unitsRect(0, 0, 146, 47) is a rectangle of
// about 38.6 by 12.4 mm at the band's origin.
QRectF unitsRect(double left, double top, double width, double height) {
    using report::screenUnitsToMm;
    return QRectF(screenUnitsToMm(left), screenUnitsToMm(top), screenUnitsToMm(width), screenUnitsToMm(height));
}

ReportTemplate::ReportTemplate(const Style &style, QObject *parent) : QObject(parent) {
    m_report.pageSetup().setPageSize(QPageSize(QPageSize::A4));
    m_report.pageSetup().setOrientation(QPageLayout::Portrait);
    m_report.pageSetup().setMargins(QMarginsF(10, 10, 10, 10));
    m_report.setPrintIfEmpty(style.printIfEmpty);

    pageHeader = &m_report.addBand(report::BandKind::PageHeader, report::screenUnitsToMm(56), QStringLiteral("QRBand2"));
    // The placeholder picture is 146 by 47, the same size as the logo rectangle, so stretching
    // does not distort it.
    logo = &pageHeader->add<report::ImageElement>(QStringLiteral("QRImage1"), unitsRect(0, 0, 146, 47), defaultLogo());
    logo->setScaling(report::ImageElement::Scaling::Stretch);
    // The title runs from 160 units, past the logo's 146, to the printable right edge, and wraps
    // its text.
    title = &pageHeader->add<report::StaticText>(QStringLiteral("QRLabel1"), unitsRect(160, 8, kPageWidth - 160, 24),
                                                 style.title);
    title->setFont(fontOf(style.titleFont, 14));
    title->setAlignment(Qt::AlignRight | Qt::AlignTop);
    title->setAlignToBand(true);
    title->setWordWrap(true);
    title->setStretch(true);
    // A zero-height rectangle gives a horizontal rule across the full printable width, 51 units
    // down, under the logo.
    headerLine = &pageHeader->add<report::LineElement>(QString(), unitsRect(0, 51, kPageWidth, 0));

    pageFooter = &m_report.addBand(report::BandKind::PageFooter, report::screenUnitsToMm(34), QStringLiteral("QRBand4"));
    footerLine = &pageFooter->add<report::LineElement>(QString(), unitsRect(0, 0, kPageWidth, 0));
    productLabel = &pageFooter->add<report::StaticText>(QStringLiteral("QRLabel4"), unitsRect(0, 10, 250, 16),
                                                        style.productLabel);
    printedLabel = &pageFooter->add<report::StaticText>(QStringLiteral("QRLabel5"), unitsRect(300, 10, 56, 16),
                                                        QStringLiteral("Emissão:"));
    printedAt = &pageFooter->add<report::SystemData>(QStringLiteral("QRSysData1"), unitsRect(358, 10, 140, 16),
                                                     report::SystemField::PrintDateTime);
    pageLabel = &pageFooter->add<report::StaticText>(QStringLiteral("QRLabel6"), unitsRect(598, 10, 52, 16),
                                                     QStringLiteral("Página:"));
    // Right-aligned in a 60-unit box ending at the printable edge, so the number's last digit sits
    // on the margin.
    pageNumber = &pageFooter->add<report::SystemData>(QStringLiteral("QRSysData2"), unitsRect(kPageWidth - 60, 10, 60, 16),
                                                      report::SystemField::PageNumber);
    pageNumber->setAlignment(Qt::AlignRight | Qt::AlignTop);
    pageNumber->setAlignToBand(true);
}

ReportTemplate::~ReportTemplate() = default;

QImage ReportTemplate::defaultLogo() {
    QImage picture(146, 47, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(192, 192, 192));
    painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    painter.fillRect(QRect(10, 10, 27, 27), QColor(220, 220, 220));
    painter.fillRect(QRect(45, 14, 90, 6), QColor(220, 220, 220));
    painter.fillRect(QRect(45, 27, 60, 6), QColor(220, 220, 220));
    return picture;
}

void ReportTemplate::CarregaLogotipo() {
    // The tag is set before the load is tried, so a failed or empty load is not retried by later
    // calls, such as the page-header hook on each page.
    if (!logo->isVisible() || logo->tag() == 1) return;
    logo->setTag(1);
    try {
        const std::optional<QImage> company = GetLogotipoEmpresa();
        logo->setImage(company ? *company : QImage());
    } catch (...) {
        // A logo never stops the printing.
    }
}

void ReportTemplate::setDataSet(db::Query *query) {
    m_dataSet = query;
    // The pipeline is owned here and only lent to the report; a null query leaves the report
    // without one.
    m_pipeline = query ? std::make_unique<report::QueryPipeline>(*query) : nullptr;
    m_report.setPipeline(m_pipeline.get());
}

report::Document ReportTemplate::layOut() {
    m_report.setTitle(title->text());
    // The keeper's destructor runs after layout returns or throws, moving the query back to its
    // earlier row.
    const RowKeeper keeper(m_dataSet);
    return report::layOutReport(m_report);
}

void ReportTemplate::Preview() {
    report::Document document = layOut();
    // Without a page a preview would be an empty window, or none: the user is told instead.
    if (document.pageCount() == 0) {
        ui::showInformation(QStringLiteral("Não há registros para imprimir."));
        return;
    }
    report::PreviewWindow window(std::move(document));
    window.exec();
}

bool ReportTemplate::exportToPdf(const QString &fileName) {
    const report::Document document = layOut();
    if (document.pageCount() == 0) return false;
    report::exportPdf(document, fileName);
    return true;
}

} // namespace nexor::patch
