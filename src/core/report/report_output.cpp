/*
 * Connects layout to the three outputs. Each function lays the report out afresh and returns false
 * for a document without pages, handing the rest to the preview window, printDocument or
 * exportPdf. outputReport picks one of these by device.
 */
#include "core/report/report_output.h"

#include "core/report/pdf_export.h"
#include "core/report/pdf_file_chooser.h"
#include "core/report/preview_window.h"
#include "core/report/printing.h"
#include "core/report/report.h"
#include "core/report/report_layout.h"

namespace nexor::report {

bool previewReport(Report &report, QWidget *parent) {
    Document document = layOutReport(report);
    if (document.pageCount() == 0) return false;
    PreviewWindow window(std::move(document), parent);
    // exec blocks until the window closes; the window is destroyed on return.
    window.exec();
    return true;
}

bool printReport(Report &report, QWidget *parent) {
    const Document document = layOutReport(report);
    // The short-circuit means no printer is asked for when there are no pages.
    return document.pageCount() > 0 && printDocument(document, parent);
}

bool exportReportToPdf(Report &report, const QString &fileName) {
    const Document document = layOutReport(report);
    if (document.pageCount() == 0) return false;
    exportPdf(document, fileName);
    return true;
}

bool outputReport(Report &report, OutputDevice device, QWidget *parent, const QString &pdfFileName) {
    switch (device) {
    case OutputDevice::Screen:
        return previewReport(report, parent);
    case OutputDevice::Printer:
        return printReport(report, parent);
    case OutputDevice::PdfFile: {
        // Layout comes before the file choice, so a report without pages returns false without
        // asking for a name.
        const Document document = layOutReport(report);
        if (document.pageCount() == 0) return false;
        const QString fileName = pdfFileName.isEmpty() ? choosePdfFile(parent, report.title()) : pdfFileName;
        if (fileName.isEmpty()) return false;
        exportPdf(document, fileName);
        return true;
    }
    }
    // Reached only for a value outside the enum's three cases.
    return false;
}

} // namespace nexor::report
