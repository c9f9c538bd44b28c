/*
 * Turns a Report into a Document of pages whose items carry absolute millimetre positions. A
 * ReportLayout is used once. run starts the first page, prints the detail bands once per row and
 * then the summary bands, closes the last page, and revisits items that need the page count. m_top
 * walks down the current page. printInFlow breaks pages against m_bodyBottom, while startPage and
 * finishPage place the fixed header and footer bands. Every element resolves its item through the
 * shared m_context, which carries the current page number and pipeline.
 */
#include "core/report/report_layout.h"

#include "core/report/data_pipeline.h"
#include "core/report/report.h"

#include <optional>

namespace nexor::report {

namespace {

// A band resolved for one print: its items relative to the band, and its height.
struct ResolvedBand {
    // items and elements are parallel, so index i of one belongs with index i of the other; place
    // relies on this.
    std::vector<PageItem> items;
    std::vector<const Element *> elements;  // the element of each item; null for the band's own
    double height = 0;
};

class ReportLayout {
public:
    ReportLayout(Report &report, const QDateTime &printTime);
    Document run();

private:
    bool hasNoRows() const;
    void printDetails();
    void printInFlow(Band &band);
    void printEachAtTop(BandKind kind);
    void startPage();
    void finishPage();
    std::optional<ResolvedBand> resolve(Band &band);
    void place(ResolvedBand &band, double top);
    double reservedForFooter() const;
    void resolvePageCounts();

    // Locates an item to be resolved again once the page count is known: its page index, its index
    // in that page's items, and the offset that moved it onto the page.
    struct PageCountItem {
        std::size_t page;
        std::size_t index;
        const Element *element;
        QPointF offset;
    };

