#pragma once

#include "core/report/document.h"

class QPagedPaintDevice;
class QPainter;

namespace nexor::report {

// Paints laid-out pages with a painter whose origin is the paper's top-left corner, turning
// millimetres into the device's dots. Texts are drawn line by line as the layout broke them.
class ReportPainter {
public:
    ReportPainter(QPainter &painter, double dotsPerInchX, double dotsPerInchY);
    // For the painter's own device.
    explicit ReportPainter(QPainter &painter);

    void paintPage(const DocumentPage &page);

private:
    QRectF toDots(const QRectF &mm) const;
    double xDots(double mm) const;
    double yDots(double mm) const;
    void paint(const TextItem &item);
    void paint(const ImageItem &item);
    void paint(const LineItem &item);
    void paint(const FillItem &item);

    QPainter &m_painter;
    double m_dotsPerInchX;
    double m_dotsPerInchY;
};

// Sets a paged device (PDF writer, printer) to the document's paper with its origin at the
// paper's corner, and paints the pages, one a sheet: all of them, or those in the device's
// page ranges. Throws nexor::FileError when the device cannot be painted on (a file that
// cannot be written).
void paintDocument(const Document &document, QPagedPaintDevice &device);

} // namespace nexor::report
