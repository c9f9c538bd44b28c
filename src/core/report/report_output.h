#pragma once

#include <QString>

class QWidget;

namespace nexor::report {

class Report;

enum class OutputDevice { Screen, Printer, PdfFile };

// A report without pages (one that does not print when empty, over empty rows) goes
// nowhere: no window, no printer asked for, no file written; these then give false.

// Lays the report out and shows it in the preview window, modally.
bool previewReport(Report &report, QWidget *parent = nullptr);
// Lays the report out and prints it on the printer the chooser gives; false when none.
bool printReport(Report &report, QWidget *parent = nullptr);
// Lays the report out into a PDF file.
bool exportReportToPdf(Report &report, const QString &fileName);

// Sends the report to a device. For a PDF file without a name the PDF file chooser asks for
// one. Gives false when the user cancelled the choice of printer or file.
bool outputReport(Report &report, OutputDevice device, QWidget *parent = nullptr, const QString &pdfFileName = {});

} // namespace nexor::report
