/*
 * A pipeline over rows held in memory. A value is found by the position of its field name, and
 * first and next move the row cursor.
 */
#include "core/report/memory_pipeline.h"

#include "core/errors.h"

#include <algorithm>

namespace nexor::report {

MemoryPipeline::MemoryPipeline(QStringList fieldNames, QList<QVariantList> rows)
    : m_fieldNames(std::move(fieldNames)), m_rows(std::move(rows)) {}

QVariant MemoryPipeline::value(const QString &fieldName) const {
    const auto found = std::find_if(m_fieldNames.cbegin(), m_fieldNames.cend(), [&fieldName](const QString &name) {
        return name.compare(fieldName, Qt::CaseInsensitive) == 0;
    });
    // The name is checked before eof, so an unknown field throws even past the last row.
    if (found == m_fieldNames.cend()) throw Error(QStringLiteral("Campo '%1' não encontrado").arg(fieldName));
    if (eof()) return QVariant();
    // QList::value gives an empty QVariant when a row is shorter than the field list, so missing
    // values print nothing.
    return m_rows.at(m_current).value(found - m_fieldNames.cbegin());
}

} // namespace nexor::report
