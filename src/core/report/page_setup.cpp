/*
 * Derives millimetre geometry from the page size, orientation and margins. Landscape swaps width
 * and height, so A4 lies as 297 × 210, and the printable area is that rectangle less each margin.
 */
#include "core/report/page_setup.h"

namespace nexor::report {

QSizeF PageSetup::paperSizeMm() const {
    const QSizeF portrait = m_pageSize.size(QPageSize::Millimeter);
    return m_orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

QRectF PageSetup::printableRectMm() const {
    return QRectF(QPointF(0, 0), paperSizeMm()).marginsRemoved(m_margins);
}

QPageLayout PageSetup::fullPageLayout() const {
    // Zero margins make the device's origin the paper's corner, so items keep their paper
    // coordinates.
    return QPageLayout(m_pageSize, m_orientation, QMarginsF(), QPageLayout::Millimeter);
}

} // namespace nexor::report
