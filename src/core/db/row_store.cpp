/*
 * Packs a query's rows into chunks of 64-bit cells, with one kind per cell. Text and bytes are
 * copied into growing blocks; any other value goes to a side list. Physical rows are only
 * appended. A logical order and a status vector are built only when an insert, an erase or a
 * status other than Unmodified needs them, so a read-only result keeps neither. Changed rows keep
 * their first values in m_originals until reverted or accepted. Resets and edits of held rows bump
 * a generation counter that readers compare to tell stale values.
 */
#include "core/db/row_store.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace nexor::db {

namespace {
// A query of one row does not pay for a thousand: the first chunk is small.
constexpr int kFirstChunkRows = 16;
// Physical row 16 is row 0 of chunk 1. Row 1040 (16 + 1024) is row 0 of chunk 2.
constexpr int kChunkRows = 1024;

// Texts and bytes lie in blocks that grow from a few hundred bytes to a megabyte; a cell
// holds its block (16 bits), its offset in the block (24 bits) and its length (24 bits).
constexpr std::uint32_t kFirstTextBlock = 512;
// The largest block and the longest text are 2^20 bytes, which fits in the 24 bits for offset and
// length.
constexpr std::uint32_t kLargestTextBlock = 1u << 20;
// The 16 bits for the block index allow at most 65536 blocks.
constexpr std::size_t kMaxTextBlocks = 1u << 16;

std::uint64_t textBits(std::size_t block, std::uint32_t offset, std::uint32_t length) {
    // Block 2, offset 100 and length 5 give (2 << 48) | (100 << 24) | 5.
    return (std::uint64_t(block) << 48) | (std::uint64_t(offset) << 24) | length;
}

// An empty text or byte array reads from this array without looking up a block.
const char kEmpty[] = "";
} // namespace

void RowStore::reset(int columns) {
    m_columns = columns;
    m_physicalRows = 0;
    // The first chunk is kept only if it holds 16 rows of the new column count. A chunk made for 4
    // columns (64 cells) fits 3 columns but not 5; later chunks are always dropped.
    const bool firstChunkFits = !m_chunks.empty() && m_chunks.front().capacity >= std::size_t(kFirstChunkRows) * std::size_t(std::max(columns, 1));
    m_chunks.resize(firstChunkFits ? 1 : 0);
    // A first block made large for one long text is not kept.
    m_text.resize(!m_text.empty() && m_text.front().capacity <= kFirstTextBlock ? 1 : 0);
    if (!m_text.empty()) m_text.front().used = 0;
    m_textBlock = 0;
    m_others.clear();
    m_order.clear();
    m_ordered = false;
    m_status.clear();
    if (!m_originals.empty()) m_originals.clear();  // clearing an empty map still wipes its buckets
    ++m_generation;
}

// Keeps the columns, the chunks and every text block, and only zeroes counts and fill levels.
// Query uses it to drop a batch when reading forward-only.
void RowStore::clearRows() {
    m_physicalRows = 0;
    for (TextBlock &block : m_text) block.used = 0;
    m_textBlock = 0;
    m_others.clear();
    m_order.clear();
    m_ordered = false;
    m_status.clear();
    m_originals.clear();
    ++m_generation;
}

std::size_t RowStore::cellIndex(std::uint32_t p, int column, const Chunk *&chunk) const {
    std::size_t chunkIndex = 0;
    std::size_t rowInChunk = p;
    // Rows below 16 lie in chunk 0; the rest are counted in chunks of 1024 after it.
    if (p >= std::uint32_t(kFirstChunkRows)) {
        chunkIndex = 1 + (p - kFirstChunkRows) / kChunkRows;
        rowInChunk = (p - kFirstChunkRows) % kChunkRows;
    }
    chunk = &m_chunks[chunkIndex];
    return rowInChunk * std::size_t(m_columns) + std::size_t(column);
}

