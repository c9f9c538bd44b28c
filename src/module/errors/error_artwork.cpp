/*
 * Paints the error dialog's two pictures with QPainter, at whatever size the caller asks, as new
 * pixmaps on each call. The background is white, with a navy gradient band down the left side
 * whose edge is a wavy curve, two thin rules, a one-pixel border and a bold white title on the
 * band. The icon is an amber triangle on a transparent pixmap, with a white exclamation mark.
 */
#include "module/errors/error_artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace nexor::patch {

QPixmap errorBackground(const QSize &size) {
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(0x1f, 0x3a, 0x7a));
    band.setColorAt(1, QColor(0x0b, 0x1d, 0x4a));
    painter.fillRect(QRect(0, 0, 140, size.height()), band);

    // The band's edge bulges right to x 175 at 35% of the height, swings back to 105 at 65% and
    // ends at 140. The path closes along x 120, inside the band, so only the wave shows.
    QPainterPath curve;
    curve.moveTo(140, 0);
    curve.cubicTo(175, size.height() * 0.35, 105, size.height() * 0.65, 140, size.height());
    curve.lineTo(120, size.height());
    curve.lineTo(120, 0);
    curve.closeSubpath();
    painter.fillPath(curve, band);

    painter.setPen(QPen(QColor(0xd6, 0xde, 0xf0), 2));
    // At 479 px wide these rules run from 159 to 464, the edges of the dialog's message box (x
    // 159, width 305). They sit at 64 and 163, just above and below its 71–161 span.
    painter.drawLine(159, 64, size.width() - 15, 64);
    painter.drawLine(159, 163, size.width() - 15, 163);
    painter.setPen(QPen(QColor(0x1f, 0x3a, 0x7a), 1));
    // Width and height less one keep the right and bottom edges of the stroke inside the pixmap.
    painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));

    QFont title = painter.font();
    title.setBold(true);
    title.setPointSize(13);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(10, 20, 110, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QStringLiteral("Nexor"));
    return picture;
}

QPixmap errorIcon(const QSize &size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2 px inset keeps the 1.5 px outline from being clipped at the pixmap's edges.
    const QRectF area(2, 2, size.width() - 4, size.height() - 4);
    QPainterPath triangle;
    triangle.moveTo(area.center().x(), area.top());
    triangle.lineTo(area.right(), area.bottom());
    triangle.lineTo(area.left(), area.bottom());
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor(0xe0, 0x9b, 0x10));
    painter.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1.5));
    painter.drawPath(triangle);
    QFont mark = painter.font();
    mark.setBold(true);
    mark.setPixelSize(int(size.height() * 0.55));
    painter.setFont(mark);
    painter.setPen(Qt::white);
    // The text box is pushed down by a fifth of its height, about 10.6 px on a 57 px icon, so the
    // mark sits in the triangle's wider lower part.
    painter.drawText(area.adjusted(0, area.height() * 0.2, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
    return picture;
}

} // namespace nexor::patch
