#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace nexor::db {
class DataSource;
class Field;
} // namespace nexor::db

namespace nexor::ui {

// Binds a data-aware control to one field of a data source's query: the control shows the
// field again whenever the row or that field changes (a change of state alone
// leaves pending changes alone), and writes its pending
// change when the data source asks for it before a post.
class FieldLink : public QObject {
    Q_OBJECT
public:
    // show puts the field's value on display; write stores the control's pending change.
    FieldLink(QObject *control, std::function<void()> show, std::function<void()> write);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const;
    void setDataField(const QString &name);
    const QString &dataField() const { return m_fieldName; }

    // The bound field of the open query, or null. Looked up on each call: reopening a query
    // builds its fields again.
    db::Field *field() const;
    // The bound field ready for a write: a query that is browsing enters edit state first.
    // Null when nothing is bound.
    db::Field *fieldForWrite() const;

private:
    void connectSource();

    QPointer<db::DataSource> m_source;
    QString m_fieldName;
    std::function<void()> m_show;
    std::function<void()> m_write;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace nexor::ui
