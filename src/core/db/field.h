#pragma once

#include "core/db/date_time.h"
#include "core/db/field_type.h"

#include <QString>
#include <QVariant>

namespace nexor::db {

// What a field reads and writes through: the current record of its dataset.
class RecordAccess {
public:
    // The reference holds until the record or its values change.
    virtual const QVariant &currentValue(int column) const = 0;
    // The same value as a copy: a browsed record's number is read from the rows without
    // building the record's own copy of its values.
    virtual QVariant currentValueCopy(int column) const = 0;
    virtual QVariant originalValue(int column) const = 0;
    virtual void setCurrentValue(int column, const QVariant &value) = 0;
    virtual bool isFieldModified(int column) const = 0;

protected:
    ~RecordAccess() = default;
};

// A column of a query's current record. Values are kept in the field's own form: QString
// (Text, Memo), qint64 (Integer), double (Float, DateTime as a day count), QByteArray (Blob);
// a null QVariant is NULL.
class Field {
public:
    Field(RecordAccess &record, int index, QString name, FieldType type)
        : m_record(&record), m_index(index), m_name(std::move(name)), m_type(type) {}

    const QString &fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int index() const { return m_index; }
    bool isLarge() const { return isLargeType(m_type); }

    // A null QVariant for NULL. The reference holds until the record or its values change.
    const QVariant &value() const;
    QVariant oldValue() const;  // the value as read from the database (NULL for a new row)
    bool isNull() const { return value().isNull(); }

    // Readers: a NULL reads as the empty text, 0, or the zero date-time (30/12/1899).
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    DateTime asDateTime() const;
    QByteArray asBytes() const;

    // Writers: only while the query is in edit or insert state.
    void setValue(const QVariant &value);
    void setAsString(const QString &value);
    void setAsInteger(qint64 value) { setValue(value); }
    void setAsFloat(double value) { setValue(value); }
    void setAsDateTime(DateTime value) { setValue(value); }
    void clear() { setValue(QVariant()); }

    // For large fields: the content changed since the record was loaded.
    bool isModified() const;

    // Converts a value to this field's own form; throws when it cannot be converted.
    QVariant coerce(const QVariant &value) const;

    // The text of a value through the standard conversion (NULL gives the empty text).
    static QString textOf(const QVariant &value, FieldType type);

private:
    RecordAccess *m_record;
    int m_index;
    QString m_name;
    FieldType m_type;
};

} // namespace nexor::db
