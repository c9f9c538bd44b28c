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

// The binding every data-aware control offers, answered by its link.
class DataBound {
public:
    void setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
    db::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataField(const QString &name) { m_link->setDataField(name); }
    QString dataField() const { return m_link->dataField(); }
    db::Field *field() const { return m_link->field(); }

protected:
    // The link is a child of control, which owns it.
    DataBound(QObject *control, std::function<void()> show, std::function<void()> write)
        : m_link(new FieldLink(control, std::move(show), std::move(write))) {}
    ~DataBound() = default;

    FieldLink *const m_link;
};

} // namespace nexor::ui
