#pragma once

#include "core/db/row_store.h"

#include <QVariant>
#include <QVariantList>
#include <vector>

namespace nexor::db {

class Database;
class Field;
class UpdateSql;

// What the user of a query changes: the record being edited or inserted (the edit buffer)
// and, in cached-updates mode, the changes posted to the query's rows, where each changed
// row keeps its operation and its values as read until the changes are applied and
// committed, or cancelled. Without cached updates a posted change goes to the database at
// once through the update object, and the rows take it only when that worked.
//
// The query owns it and keeps the state (browse, edit, insert) and the current record; the
// rows are the query's. A row index that a change moves (a row leaving the rows) is passed
// by reference and follows its row.
class EditCache {
public:
    // Where changes are written: the update object's statements run on the database with
    // the values of these fields.
    struct Target {
        Database &database;
        const std::vector<Field> &fields;
    };

    explicit EditCache(RowStore &rows) : m_rows(rows) {}
    EditCache(const EditCache &) = delete;
    EditCache &operator=(const EditCache &) = delete;

    bool cachedUpdates() const { return m_cachedUpdates; }
    // Leaving cached-updates mode is refused while changes are pending.
    void setCachedUpdates(bool on);
    UpdateSql *updateObject() const { return m_updateObject; }
    void setUpdateObject(UpdateSql *update) { m_updateObject = update; }
    bool updatesPending() const { return m_rows.anyChanged(); }

    // The rows were replaced (the query opened or closed): nothing is being edited.
    void reset(int columns);

    // The edit buffer. beginEdit takes a held row's values; beginInsert starts a record of
    // NULLs that goes before held row `at` when posted (after the last when `at` is past it).
    void beginEdit(int row);
    void beginInsert(int at);
    void discard();  // the edit or insert is given up: the rows stay as they were
    // The buffer's value (NULL for a column it does not have).
    const QVariant &value(int column) const;
    void setValue(int column, const QVariant &value, bool large);
    // A large field written since its record was loaded.
    bool isModified(int column) const;
    void forgetModified();  // another record was loaded
    // The held row a posted insert will take.
    int insertPosition() const;

    // Write the buffer: to the database first unless in cached-updates mode, then into the
    // rows. When the database refuses, the buffer and the rows stay as they were, so the
    // user can correct the record and post again. Give the row that holds the record now.
    int postEdit(const Target &target, int row);
    int postInsert(const Target &target);

    // Deletes a held row: from the database at once, or marked in the cache (a row inserted
    // in the cache simply leaves). `current` follows its row when rows move up.
    void deleteRow(const Target &target, int row, int &current);

    // Runs every pending change through the update object; the cache stays as it was, so a
    // failed apply can be retried and only commitUpdates clears it.
    void applyUpdates(const Target &target) const;
    // The changes become the rows as read: deleted rows leave.
    void commitUpdates(int &current);
    // Every row back as read; rows inserted in the cache leave (`current` becomes -1 when
    // it was one of them).
    void cancelUpdates(int &current);

private:
    void applyRow(const Target &target, RowStore::Status status, const QVariantList &original,
                  const QVariantList &current) const;
    void eraseRow(int row, int &current);

    RowStore &m_rows;
    QVariantList m_buffer;  // the record being edited or inserted
    int m_insertAt = 0;
    int m_columns = 0;
    std::vector<bool> m_largeModified;  // empty until a large field is written
    bool m_cachedUpdates = false;
    UpdateSql *m_updateObject = nullptr;
};

} // namespace nexor::db
