/*
 * Moves the edit buffer into the shared RowStore and, depending on the mode, sends each change to
 * the update object at once or leaves it marked on the row for applyUpdates, commitUpdates or
 * cancelUpdates. Every database write goes through applyRow, which turns a row status into the
 * update statement kind; a throw there happens before the buffer or the rows change.
 */
#include "core/db/edit_cache.h"

#include "core/db/database_error.h"
#include "core/db/update_sql.h"

#include <algorithm>

namespace nexor::db {

using Status = RowStore::Status;

void EditCache::setCachedUpdates(bool on) {
    if (on == m_cachedUpdates) return;
    if (!on && updatesPending())
        throw DatabaseError(QStringLiteral("Há atualizações pendentes: aplique ou cancele antes"));
    m_cachedUpdates = on;
}

void EditCache::reset(int columns) {
    m_buffer.clear();
    m_columns = columns;
    m_largeModified.clear();
}

void EditCache::beginEdit(int row) { m_buffer = m_rows.values(row); }

void EditCache::beginInsert(int at) {
    m_insertAt = at;
    m_buffer = QVariantList(m_columns);
    forgetModified();
}

void EditCache::discard() {
    m_buffer.clear();
    forgetModified();
}

const QVariant &EditCache::value(int column) const {
    static const QVariant null;
    return column >= 0 && column < m_buffer.size() ? m_buffer.at(column) : null;
}

void EditCache::setValue(int column, const QVariant &value, bool large) {
    m_buffer[column] = value;
    if (!large) return;
    // The modified flags are sized to the column count only when the first large field is written.
    if (m_largeModified.empty()) m_largeModified.assign(std::size_t(m_columns), false);
    m_largeModified[std::size_t(column)] = true;
}

bool EditCache::isModified(int column) const {
    return column >= 0 && std::size_t(column) < m_largeModified.size() && m_largeModified[std::size_t(column)];
}

void EditCache::forgetModified() { std::fill(m_largeModified.begin(), m_largeModified.end(), false); }

// With 5 rows, an insert position of 7 becomes 5 (appended) and a negative one becomes 0.
int EditCache::insertPosition() const { return std::clamp(m_insertAt, 0, m_rows.size()); }

int EditCache::postEdit(const Target &target, int row) {
    Status status = m_rows.status(row);
    // An Inserted row keeps its status, so editing a row inserted in the cache still applies as an
    // insert.
    if (status == Status::Unmodified) status = Status::Modified;
    if (!m_cachedUpdates) {
        applyRow(target, status, m_rows.originals(row), m_buffer);
        m_rows.setValues(row, m_buffer);
        m_rows.acceptChanges(row);
    } else {
        m_rows.setValues(row, m_buffer);
        m_rows.setStatus(row, status);
    }
    m_buffer.clear();
    return row;
}

int EditCache::postInsert(const Target &target) {
    // An insert has no values as read, so its originals are a row of NULLs.
    if (!m_cachedUpdates) applyRow(target, Status::Inserted, QVariantList(m_rows.columns()), m_buffer);
    const int at = insertPosition();
    m_rows.insert(at, m_buffer, m_cachedUpdates ? Status::Inserted : Status::Unmodified);
    m_buffer.clear();
    return at;
}

void EditCache::deleteRow(const Target &target, int row, int &current) {
    if (!m_cachedUpdates) {
        applyRow(target, Status::Deleted, m_rows.originals(row), m_rows.values(row));
        eraseRow(row, current);
    } else if (m_rows.status(row) == Status::Inserted) {
        eraseRow(row, current);
    } else {
        m_rows.setStatus(row, Status::Deleted);
    }
}

void EditCache::applyUpdates(const Target &target) const {
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.status(r) != Status::Unmodified) applyRow(target, m_rows.status(r), m_rows.originals(r), m_rows.values(r));
}

void EditCache::commitUpdates(int &current) {
    // Walks backwards so erasing a row never shifts one not yet visited.
    for (int r = m_rows.size() - 1; r >= 0; --r) {
        if (m_rows.status(r) == Status::Deleted) eraseRow(r, current);
        else m_rows.acceptChanges(r);
    }
}

void EditCache::cancelUpdates(int &current) {
    for (int r = m_rows.size() - 1; r >= 0; --r) {
        if (m_rows.status(r) == Status::Inserted) {
            // Set before erasing: eraseRow shifts only an index greater than the erased row, so -1
            // is left alone.
            if (current == r) current = -1;
            eraseRow(r, current);
            continue;
        }
        m_rows.revert(r);
    }
    forgetModified();
}

void EditCache::eraseRow(int row, int &current) {
    m_rows.erase(row);
    // Example: current 4 with row 2 erased gives 3, the same record; a current equal to row is
    // left on the row that followed.
    if (current > row) --current;
}

void EditCache::applyRow(const Target &target, Status status, const QVariantList &original,
                         const QVariantList &current) const {
    if (!m_updateObject)
        throw DatabaseError(QStringLiteral("A consulta é somente leitura: não há objeto de atualização"));
    // Modified, and any status other than Inserted and Deleted, maps to Modify.
    UpdateSql::Kind kind = UpdateSql::Kind::Modify;
    if (status == Status::Inserted) kind = UpdateSql::Kind::Insert;
    if (status == Status::Deleted) kind = UpdateSql::Kind::Delete;
    m_updateObject->apply(kind, target.database, target.fields, original, current);
}

} // namespace nexor::db
