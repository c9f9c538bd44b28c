#pragma once

#include "core/report/report.h"

#include <QObject>
#include <memory>

namespace nexor::db {
class Query;
}
namespace nexor::report {
class DataPipeline;
struct Document;
class ImageElement;
class LineElement;
class StaticText;
class SystemData;
}

namespace nexor::patch {

// The page frame of the ERP's reports, designed in screen units of 1/96 inch on A4 with
// 10 mm margins: the company logo and the title in the page header, the product label, the
// print date and time and the page number in the page footer. The two templates of the
// framework differ only in the details their style names.
class ReportTemplate : public QObject {
    Q_OBJECT
public:
    struct Style {
        QString title;
        QString titleFont;
        QString productLabel;
        bool printIfEmpty = false;
    };

    ReportTemplate(const Style &style, QObject *parent);
    ~ReportTemplate() override;

    report::Report &report() { return m_report; }

    // Loads the current company's logo into the logo image, once per report: its tag marks
    // it loaded. A company without a logo, or one that cannot be read, leaves the image
    // empty; no error stops the printing.
    void CarregaLogotipo();

    // The rows the report prints: the dataset's own, read through its cursor. Printing
    // leaves the dataset on the row it was on.
    void setDataSet(db::Query *query);
    db::Query *dataSet() const { return m_dataSet; }

    // The report laid out into pages (none when there is nothing to print).
    report::Document layOut();
    // Shows the pages in the preview window (maximized, the whole page in view, PDF as the
    // save format, printing through the print dialog); without pages, a box says there is
    // nothing to print.
    void Preview();
    // Writes the pages to a PDF file; false, writing nothing, when there are no pages.
    bool exportToPdf(const QString &fileName);

    // The picture the logo shows until a company's logo is loaded.
    static QImage defaultLogo();

protected:
    report::Band *pageHeader = nullptr;
    report::Band *pageFooter = nullptr;
    report::ImageElement *logo = nullptr;
    report::StaticText *title = nullptr;
    report::LineElement *headerLine = nullptr;
    report::LineElement *footerLine = nullptr;
    report::StaticText *productLabel = nullptr;
    report::StaticText *printedLabel = nullptr;
    report::SystemData *printedAt = nullptr;
    report::StaticText *pageLabel = nullptr;
    report::SystemData *pageNumber = nullptr;

private:
    report::Report m_report;
    db::Query *m_dataSet = nullptr;
    std::unique_ptr<report::DataPipeline> m_pipeline;
};

// Screen units (1/96 inch) as the report's millimetres.
QRectF unitsRect(double left, double top, double width, double height);

} // namespace nexor::patch