    Report &m_report;
    QRectF m_printable;
    PrintContext m_context;
    Document m_document;
    double m_top = 0;          // where the next band goes on the current page
    double m_bodyBottom = 0;   // where the page footer starts
    bool m_bodyEmpty = true;   // no flowing band on the current page yet
    std::vector<PageCountItem> m_pageCountItems;
};

ReportLayout::ReportLayout(Report &report, const QDateTime &printTime)
    : m_report(report), m_printable(report.pageSetup().printableRectMm()) {
    m_context.pipeline = report.pipeline();
    m_context.bandWidth = m_printable.width();
    // An invalid time falls back to the moment of layout, taken once, so every page shows the same
    // time.
    m_context.printTime = printTime.isValid() ? printTime : QDateTime::currentDateTime();
    m_document.title = report.title();
    m_document.pageSetup = report.pageSetup();
}

Document ReportLayout::run() {
    // The hook runs before the emptiness check and before any band is resolved.
    if (m_report.beforePrint) m_report.beforePrint(m_report);
    // The document keeps its title and page setup but has no pages.
    if (!m_report.printIfEmpty() && hasNoRows()) return std::move(m_document);
    startPage();
    printDetails();
    for (Band *band : m_report.bands(BandKind::Summary)) printInFlow(*band);
    finishPage();
    resolvePageCounts();
    return std::move(m_document);
}

bool ReportLayout::hasNoRows() const {
    DataPipeline *rows = m_report.pipeline();
    if (!rows) return false;
    // This leaves the cursor on the first row; printDetails calls first() again anyway.
    rows->first();
    return rows->eof();
}

void ReportLayout::printDetails() {
    const std::vector<Band *> details = m_report.bands(BandKind::Detail);
    DataPipeline *rows = m_report.pipeline();
    if (!rows) {
        for (Band *band : details) printInFlow(*band);
        return;
    }
    // For each row, every detail band prints in add order, so 3 rows and 2 detail bands give 6
    // in-flow prints.
    for (rows->first(); !rows->eof(); rows->next())
        for (Band *band : details) printInFlow(*band);
}

void ReportLayout::printInFlow(Band &band) {
    std::optional<ResolvedBand> resolved = resolve(band);
    if (!resolved) return;
    // Example: printable bottom 287 and footer 10 give a body bottom of 277. With m_top at 270, a
    // band 8 high ends at 278, which is past 277, so a new page starts. A band that is first on
    // its page is placed even when it overflows, which prevents endless empty pages. The 1e-9
    // absorbs rounding for a band ending exactly at the body bottom.
    if (m_top + resolved->height > m_bodyBottom + 1e-9 && !m_bodyEmpty) {
        finishPage();
        startPage();
    }
    place(*resolved, m_top);
    m_top += resolved->height;
    m_bodyEmpty = false;
}

// No page-break check is made here; the bands simply stack from m_top.
void ReportLayout::printEachAtTop(BandKind kind) {
    for (Band *band : m_report.bands(kind)) {
        if (std::optional<ResolvedBand> resolved = resolve(*band)) {
            place(*resolved, m_top);
            m_top += resolved->height;
        }
    }
}

void ReportLayout::startPage() {
    m_document.pages.emplace_back();
    m_context.pageNumber = int(m_document.pages.size());
    m_top = m_printable.top();
    // The reserved space is the sum of the visible footer bands' designed heights, not their
    // stretched heights.
    m_bodyBottom = m_printable.bottom() - reservedForFooter();
    m_bodyEmpty = true;
    printEachAtTop(BandKind::PageHeader);
    // The title prints on the first page only, below the page header and above the column header.
    if (m_context.pageNumber == 1) printEachAtTop(BandKind::Title);
    printEachAtTop(BandKind::ColumnHeader);
}

void ReportLayout::finishPage() {
    // The footer starts at the body bottom however far the body reached, so it sits on the bottom
    // margin.
    m_top = m_bodyBottom;
    printEachAtTop(BandKind::PageFooter);
}

double ReportLayout::reservedForFooter() const {
    double height = 0;
    for (const Band *band : m_report.bands(BandKind::PageFooter))
        if (band->isVisible()) height += band->height();
    return height;
}

// The band's hook runs before the visibility check, so it can hide the band. Stretching example: a
// band 10 high with an element ending at 6 leaves 4 below. If the item resolves to end at 15, the
// height becomes max(10, 15 + 4) = 19.
std::optional<ResolvedBand> ReportLayout::resolve(Band &band) {
    if (band.beforePrint) band.beforePrint(band);
    if (!band.isVisible()) return std::nullopt;
    ResolvedBand resolved;
    resolved.height = band.height();
    for (const auto &element : band.elements()) {
        if (!element->isVisible()) continue;
        PageItem item = element->resolve(m_context);
        if (element->stretches()) {
            const double spaceBelow = std::max(0.0, band.height() - element->geometry().bottom());
            resolved.height = std::max(resolved.height, itemRect(item).bottom() + spaceBelow);
        }
        resolved.items.push_back(std::move(item));
        resolved.elements.push_back(element.get());
    }
    // The fill goes under the elements and the border over them, both as tall or as wide as
    // the band ended up.
    const double width = m_printable.width();
    // Inserted at the front so the fill is painted before, and so under, the elements.
    if (band.background().isValid()) {
        resolved.items.insert(resolved.items.begin(),
                              FillItem{band.name(), QRectF(0, 0, width, resolved.height), band.background()});
        resolved.elements.insert(resolved.elements.begin(), nullptr);
    }
    if (band.hasTopBorder()) {
        // A zero-height line at the band's top edge, spanning the printable width.
        resolved.items.push_back(LineItem{band.name(), QRectF(0, 0, width, 0)});
        resolved.elements.push_back(nullptr);
    }
    return resolved;
}

// Moves items from band-relative to page coordinates. A page-count item is recorded with
// pageItems.size() before the push, which is the index it is about to take.
void ReportLayout::place(ResolvedBand &band, double top) {
    const QPointF offset(m_printable.left(), top);
    std::vector<PageItem> &pageItems = m_document.pages.back().items;
    for (std::size_t i = 0; i < band.items.size(); ++i) {
        if (band.elements[i] && band.elements[i]->needsPageCount())
            m_pageCountItems.push_back({m_document.pages.size() - 1, pageItems.size(), band.elements[i], offset});
        moveItem(band.items[i], offset);
        pageItems.push_back(std::move(band.items[i]));
    }
}

void ReportLayout::resolvePageCounts() {
    // With the final count known, each pending element resolves again under its own page number,
    // moves by its original offset and replaces its item in place.
    m_context.pageCount = m_document.pageCount();
    for (const PageCountItem &pending : m_pageCountItems) {
        m_context.pageNumber = int(pending.page) + 1;
        PageItem item = pending.element->resolve(m_context);
        moveItem(item, pending.offset);
        m_document.pages[pending.page].items[pending.index] = std::move(item);
    }
}

} // namespace

// Each call builds a fresh layout, so hooks run again and the rows are walked again.
Document layOutReport(Report &report, const LayoutOptions &options) {
    return ReportLayout(report, options.printTime).run();
}

} // namespace nexor::report
