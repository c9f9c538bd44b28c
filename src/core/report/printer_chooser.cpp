/*
 * Supplies the printer for a print request: the installed chooser when one is set, otherwise a
 * print dialog on a new high-resolution printer preset with the document's name, paper size and
 * orientation. The chooser is a single function-local static; setPrinterChooser returns the one it
 * replaced so ScopedPrinterChooser can restore it.
 */
#include "core/report/printer_chooser.h"

#include "core/report/report_texts.h"

#include <QPrintDialog>
#include <QPrinter>

namespace nexor::report {

namespace {

std::unique_ptr<QPrinter> askWithPrintDialog(const PrintRequest &request) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(request.title);
    printer->setPageSize(request.pageSetup.pageSize());
    printer->setPageOrientation(request.pageSetup.orientation());
    QPrintDialog dialog(printer.get(), request.parent);
    dialog.setWindowTitle(reportText(ReportText::PrintDialogTitle));
    // The dialog's page range runs from 1 to the page count. max keeps a request for 0 pages from
    // setting a maximum below the minimum.
    dialog.setMinMax(1, std::max(1, request.pageCount));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // On cancel the printer is destroyed here and the caller receives null.
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return printer;
}

PrinterChooser &installedChooser() {
    static PrinterChooser chooser;
    return chooser;
}

} // namespace

PrinterChooser setPrinterChooser(PrinterChooser chooser) {
    return std::exchange(installedChooser(), std::move(chooser));
}

std::unique_ptr<QPrinter> choosePrinter(const PrintRequest &request) {
    const PrinterChooser &chooser = installedChooser();
    return chooser ? chooser(request) : askWithPrintDialog(request);
}

} // namespace nexor::report
