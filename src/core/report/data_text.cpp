/*
 * Makes a data text's string from the current pipeline row, preferring a set formatter over the
 * display format.
 */
#include "core/report/data_text.h"

#include "core/report/data_pipeline.h"
#include "core/report/display_format.h"

namespace nexor::report {

QString DataText::printedText(const PrintContext &context) const {
    // Checked before value(), so the pipeline is never asked for a field outside a row.
    if (!context.pipeline || context.pipeline->eof()) return QString();
    const QVariant value = context.pipeline->value(m_fieldName);
    return m_formatter ? m_formatter(value) : displayText(value, m_displayFormat);
}

} // namespace nexor::report
