/*
 * Computes a column figure over the whole query and formats it. Count takes totalRowCount without
 * reading rows; the other kinds call fetchAll first and then walk every row held by the model.
 */
#include "core/ui/column_summary.h"

#include "core/format_float.h"
#include "core/ui/query_table_model.h"

#include <algorithm>

namespace nexor::ui {

std::optional<double> summaryValue(SummaryKind kind, QueryTableModel &model, int column) {
    if (kind == SummaryKind::Count) return double(model.totalRowCount());
    model.fetchAll();
    std::optional<double> result;
    int values = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QVariant value = model.value(row, column);
        // Null values are neither used nor counted, so the values 2, null and 4 average to 3.
        if (value.isNull()) continue;
        const double number = value.toDouble();
        ++values;
        if (!result) {
            result = number;
            continue;
        }
        switch (kind) {
        case SummaryKind::Min: result = std::min(*result, number); break;
        case SummaryKind::Max: result = std::max(*result, number); break;
        // Sum and Average both add up here; Count never reaches this loop.
        default: *result += number; break;
        }
    }
    // result is set only after at least one value, so values is above zero and the division is
    // safe.
    if (kind == SummaryKind::Average && result) *result /= values;
    return result;
}

QString summaryText(const ColumnSummary &summary, QueryTableModel &model, int column) {
    const std::optional<double> value = summaryValue(summary.kind, model, column);
    return value ? formatFloat(summary.format, *value, model.locale()) : QString();
}

} // namespace nexor::ui
