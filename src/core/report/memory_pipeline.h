#pragma once

#include "core/report/data_pipeline.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace nexor::report {

// Rows the caller already has, each a list of values in the order of the field names.
class MemoryPipeline : public DataPipeline {
public:
    explicit MemoryPipeline(QStringList fieldNames, QList<QVariantList> rows = {});

    void addRow(QVariantList row) { m_rows.append(std::move(row)); }
    int rowCount() const { return int(m_rows.size()); }

    void first() override { m_current = 0; }
    void next() override { ++m_current; }
    bool eof() const override { return m_current >= m_rows.size(); }
    QVariant value(const QString &fieldName) const override;

private:
    QStringList m_fieldNames;
    QList<QVariantList> m_rows;
    qsizetype m_current = 0;
};

} // namespace nexor::report
