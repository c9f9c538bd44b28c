/*
 * Reads report rows directly from a db::Query: cursor moves go to the query itself, and value
 * converts non-null DateTime fields through db::fromDayCount.
 */
#include "core/report/query_pipeline.h"

#include "core/db/query.h"

namespace nexor::report {

void QueryPipeline::first() { m_query.first(); }

void QueryPipeline::next() { m_query.next(); }

bool QueryPipeline::eof() const { return m_query.eof(); }

QVariant QueryPipeline::value(const QString &fieldName) const {
    const db::Field &field = m_query.fieldByName(fieldName);
    const QVariant value = field.value();
    // A null date-time is returned as its null QVariant without conversion.
    if (field.dataType() == db::FieldType::DateTime && !value.isNull()) return db::fromDayCount(field.asDateTime());
    return value;
}

} // namespace nexor::report
