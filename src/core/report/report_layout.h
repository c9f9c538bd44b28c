#pragma once

#include "core/report/document.h"

#include <QDateTime>

namespace nexor::report {

class Report;

struct LayoutOptions {
    QDateTime printTime;  // what the print date and time show; now when not valid
};

// Lays the report out into pages. Runs the report's before-print hook, then fills pages
// from the top margin: page header, the title on the first page, column header, one pass of
// the detail bands per row, the summary after the last row. A band that does not fit above
// the page footer starts a new page (unless it is the first on its page, which it then
// overflows); the page footer sits on the bottom margin of every page. Elements showing the
// page count are resolved once every page is known. A band's background is filled and its
// top border ruled across the printable width. A report that does not print when empty gives
// a document without pages when its rows are empty.
Document layOutReport(Report &report, const LayoutOptions &options = {});

} // namespace nexor::report
