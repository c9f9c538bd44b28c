#pragma once

#include <vector>

namespace nexor::db {
class Query;
}

namespace nexor::ui {

// The rows a grid shows out of the rows a query holds: all of them, except the ones deleted
// in the cache. Grid rows and held rows are both counted from 0.
class VisibleRows {
public:
    VisibleRows() = default;
    static VisibleRows of(const db::Query &query);

    int count() const { return m_count; }
    int heldRow(int row) const { return m_held.empty() ? row : m_held[std::size_t(row)]; }
    int rowOf(int heldRow) const;  // -1 when that held row is not shown
    // The same rows as `before` come first, maybe followed by more.
    bool extends(const VisibleRows &before) const;

private:
    int m_count = 0;
    std::vector<int> m_held;  // filled only when some held rows are hidden
};

} // namespace nexor::ui
