#include "core/report/report_output.h"

#include "core/report/pdf_export.h"
#include "core/report/pdf_file_chooser.h"
#include "core/report/preview_window.h"
#include "core/report/printing.h"
#include "core/report/report.h"
#include "core/report/report_layout.h"

namespace nexor::report {

void previewReport(Report &report, QWidget *parent) {
    PreviewWindow window(layOutReport(report), parent);
    window.exec();
}

bool printReport(Report &report, QWidget *parent) { return printDocument(layOutReport(report), parent); }

void exportReportToPdf(Report &report, const QString &fileName) { exportPdf(layOutReport(report), fileName); }

bool outputReport(Report &report, OutputDevice device, QWidget *parent, const QString &pdfFileName) {
    switch (device) {
    case OutputDevice::Screen:
        previewReport(report, parent);
        return true;
    case OutputDevice::Printer:
        return printReport(report, parent);
    case OutputDevice::PdfFile: {
        const QString fileName = pdfFileName.isEmpty() ? choosePdfFile(parent, report.title()) : pdfFileName;
        if (fileName.isEmpty()) return false;
        exportReportToPdf(report, fileName);
        return true;
    }
    }
    return false;
}

} // namespace nexor::report