std::uint32_t RowStore::newPhysicalRow() {
    const std::uint32_t p = std::uint32_t(m_physicalRows);
    // Rows below 16 need one chunk; otherwise 2 + (p - 16) / 1024, so p = 16 needs two.
    const std::size_t needed = p < std::uint32_t(kFirstChunkRows) ? 1 : 2 + (p - kFirstChunkRows) / kChunkRows;
    if (m_chunks.size() < needed) {
        const std::size_t rows = m_chunks.empty() ? kFirstChunkRows : kChunkRows;
        // Using max(columns, 1) avoids a zero-size allocation when there are no columns.
        const std::size_t cells = rows * std::size_t(std::max(m_columns, 1));
        Chunk chunk;
        // One uninitialized allocation holds the cells, followed by their kinds.
        chunk.storage = std::make_unique_for_overwrite<std::byte[]>(cells * (sizeof(std::uint64_t) + sizeof(Kind)));
        chunk.cells = reinterpret_cast<std::uint64_t *>(chunk.storage.get());
        chunk.kinds = reinterpret_cast<Kind *>(chunk.storage.get() + cells * sizeof(std::uint64_t));
        chunk.capacity = cells;
        m_chunks.push_back(std::move(chunk));
    }
    ++m_physicalRows;
    const Chunk *chunk = nullptr;
    const std::size_t first = cellIndex(p, 0, chunk);
    // Pointers to the new row's cells and kinds are kept for writing its cells directly.
    m_appendCells = chunk->cells + first;
    m_appendKinds = chunk->kinds + first;
    // Only the kinds are cleared. The cells stay unwritten, and reads look at the kind before the
    // bits.
    std::memset(m_appendKinds, int(Kind::Null), std::size_t(m_columns));
    return p;
}

void RowStore::appendPhysical(std::uint32_t p) {
    // Order and status grow only once they exist; without them the physical order is the order.
    if (m_ordered) m_order.push_back(p);
    if (!m_status.empty()) m_status.push_back(Status::Unmodified);
}

void RowStore::beginRow() { appendPhysical(newPhysicalRow()); }

void RowStore::setCell(std::uint32_t p, int column, Kind kind, std::uint64_t bits) {
    const Chunk *chunk = nullptr;
    const std::size_t i = cellIndex(p, column, chunk);
    chunk->kinds[i] = kind;
    chunk->cells[i] = bits;
}

void RowStore::putCharsAt(std::uint32_t p, int column, Kind kind, const char *data, qsizetype bytes) {
    // A value the blocks refuse goes to the side list, as a text or as bytes.
    if (!putInArena(p, column, kind, data, bytes))
        putOther(p, column, kind == Kind::Text ? QVariant(QString::fromUtf8(data, bytes)) : QVariant(QByteArray(data, bytes)));
}

bool RowStore::putInArena(std::uint32_t p, int column, Kind kind, const char *data, qsizetype bytes) {
    // Anything over 2^20 bytes is refused here.
    if (bytes > qsizetype(kLargestTextBlock)) return false;
    const std::uint32_t length = std::uint32_t(bytes);
    // Blocks after the current one are empty, because filling goes in order and resets zero them.
    // So the search for another block checks capacity only.
    if (m_text.empty() || m_text[m_textBlock].capacity - m_text[m_textBlock].used < length) {
        // The next block that has room, made when none does.
        std::size_t next = m_text.empty() ? 0 : m_textBlock + 1;
        while (next < m_text.size() && m_text[next].capacity < length) ++next;
        if (next == m_text.size()) {
            // Once 65536 blocks exist, the arena refuses and the caller falls back to the side
            // list.
            if (next >= kMaxTextBlocks) return false;
            // Capacities double, 512, 1024 and so on up to 1 MiB, and are never smaller than the
            // text. A 300-byte text after a 512-byte block with 400 bytes used gets a new
            // 1024-byte block.
            std::uint32_t capacity = m_text.empty() ? kFirstTextBlock : std::min(m_text.back().capacity * 2, kLargestTextBlock);
            capacity = std::max(capacity, length);
            m_text.push_back({std::make_unique_for_overwrite<char[]>(capacity), capacity, 0});
        }
        m_textBlock = next;
    }
    TextBlock &block = m_text[m_textBlock];
    // A zero-length value copies nothing.
    if (length > 0) std::memcpy(block.data.get() + block.used, data, length);
    setCell(p, column, kind, textBits(m_textBlock, block.used, length));
    block.used += length;
    return true;
}

