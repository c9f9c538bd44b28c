#pragma once

#include "core/report/memory_pipeline.h"
#include "core/report/report.h"

// A close copy of the module's printed list of accounting inconsistencies, built through the
// report API as the module builds it: A4 portrait, Arial, the page header with the company
// and period labels set in the before-print hook, one detail line per row, the page footer
// with the print date and the page number.
void buildInconsistencyReport(nexor::report::Report &report, const QString &company, const QString &period);

// The fields of its rows, and rows with the given descriptions.
QStringList inconsistencyFields();
nexor::report::MemoryPipeline inconsistencyRows(const QStringList &descriptions);
// Eighty numbered descriptions ("<prefix> 1" ...): enough rows for two pages.
QStringList twoPagesOfDescriptions(const QString &prefix = QStringLiteral("Inconsistência"));
