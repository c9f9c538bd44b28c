#pragma once

#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <vector>

namespace nexor::db {

// The rows of a query: current values in blocks of many rows (no allocation per row, nothing
// moved when rows are added), a status per row, and the values as read kept aside only for
// rows that changed.
class RowStore {
public:
    enum class Status : std::uint8_t { Unmodified, Modified, Inserted, Deleted };

    void reset(int columns);
    // Forgets every row but keeps the first block of storage for the rows to come.
    void clearRows();
    int columns() const { return m_columns; }
    int size() const { return int(m_rows.size()); }

    // Slots for one more row read from the database; dropLast() takes them back.
    QVariant *appendRow();
    void dropLast();
    QVariant *rowData(int row) { return m_rows[std::size_t(row)]; }

    const QVariant &value(int row, int column) const { return m_rows[std::size_t(row)][column]; }
    QVariant original(int row, int column) const;
    QVariantList values(int row) const;
    QVariantList originals(int row) const;

    Status status(int row) const { return m_status[std::size_t(row)]; }
    void setStatus(int row, Status status) { m_status[std::size_t(row)] = status; }

    // New current values; the values as read are kept the first time a read row changes.
    void setValues(int row, const QVariantList &values);
    void insert(int at, const QVariantList &values, Status status);
    void erase(int row);
    void revert(int row);          // back to the values as read
    void acceptChanges(int row);   // the current values become the values as read

private:
    QVariant *newSlot();

    int m_columns = 0;
    std::vector<QVariant *> m_rows;  // each row's values, in row order
    std::vector<std::unique_ptr<QVariant[]>> m_blocks;
    int m_firstBlockRows = 0;
    int m_lastBlockRows = 0;  // capacity of the last block
    int m_usedInLastBlock = 0;
    std::vector<Status> m_status;
    std::vector<std::unique_ptr<QVariantList>> m_originals;
};

} // namespace nexor::db
