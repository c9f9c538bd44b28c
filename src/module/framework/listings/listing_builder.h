#pragma once

#include "module/framework/listings/listing_columns.h"

#include <QFont>
#include <vector>

namespace nexor::report {
class Band;
class Element;
class Report;
}

namespace nexor::patch {

// Lays a grid's columns out side by side on a listing: a bold caption on the column header
// band and the value on the detail band, each 10 units right of the rightmost element
// already on the header band, at the column's width. The first column that passes the
// portrait page's width turns the page to landscape once, moving the footer elements that
// follow the page's width 328 units right (what the printable width grows by); a column
// that does not fit even then is left out, and the next one goes where it would have gone.
class ListingBuilder {
public:
    static constexpr double kGap = 10;
    static constexpr double kLandscapeGrowth = 328;

    ListingBuilder(report::Report &report, report::Band &header, report::Band &detail, const QFont &detailFont,
                   std::vector<report::Element *> footerElements);

    void add(const ListingColumn &column);
    void addAll(const ListingSource &source);

private:
    double nextLeft() const;
    double bandWidth() const;

    report::Report &m_report;
    report::Band &m_header;
    report::Band &m_detail;
    QFont m_detailFont;
    std::vector<report::Element *> m_footerElements;
};

} // namespace nexor::patch