void RowStore::putOther(std::uint32_t p, int column, const QVariant &value) {
    m_others.push_back(value);
    // The cell's bits hold the value's index in the side list.
    setCell(p, column, Kind::Other, m_others.size() - 1);
}

void RowStore::putAt(std::uint32_t p, int column, const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        setCell(p, column, Kind::Null, 0);
        return;
    case QMetaType::LongLong:
        setCell(p, column, Kind::Integer, std::bit_cast<std::uint64_t>(value.toLongLong()));
        return;
    case QMetaType::Double:
        setCell(p, column, Kind::Float, std::bit_cast<std::uint64_t>(value.toDouble()));
        return;
    case QMetaType::QString: {
        // An empty text keeps its own form (null or not) as a value of its own.
        const QString *text = static_cast<const QString *>(value.constData());
        // The size is checked in characters, so a text within 2^20 characters may still exceed
        // 2^20 bytes as UTF-8. putInArena then refuses it and it goes to the side list.
        if (!text->isEmpty() && text->size() <= qsizetype(kLargestTextBlock)) {
            const QByteArray utf8 = text->toUtf8();
            if (putInArena(p, column, Kind::Text, utf8.constData(), utf8.size())) return;
        }
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray *bytes = static_cast<const QByteArray *>(value.constData());
        if (!bytes->isEmpty() && putInArena(p, column, Kind::Bytes, bytes->constData(), bytes->size())) return;
        break;
    }
    default:
        break;
    }
    putOther(p, column, value);
}

void RowStore::appendRow(const QVariantList &values) {
    const std::uint32_t p = newPhysicalRow();
    appendPhysical(p);
    writeValues(p, values);
}

void RowStore::dropLast() {
    // Removes the last physical row, along with its order entry, status and saved originals.
    const std::uint32_t p = std::uint32_t(--m_physicalRows);
    if (m_ordered) m_order.pop_back();
    if (!m_status.empty()) m_status.pop_back();
    m_originals.erase(p);
}

void RowStore::writeValues(std::uint32_t p, const QVariantList &values) {
    // Missing values are stored as null; values beyond the column count are ignored.
    for (int c = 0; c < m_columns; ++c) putAt(p, c, c < values.size() ? values[c] : QVariant());
}

const RowStore::Kind *RowStore::kinds(int row) const {
    const Chunk *chunk = nullptr;
    const std::size_t first = cellIndex(physical(row), 0, chunk);
    return chunk->kinds + first;
}

RowStore::Kind RowStore::kindAt(std::uint32_t p, int column) const {
    const Chunk *chunk = nullptr;
    const std::size_t i = cellIndex(p, column, chunk);
    return chunk->kinds[i];
}

QVariant RowStore::valueAt(std::uint32_t p, int column) const {
    const Chunk *chunk = nullptr;
    const std::size_t i = cellIndex(p, column, chunk);
    const std::uint64_t bits = chunk->cells[i];
    switch (chunk->kinds[i]) {
    case Kind::Null:
        return QVariant();
    case Kind::Integer:
        return QVariant(std::bit_cast<qint64>(bits));
    case Kind::Float:
        return QVariant(std::bit_cast<double>(bits));
    case Kind::Text:
    case Kind::Bytes: {
        // The low 24 bits are the length, bits 24 to 47 the offset and the top 16 bits the block.
        const std::uint32_t length = std::uint32_t(bits & 0xFFFFFF);
        const char *data = length == 0 ? kEmpty : m_text[bits >> 48].data.get() + ((bits >> 24) & 0xFFFFFF);
        if (chunk->kinds[i] == Kind::Text) return QString::fromUtf8(data, length);
        // A length of 0 gives a default-constructed QByteArray.
        return length == 0 ? QByteArray() : QByteArray(data, length);
    }
    case Kind::Other:
        return m_others[bits];
    }
    return QVariant();
}

