/*
 * Places grid columns side by side on a report's column-header and detail bands. Each add reads
 * the right edge of what the header band already holds, so columns must be added in print order.
 * The caption and value of one column share its left edge and width. When a column overflows a
 * portrait page, the report turns landscape and the given footer elements shift right; a column
 * that still overflows is dropped.
 */
#include "module/framework/listings/listing_builder.h"

#include "core/report/data_text.h"
#include "core/report/report.h"
#include "core/report/static_text.h"
#include "core/report/units.h"
#include "module/framework/listings/report_template.h"

#include <algorithm>

namespace nexor::patch {

namespace {
// Absorbs rounding from converting between millimetres and screen units, so a column ending
// exactly at the printable edge still fits.
constexpr double kTolerance = 1e-6;
}

ListingBuilder::ListingBuilder(report::Report &report, report::Band &header, report::Band &detail,
                               const QFont &detailFont, std::vector<report::Element *> footerElements)
    : m_report(report), m_header(header), m_detail(detail), m_detailFont(detailFont),
      m_footerElements(std::move(footerElements)) {}

double ListingBuilder::bandWidth() const { return report::mmToScreenUnits(m_report.pageSetup().printableRectMm().width()); }

double ListingBuilder::nextLeft() const {
    // An empty header band starts the first column at 0. After that, each column starts kGap units
    // past the rightmost element: a caption ending at 300 units puts the next at 310.
    if (m_header.elements().empty()) return 0;
    double right = 0;
    for (const auto &element : m_header.elements()) right = std::max(right, element->geometry().right());
    return report::mmToScreenUnits(right) + kGap;
}

void ListingBuilder::add(const ListingColumn &column) {
    const double left = nextLeft();
    const double right = left + column.width;
    // Only a portrait page is turned, so this happens at most once. The footer elements move by
    // the fixed kLandscapeGrowth, not by the measured change in width.
    if (right > bandWidth() + kTolerance && m_report.pageSetup().orientation() == QPageLayout::Portrait) {
        m_report.pageSetup().setOrientation(QPageLayout::Landscape);
        for (report::Element *element : m_footerElements)
            element->setGeometry(element->geometry().translated(report::screenUnitsToMm(kLandscapeGrowth), 0));
    }
    if (right > bandWidth() + kTolerance) return;

    const double headerHeight = report::mmToScreenUnits(m_header.height());
    auto &caption = m_header.add<report::StaticText>(QStringLiteral("Titulo_") + column.fieldName,
                                                     unitsRect(left, 1, column.width, headerHeight - 2), column.caption);
    QFont bold = caption.font();
    bold.setBold(true);
    caption.setFont(bold);
    caption.setAlignment(column.captionAlignment | Qt::AlignVCenter);

    const double detailHeight = report::mmToScreenUnits(m_detail.height());
    auto &value = m_detail.add<report::DataText>(QStringLiteral("Valor_") + column.fieldName,
                                                 unitsRect(left, 0, column.width, detailHeight), column.fieldName);
    value.setFont(m_detailFont);
    value.setAlignment(column.valueAlignment | Qt::AlignVCenter);
    value.setDisplayFormat(column.displayFormat);
}

void ListingBuilder::addAll(const ListingSource &source) {
    for (const ListingColumn &column : source.columns) add(column);
}

} // namespace nexor::patch
