#pragma once

#include "core/report/page_setup.h"

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace nexor::report {

// What the chooser is told of the document about to be printed.
struct PrintRequest {
    QWidget *parent = nullptr;
    QString title;
    int pageCount = 0;
    PageSetup pageSetup;
};

// Picks the printer for a document: a printer set up to print it, or null when the user
// cancelled. The process has one chooser; by default it is the print dialog. Tests and the
// command line put their own in its place, so that printing asks nothing.
using PrinterChooser = std::function<std::unique_ptr<QPrinter>(const PrintRequest &request)>;

// Installs a chooser; an empty one brings back the print dialog. Gives the one before.
PrinterChooser setPrinterChooser(PrinterChooser chooser);
std::unique_ptr<QPrinter> choosePrinter(const PrintRequest &request);

// Installs a chooser for the lifetime of this object and restores the previous one after.
class ScopedPrinterChooser {
public:
    explicit ScopedPrinterChooser(PrinterChooser chooser) : m_previous(setPrinterChooser(std::move(chooser))) {}
    ~ScopedPrinterChooser() { setPrinterChooser(std::move(m_previous)); }
    ScopedPrinterChooser(const ScopedPrinterChooser &) = delete;
    ScopedPrinterChooser &operator=(const ScopedPrinterChooser &) = delete;

private:
    PrinterChooser m_previous;
};

} // namespace nexor::report