QVariant RowStore::original(int row, int column) const {
    const std::uint32_t p = physical(row);
    if (!m_originals.empty()) {
        // A saved original wins. An inserted row has no original and gives null; any other row's
        // current value is its original.
        if (auto it = m_originals.find(p); it != m_originals.end()) return it->second.value(column);
    }
    if (status(row) == Status::Inserted) return QVariant();
    return valueAt(p, column);
}

QVariantList RowStore::values(int row) const {
    const std::uint32_t p = physical(row);
    QVariantList out;
    out.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c) out.append(valueAt(p, c));
    return out;
}

QVariantList RowStore::originals(int row) const {
    QVariantList out;
    out.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c) out.append(original(row, c));
    return out;
}

void RowStore::materializeOrder() {
    if (m_ordered) return;
    m_ordered = true;
    // Builds the identity order 0, 1, 2 and so on, so positions can then be moved around.
    m_order.resize(std::size_t(m_physicalRows));
    for (int r = 0; r < m_physicalRows; ++r) m_order[std::size_t(r)] = std::uint32_t(r);
}

void RowStore::materializeStatus() {
    // The status vector is sized by the logical row count, with every row Unmodified.
    if (m_status.empty()) m_status.assign(std::size_t(size()), Status::Unmodified);
}

void RowStore::setStatus(int row, Status status) {
    // Setting Unmodified with no status vector is a no-op, so plain rows never allocate one.
    if (m_status.empty() && status == Status::Unmodified) return;
    materializeStatus();
    m_status[std::size_t(row)] = status;
}

bool RowStore::anyChanged() const {
    return std::any_of(m_status.begin(), m_status.end(), [](Status s) { return s != Status::Unmodified; });
}

void RowStore::setValues(int row, const QVariantList &values) {
    const std::uint32_t p = physical(row);
    // The first change saves the row's values. Later changes keep that first copy, and inserted
    // rows save none.
    if (status(row) != Status::Inserted && !m_originals.contains(p)) m_originals.emplace(p, this->values(row));
    writeValues(p, values);
    ++m_generation;
}

void RowStore::insert(int at, const QVariantList &values, Status status) {
    materializeOrder();
    // Statuses are tracked once they exist, or when the new row needs a status other than
    // Unmodified.
    const bool tracked = !m_status.empty() || status != Status::Unmodified;
    if (tracked) materializeStatus();
    const std::uint32_t p = newPhysicalRow();
    writeValues(p, values);
    // The new physical row is appended at the end but placed at logical position at.
    m_order.insert(m_order.begin() + at, p);
    if (tracked) m_status.insert(m_status.begin() + at, status);
    ++m_generation;
}

void RowStore::erase(int row) {
    materializeOrder();
    // Erasing removes the row from the order and drops its originals. Its physical cells stay
    // until the next reset.
    m_originals.erase(m_order[std::size_t(row)]);
    m_order.erase(m_order.begin() + row);
    if (!m_status.empty()) m_status.erase(m_status.begin() + row);
    ++m_generation;
}

void RowStore::revert(int row) {
    const std::uint32_t p = physical(row);
    if (auto it = m_originals.find(p); it != m_originals.end()) {
        // Writes the saved first values back and forgets them. A row without originals only has
        // its status reset.
        writeValues(p, it->second);
        m_originals.erase(it);
        ++m_generation;
    }
    setStatus(row, Status::Unmodified);
}

void RowStore::acceptChanges(int row) {
    // Keeps the current values as they are: only the saved originals and the status are dropped.
    m_originals.erase(physical(row));
    setStatus(row, Status::Unmodified);
}

} // namespace nexor::db
