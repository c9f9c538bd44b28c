#include "core/db/row_store.h"

#include <algorithm>

namespace nexor::db {

namespace {
// Blocks grow from a few rows, so that a query of one row does not pay for a thousand, up to
// this many rows.
constexpr int kFirstBlockRows = 8;
constexpr int kLargestBlockRows = 1024;
} // namespace

void RowStore::reset(int columns) {
    m_columns = columns;
    m_rows.clear();
    m_blocks.clear();
    m_lastBlockRows = 0;
    m_usedInLastBlock = 0;
    m_status.clear();
    m_originals.clear();
}

void RowStore::clearRows() {
    m_rows.clear();
    m_status.clear();
    m_originals.clear();
    if (m_blocks.size() > 1) {
        m_blocks.resize(1);
        m_lastBlockRows = m_firstBlockRows;
    }
    m_usedInLastBlock = 0;
}

QVariant *RowStore::newSlot() {
    if (m_usedInLastBlock == m_lastBlockRows) {
        const int rows = m_blocks.empty() ? kFirstBlockRows : std::min(m_lastBlockRows * 2, kLargestBlockRows);
        m_blocks.push_back(std::make_unique<QVariant[]>(std::size_t(rows) * std::size_t(std::max(m_columns, 1))));
        if (m_blocks.size() == 1) m_firstBlockRows = rows;
        m_lastBlockRows = rows;
        m_usedInLastBlock = 0;
    }
    return m_blocks.back().get() + std::size_t(m_usedInLastBlock++) * std::size_t(m_columns);
}

QVariant *RowStore::appendRow() {
    QVariant *slot = newSlot();
    m_rows.push_back(slot);
    m_status.push_back(Status::Unmodified);
    m_originals.emplace_back();
    return slot;
}

void RowStore::dropLast() {
    QVariant *slot = m_rows.back();
    for (int c = 0; c < m_columns; ++c) slot[c] = QVariant();
    if (m_usedInLastBlock > 0 && slot == m_blocks.back().get() + std::size_t(m_usedInLastBlock - 1) * std::size_t(m_columns))
        --m_usedInLastBlock;
    m_rows.pop_back();
    m_status.pop_back();
    m_originals.pop_back();
}

QVariant RowStore::original(int row, int column) const {
    if (const auto &saved = m_originals[std::size_t(row)]) return saved->value(column);
    if (status(row) == Status::Inserted) return QVariant();
    return value(row, column);
}

QVariantList RowStore::values(int row) const {
    QVariantList out;
    out.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c) out.append(value(row, c));
    return out;
}

QVariantList RowStore::originals(int row) const {
    QVariantList out;
    out.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c) out.append(original(row, c));
    return out;
}

void RowStore::setValues(int row, const QVariantList &values) {
    auto &saved = m_originals[std::size_t(row)];
    if (!saved && status(row) != Status::Inserted) saved = std::make_unique<QVariantList>(this->values(row));
    QVariant *data = rowData(row);
    for (int c = 0; c < m_columns; ++c) data[c] = values.value(c);
}

void RowStore::insert(int at, const QVariantList &values, Status status) {
    QVariant *data = newSlot();
    for (int c = 0; c < m_columns; ++c) data[c] = values.value(c);
    m_rows.insert(m_rows.begin() + at, data);
    m_status.insert(m_status.begin() + at, status);
    m_originals.insert(m_originals.begin() + at, nullptr);
}

void RowStore::erase(int row) {
    QVariant *data = rowData(row);
    for (int c = 0; c < m_columns; ++c) data[c] = QVariant();  // the slot itself is reused by nobody
    m_rows.erase(m_rows.begin() + row);
    m_status.erase(m_status.begin() + row);
    m_originals.erase(m_originals.begin() + row);
}

void RowStore::revert(int row) {
    if (auto &saved = m_originals[std::size_t(row)]) {
        QVariant *data = rowData(row);
        for (int c = 0; c < m_columns; ++c) data[c] = saved->value(c);
        saved.reset();
    }
    setStatus(row, Status::Unmodified);
}

void RowStore::acceptChanges(int row) {
    m_originals[std::size_t(row)].reset();
    setStatus(row, Status::Unmodified);
}

} // namespace nexor::db
