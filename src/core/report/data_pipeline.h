#pragma once

#include <QString>
#include <QVariant>

namespace nexor::report {

// The rows a report prints, one detail pass per row. Field names are matched without regard
// to case. Dates are given as QDate or QDateTime so that data texts can format them.
class DataPipeline {
public:
    virtual ~DataPipeline() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current row's value; throws nexor::Error for a field the rows do not have.
    virtual QVariant value(const QString &fieldName) const = 0;
};

} // namespace nexor::report
