#pragma once

namespace nexor::report {
class Report;
}

namespace nexor::patch {

// Lays out the printed list of accounting inconsistencies: A4 portrait, the title, company
// and period in the page header with the column captions, one detail line per row with the
// full description wrapping, and the page footer with the print date and page number. The
// company and period labels are pplbEmpresa and pplbPeriodo.
void buildInconsistencyReport(report::Report &report);

} // namespace nexor::patch
