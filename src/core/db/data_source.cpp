/*
 * Relays a query's record, state and field signals to the data-aware controls, and forwards the
 * query's request to write pending edits as updateData.
 */
#include "core/db/data_source.h"

#include "core/db/query.h"

namespace nexor::db {

void DataSource::setDataSet(Query *query) {
    if (m_dataSet == query) return;
    if (m_dataSet) disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = query;
    if (query) {
        connect(query, &Query::recordChanged, this, &DataSource::recordChanged);
        connect(query, &Query::stateChanged, this, &DataSource::stateChanged);
        connect(query, &Query::fieldChanged, this, &DataSource::fieldChanged);
        connect(query, &Query::updateRecordRequested, this, &DataSource::updateData);
    }
    // Emitted also when the query becomes null, so bound controls refresh against the new source.
    emit recordChanged();
    emit stateChanged();
}

} // namespace nexor::db
