#pragma once

#include <QString>
#include <optional>

namespace nexor::ui {

class QueryTableModel;

enum class SummaryKind { Count, Sum, Min, Max, Average };

// A figure over all the rows of a grid's query, shown under a column through a display format
// (see formatFloat), e.g. {Count, "Total:,0"}.
struct ColumnSummary {
    SummaryKind kind = SummaryKind::Count;
    QString format = {};
};

// The figure over the whole query: the count of its rows (counted by the engine when rows
// remain to be read), or the sum, least, greatest or average of the column's non-null values
// (the remaining rows are read into the model first). Nothing when there is no value to take
// it from.
std::optional<double> summaryValue(SummaryKind kind, QueryTableModel &model, int column);

// The figure through the summary's format in the model's locale; empty when there is none.
QString summaryText(const ColumnSummary &summary, QueryTableModel &model, int column);

} // namespace nexor::ui
