/*
 * Paints Document pages onto any paged device. ReportPainter converts each item's millimetre
 * rectangle to device dots through the device's logical DPI on each axis and dispatches on the
 * item's variant type. paintDocument sets up the full-page paper, opens one QPainter and paints
 * the pages within the device's page ranges, starting a new sheet between them.
 */
#include "core/report/report_painter.h"

#include "core/errors.h"
#include "core/report/design_fonts.h"
#include "core/report/units.h"

#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace nexor::report {

ReportPainter::ReportPainter(QPainter &painter, double dotsPerInchX, double dotsPerInchY)
    : m_painter(painter), m_dotsPerInchX(dotsPerInchX), m_dotsPerInchY(dotsPerInchY) {}

ReportPainter::ReportPainter(QPainter &painter)
    : ReportPainter(painter, painter.device()->logicalDpiX(), painter.device()->logicalDpiY()) {}

double ReportPainter::xDots(double mm) const { return mmToDots(mm, m_dotsPerInchX); }

double ReportPainter::yDots(double mm) const { return mmToDots(mm, m_dotsPerInchY); }

// Both corners are converted rather than the size, so each edge maps to the same dot as in any
// other rectangle sharing it.
QRectF ReportPainter::toDots(const QRectF &mm) const {
    return QRectF(QPointF(xDots(mm.left()), yDots(mm.top())), QPointF(xDots(mm.right()), yDots(mm.bottom())));
}

void ReportPainter::paintPage(const DocumentPage &page) {
    for (const PageItem &item : page.items) std::visit([this](const auto &typed) { paint(typed); }, item);
}

// Example: a box 12 high with two lines of height 4 has a block 8 high. AlignBottom starts it at
// bottom minus 8, and AlignVCenter starts it at top plus 2. A block taller than its box starts
// above the box when bottom-aligned.
void ReportPainter::paint(const TextItem &item) {
    const double blockHeight = item.lineHeight * item.lines.size();
    double top = item.rect.top();
    if (item.alignment & Qt::AlignBottom) top = item.rect.bottom() - blockHeight;
    else if (item.alignment & Qt::AlignVCenter) top = item.rect.top() + (item.rect.height() - blockHeight) / 2;

    m_painter.setFont(DesignFonts::resolved(item.font));
    m_painter.setPen(item.color);
    // Each line is clipped to its element's box: a long value never prints over its neighbour.
    const int flags = int(item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine;
    for (const QString &line : item.lines) {
        const QRectF lineRect(item.rect.left(), top, item.rect.width(), item.lineHeight);
        m_painter.drawText(toDots(lineRect), flags, line);
        top += item.lineHeight;
    }
}

void ReportPainter::paint(const ImageItem &item) {
    // A null image paints nothing.
    if (item.image.isNull()) return;
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(toDots(item.rect), item.image);
}

void ReportPainter::paint(const LineItem &item) {
    const bool horizontal = item.orientation == Qt::Horizontal;
    QPen pen(item.color);
    // The thickness runs across the line, so a horizontal line's width converts with the y DPI and
    // a vertical line's with the x DPI.
    pen.setWidthF(horizontal ? yDots(item.width) : xDots(item.width));
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    const QRectF &r = item.rect;
    const QLineF line = horizontal ? QLineF(r.left(), r.top() + item.width / 2, r.right(), r.top() + item.width / 2)
                                   : QLineF(r.left() + item.width / 2, r.top(), r.left() + item.width / 2, r.bottom());
    m_painter.drawLine(QLineF(xDots(line.x1()), yDots(line.y1()), xDots(line.x2()), yDots(line.y2())));
}

void ReportPainter::paint(const FillItem &item) { m_painter.fillRect(toDots(item.rect), item.color); }

namespace {

void setUpPaper(QPagedPaintDevice &device, const PageSetup &setup) {
    // With the full page, the painter's origin is the paper's corner, matching the layout's
    // millimetres measured from the edge.
    if (auto *printer = dynamic_cast<QPrinter *>(&device)) printer->setFullPage(true);
    // setPageLayout returns false when the device rejects the layout. Only the size and
    // orientation are then applied.
    if (device.setPageLayout(setup.fullPageLayout())) return;
    // A printer that cannot print to the paper's edge keeps its margins; with the full page
    // its origin is still the paper's corner.
    device.setPageSize(setup.pageSize());
    device.setPageOrientation(setup.orientation());
}

} // namespace

void paintDocument(const Document &document, QPagedPaintDevice &device) {
    setUpPaper(device, document.pageSetup);
    QPainter painter;
    // On failure nothing is painted and a FileError is thrown.
    if (!painter.begin(&device)) throw FileError(QStringLiteral("Não foi possível iniciar a impressão do relatório"));
    ReportPainter pagePainter(painter);
    const QPageRanges ranges = device.pageRanges();
    bool firstSheet = true;
    for (int number = 1; number <= document.pageCount(); ++number) {
        // Empty ranges mean every page. Ranges of 2 to 3 on a 5-page document paint only pages 2
        // and 3.
        if (!ranges.isEmpty() && !ranges.contains(number)) continue;
        // A new sheet starts only between painted pages, so no blank sheet comes first.
        if (!firstSheet) device.newPage();
        firstSheet = false;
        pagePainter.paintPage(document.pages[std::size_t(number - 1)]);
    }
    painter.end();
}

} // namespace nexor::report
