#pragma once

#include <QVariant>
#include <QVariantList>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace nexor::db {

// The rows of a query, held by type rather than as QVariants: each cell is eight bytes (a
// number, or where its text or bytes lie in a shared arena) and a kind byte, in chunks of
// rows that are never moved or initialised up front. Values are built only when asked for.
// A status per row and the order of the rows are kept only once a row has changed or moved,
// and the values as read are kept aside only for rows that changed.
class RowStore {
public:
    enum class Status : std::uint8_t { Unmodified, Modified, Inserted, Deleted };
    enum class Kind : std::uint8_t { Null, Integer, Float, Text, Bytes, Other };

    RowStore() = default;
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    // Empties the store for rows of that many columns. The first chunk and the first text
    // block stay for the next rows: a query opened again and again allocates nothing for them.
    void reset(int columns);
    // Forgets every row but keeps the storage for the rows to come.
    void clearRows();
    int columns() const { return m_columns; }
    int size() const { return m_ordered ? int(m_order.size()) : m_physicalRows; }

    // A row read from the database, appended: beginRow(), then one put per column (every
    // column starts as NULL).
    void beginRow();
    void putNull(int column) { m_appendKinds[column] = Kind::Null; }
    void putInteger(int column, qint64 value) { putBits(column, Kind::Integer, std::bit_cast<std::uint64_t>(value)); }
    void putFloat(int column, double value) { putBits(column, Kind::Float, std::bit_cast<std::uint64_t>(value)); }
    void putText(int column, const char *utf8, qsizetype bytes) { putCharsAt(std::uint32_t(m_physicalRows - 1), column, Kind::Text, utf8, bytes); }
    void putBytes(int column, const char *data, qsizetype bytes) { putCharsAt(std::uint32_t(m_physicalRows - 1), column, Kind::Bytes, data, bytes); }
    void appendRow(const QVariantList &values);
    void dropLast();  // takes back the row appended last

    Kind kind(int row, int column) const { return kindAt(physical(row), column); }
    const Kind *kinds(int row) const;  // the kind of each column of the row
    QVariant value(int row, int column) const { return valueAt(physical(row), column); }
    // Replaces one value of a row just read, before anyone saw it: to bring it into the form
    // its field keeps.
    void replaceRead(int row, int column, const QVariant &value) { putAt(physical(row), column, value); }
    QVariant original(int row, int column) const;
    QVariantList values(int row) const;
    QVariantList originals(int row) const;

    Status status(int row) const { return m_status.empty() ? Status::Unmodified : m_status[std::size_t(row)]; }
    void setStatus(int row, Status status);
    bool anyChanged() const;  // some row is not Unmodified

    // New current values; the values as read are kept the first time a read row changes.
    void setValues(int row, const QVariantList &values);
    void insert(int at, const QVariantList &values, Status status);
    void erase(int row);
    void revert(int row);          // back to the values as read
    void acceptChanges(int row);   // the current values become the values as read

    // Changes whenever a value held changes or rows move: a value built before then may be
    // stale. Appending rows does not change it.
    quint64 generation() const { return m_generation; }

private:
    // The cells and then the kinds of its rows, in one allocation.
    struct Chunk {
        std::unique_ptr<std::byte[]> storage;
        std::uint64_t *cells = nullptr;
        Kind *kinds = nullptr;
        std::size_t capacity = 0;  // cells
    };
    struct TextBlock {
        std::unique_ptr<char[]> data;
        std::uint32_t capacity = 0;
        std::uint32_t used = 0;
    };

    std::uint32_t physical(int row) const { return m_ordered ? m_order[std::size_t(row)] : std::uint32_t(row); }
    std::size_t cellIndex(std::uint32_t physicalRow, int column, const Chunk *&chunk) const;
    Kind kindAt(std::uint32_t physicalRow, int column) const;
    QVariant valueAt(std::uint32_t physicalRow, int column) const;
    void setCell(std::uint32_t physicalRow, int column, Kind kind, std::uint64_t bits);
    void putBits(int column, Kind kind, std::uint64_t bits) {
        m_appendKinds[column] = kind;
        m_appendCells[column] = bits;
    }
    void putAt(std::uint32_t physicalRow, int column, const QVariant &value);
    void putCharsAt(std::uint32_t physicalRow, int column, Kind kind, const char *data, qsizetype bytes);
    bool putInArena(std::uint32_t physicalRow, int column, Kind kind, const char *data, qsizetype bytes);
    void putOther(std::uint32_t physicalRow, int column, const QVariant &value);
    std::uint32_t newPhysicalRow();   // not yet among the rows
    void appendPhysical(std::uint32_t physicalRow);  // as the last row
    void writeValues(std::uint32_t physicalRow, const QVariantList &values);
    void materializeOrder();
    void materializeStatus();

    int m_columns = 0;
    int m_physicalRows = 0;  // rows written to the chunks, in the order read
    std::vector<Chunk> m_chunks;
    std::uint64_t *m_appendCells = nullptr;  // the cells of the row appended last
    Kind *m_appendKinds = nullptr;
    std::vector<TextBlock> m_text;
    std::size_t m_textBlock = 0;  // the block being filled
    std::vector<QVariant> m_others;  // values of no kind above, and texts too long for a block
    std::vector<std::uint32_t> m_order;  // row -> physical row, once rows moved
    bool m_ordered = false;
    std::vector<Status> m_status;  // empty while every row is Unmodified
    std::unordered_map<std::uint32_t, QVariantList> m_originals;  // by physical row
    quint64 m_generation = 0;
};

} // namespace nexor::db
