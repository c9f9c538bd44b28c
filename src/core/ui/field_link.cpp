/*
 * Keeps a control in step with one field. The setters rebind and redisplay, field() looks the
 * field up afresh on each call, and the data source's signals drive show and write through
 * connections that are rebuilt whenever the source changes.
 */
#include "core/ui/field_link.h"

#include "core/db/data_source.h"
#include "core/db/query.h"

namespace nexor::ui {

FieldLink::FieldLink(QObject *control, std::function<void()> show, std::function<void()> write)
    : QObject(control), m_show(std::move(show)), m_write(std::move(write)) {}

void FieldLink::setDataSource(db::DataSource *source) {
    // Setting the same source again skips both the reconnect and the redisplay.
    if (m_source == source) return;
    m_source = source;
    connectSource();
    m_show();
}

db::DataSource *FieldLink::dataSource() const { return m_source; }

void FieldLink::setDataField(const QString &name) {
    if (m_fieldName == name) return;
    m_fieldName = name;
    m_show();
}

db::Field *FieldLink::field() const {
    if (!m_source || m_fieldName.isEmpty()) return nullptr;
    db::Query *query = m_source->dataSet();
    if (!query || !query->isActive()) return nullptr;
    return query->findField(m_fieldName);
}

db::Field *FieldLink::fieldForWrite() const {
    db::Field *bound = field();
    if (!bound) return nullptr;
    db::Query *query = m_source->dataSet();
    // Only a browsing query is put into edit; a query in any other state is left as it is.
    if (query->state() == db::Query::State::Browse) {
        query->edit();
        // Looked up again after edit(), so the pointer returned matches the query after its change
        // of state.
        bound = field();
    }
    return bound;
}

void FieldLink::connectSource() {
    // The old connections are dropped first, so a former source no longer drives show or write.
    for (const auto &connection : std::as_const(m_connections)) disconnect(connection);
    m_connections.clear();
    if (!m_source) return;
    m_connections << connect(m_source, &db::DataSource::recordChanged, this, [this] { m_show(); })
                  << connect(m_source, &db::DataSource::fieldChanged, this,
                             [this](int index) {
                                 const db::Field *bound = field();
                                 // A change to another field of the same row leaves this control
                                 // alone.
                                 if (bound && bound->index() == index) m_show();
                             })
                  << connect(m_source, &db::DataSource::updateData, this, [this] { m_write(); })
                  << connect(m_source, &QObject::destroyed, this, [this] { m_show(); });
}

} // namespace nexor::ui
