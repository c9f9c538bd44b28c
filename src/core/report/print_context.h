#pragma once

#include <QDateTime>

namespace nexor::report {

class DataPipeline;

// What an element may read when it is printed: the current row, the moment the report was
// started and where it stands in the document. The page count is known only once every page
// is laid out; elements that show it are resolved again then.
struct PrintContext {
    const DataPipeline *pipeline = nullptr;
    QDateTime printTime;
    int pageNumber = 0;
    int pageCount = 0;
    double bandWidth = 0;  // mm: the printable width of the page
};

} // namespace nexor::report
