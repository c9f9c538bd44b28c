/*
 * Paints the main company's logo in memory with QPainter on a white 200 x 60 image and encodes it
 * as BMP bytes. A light grey frame is drawn first, then the emblem on the left and the banner to
 * its right. All shapes use fixed coordinates and colours.
 */
#include "erp/demo/demo_logo.h"

#include "core/errors.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>

namespace nexor::erp::demo {

namespace {

const QColor kNavy(0x1f, 0x3a, 0x6e);
const QColor kTeal(0x1a, 0x9c, 0x8c);
const QColor kOrange(0xf2, 0x8c, 0x28);
const QColor kLightGrey(0xe6, 0xe9, 0xef);

// A stylised box, the company making packaging: a navy square with a folded orange lid.
void drawEmblem(QPainter &painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kNavy);
    // The emblem spans x 8 to 52; the banner starts at x 62, leaving a 10 pixel gap.
    painter.drawRoundedRect(QRect(8, 8, 44, 44), 6, 6);
    painter.setBrush(kOrange);
    // The lid is a diamond centred at x 30, the square's middle (8 + 44 / 2).
    painter.drawPolygon(QPolygon({QPoint(14, 22), QPoint(30, 13), QPoint(46, 22), QPoint(30, 31)}));
    painter.setBrush(Qt::white);
    // Drawn after the lid, this white box covers its lower tip, since the tip at y 31 lies below
    // the box's top at y 30.
    painter.drawRect(QRect(18, 30, 24, 14));
}

// Where a name would go: bars of decreasing length, and a gradient underline.
void drawBanner(QPainter &painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kNavy);
    painter.drawRoundedRect(QRect(62, 12, 120, 12), 3, 3);
    painter.setBrush(kTeal);
    painter.drawRoundedRect(QRect(62, 30, 86, 8), 3, 3);
    // Runs horizontally from x 62 to 192, the underline's full width, so the colour fades from
    // orange at the left end to teal at the right.
    QLinearGradient underline(62, 0, 192, 0);
    underline.setColorAt(0, kOrange);
    underline.setColorAt(1, kTeal);
    painter.setBrush(underline);
    painter.drawRect(QRect(62, 46, 130, 4));
    painter.setBrush(kOrange);
    painter.drawEllipse(QPoint(170, 34), 6, 6);
}

} // namespace

QByteArray demoLogoBmp() {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that its destructor ends painting before the image
        // is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kLightGrey, 2));
        painter.drawRect(QRect(1, 1, 197, 57));
        drawEmblem(painter);
        drawBanner(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // save returns false when encoding fails; throwing stops a failed image from being stored as
    // the logo.
    if (!image.save(&buffer, "BMP")) throw Error(QStringLiteral("Não foi possível gerar o logotipo de demonstração"));
    return bytes;
}

} // namespace nexor::erp::demo
