#pragma once

#include "core/report/data_pipeline.h"

namespace nexor::db {
class Query;
}

namespace nexor::report {

// The rows of an open query, read through the query's own cursor: printing moves the query.
// Date-time fields are given as QDateTime.
class QueryPipeline : public DataPipeline {
public:
    explicit QueryPipeline(db::Query &query) : m_query(query) {}

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &fieldName) const override;

private:
    db::Query &m_query;
};

} // namespace nexor::report
