#pragma once

#include "core/db/field_type.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace nexor::db {

// A named bind parameter of a query: a value and a data type.
class Param {
public:
    explicit Param(QString name) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    void setDataType(FieldType type) { m_type = type; }
    const QVariant &value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }
    bool isBound() const { return m_bound; }

    void setValue(const QVariant &value, FieldType type);
    void setValue(const QVariant &value);  // keeps the data type (Text when none was set)
    void setAsString(const QString &value) { setValue(value, FieldType::Text); }
    void setAsInteger(qint64 value) { setValue(value, FieldType::Integer); }
    void setAsFloat(double value) { setValue(value, FieldType::Float); }
    void setAsDateTime(double dayCount) { setValue(dayCount, FieldType::DateTime); }
    void setAsBlob(const QByteArray &value) { setValue(value, FieldType::Blob); }
    void clear();

private:
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
    bool m_bound = false;
};

// The parameters of a query, in order of first appearance in its text.
class Params {
public:
    int count() const { return int(m_params.size()); }
    bool isEmpty() const { return m_params.empty(); }
    Param &operator[](int index) { return m_params.at(std::size_t(index)); }
    const Param &operator[](int index) const { return m_params.at(std::size_t(index)); }
    Param *find(const QString &name);  // without regard to case
    const Param *find(const QString &name) const;
    Param &byName(const QString &name);  // throws DatabaseError when missing

    // Rebuilds the list for a new text's names, keeping the values of names that stay.
    void reset(const QStringList &names);

    auto begin() { return m_params.begin(); }
    auto end() { return m_params.end(); }
    auto begin() const { return m_params.begin(); }
    auto end() const { return m_params.end(); }

private:
    std::vector<Param> m_params;
};

} // namespace nexor::db
