/*
 * Maps grid rows to a query's held rows, leaving out rows that the cached updates mark as deleted.
 * While no row is hidden, m_held stays empty and the mapping is the identity, so the usual case
 * needs no list.
 */
#include "core/ui/visible_rows.h"

#include "core/db/query.h"

#include <algorithm>

namespace nexor::ui {

VisibleRows VisibleRows::of(const db::Query &query) {
    VisibleRows rows;
    const int held = query.isActive() ? query.heldRowCount() : 0;
    rows.m_count = held;
    // Only the cache keeps deleted rows among the held ones.
    if (!query.cachedUpdates()) return rows;
    // The first deleted row found triggers building the full list of kept rows, and the loop then
    // stops. With no deleted rows, the list stays empty.
    for (int r = 0; r < held; ++r) {
        if (!query.isRowDeleted(r)) continue;
        rows.m_held.reserve(std::size_t(held));
        for (int i = 0; i < held; ++i)
            if (!query.isRowDeleted(i)) rows.m_held.push_back(i);
        rows.m_count = int(rows.m_held.size());
        break;
    }
    return rows;
}

int VisibleRows::rowOf(int heldRow) const {
    if (heldRow < 0) return -1;
    if (m_held.empty()) return heldRow < m_count ? heldRow : -1;
    // m_held is ascending because it is filled in held order. If held row 1 of 4 is deleted,
    // m_held is {0, 2, 3}, rowOf(2) is 1 and rowOf(1) is -1.
    const auto it = std::lower_bound(m_held.begin(), m_held.end(), heldRow);
    return it != m_held.end() && *it == heldRow ? int(it - m_held.begin()) : -1;
}

bool VisibleRows::extends(const VisibleRows &before) const {
    if (m_count < before.m_count) return false;
    // Two identity maps where the count did not shrink are always a prefix of each other.
    if (m_held.empty() && before.m_held.empty()) return true;
    for (int r = 0; r < before.m_count; ++r)
        if (heldRow(r) != before.heldRow(r)) return false;
    return true;
}

} // namespace nexor::ui
