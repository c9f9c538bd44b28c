/*
 * Prints a laid-out Document on the printer choosePrinter returns, filling in the document name
 * when the chosen printer has none.
 */
#include "core/report/printing.h"

#include "core/report/document.h"
#include "core/report/printer_chooser.h"
#include "core/report/report_painter.h"

#include <QPrinter>

namespace nexor::report {

bool printDocument(const Document &document, QWidget *parent) {
    const std::unique_ptr<QPrinter> printer =
        choosePrinter(PrintRequest{parent, document.title, document.pageCount(), document.pageSetup});
    if (!printer) return false;
    // A custom chooser may return a printer without a name; the dialog path has already set one.
    if (printer->docName().isEmpty()) printer->setDocName(document.title);
    paintDocument(document, *printer);
    return true;
}

} // namespace nexor::report
