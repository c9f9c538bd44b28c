#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>

namespace nexor::report {

// The paper of a report: its size, orientation and margins in millimetres. Band positions
// start at the top-left margin; the page footer sits on the bottom margin.
class PageSetup {
public:
    PageSetup() = default;

    const QPageSize &pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize &size) { m_pageSize = size; }

    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }

    // left, top, right, bottom in millimetres
    const QMarginsF &margins() const { return m_margins; }
    void setMargins(const QMarginsF &margins) { m_margins = margins; }

    // The paper as it lies for printing: width and height swapped in landscape.
    QSizeF paperSizeMm() const;
    // The area inside the margins, from the paper's top-left corner.
    QRectF printableRectMm() const;

    // The paper without margins, for devices whose origin is the paper's corner.
    QPageLayout fullPageLayout() const;

private:
    QPageSize m_pageSize{QPageSize::A4};
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{6.35, 6.35, 6.35, 6.35};
};

} // namespace nexor::report
