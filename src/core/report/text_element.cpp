/*
 * Turns a text element into a TextItem for a page: it places the rectangle, fixes the text for the
 * context, and breaks that text into lines that either grow the rectangle or are cut to its
 * height.
 */
#include "core/report/text_element.h"

#include "core/report/text_metrics.h"

#include <algorithm>

namespace nexor::report {

TextElement::TextElement(QString name, const QRectF &geometry)
    : Element(std::move(name), geometry), m_font(QStringLiteral("Arial"), 10) {}

PageItem TextElement::resolve(const PrintContext &context) const {
    TextItem item;
    item.name = name();
    item.rect = geometry();
    // Band alignment applies only when the context knows the band's width. With a band of 190 mm
    // and an element 40 mm wide, right alignment gives a left edge of 150 and centring gives 75.
    if (m_alignToBand && context.bandWidth > 0) {
        if (m_alignment & Qt::AlignRight) item.rect.moveRight(context.bandWidth);
        else if (m_alignment & Qt::AlignHCenter) item.rect.moveLeft((context.bandWidth - item.rect.width()) / 2);
        else item.rect.moveLeft(0);
    }
    item.text = printedText(context);
    item.font = m_font;
    item.alignment = m_alignment;
    item.color = m_color;

    TextBlock block = TextMetrics::layOut(item.text, m_font, geometry().width(), m_wordWrap);
    if (m_stretch) {
        item.rect.setHeight(std::max(item.rect.height(), block.height()));
    } else if (m_wordWrap) {
        // Counts the whole lines that fit the design height, at least one; the 1e-6 stops an exact
        // fit from rounding down. For example, 12 mm at 4.2 mm a line gives 2.86, so 2 lines.
        const auto fitting = std::max<qsizetype>(1, qsizetype(geometry().height() / block.lineHeight + 1e-6));
        if (block.lines.size() > fitting) block.lines.resize(fitting);
    }
    item.lines = std::move(block.lines);
    item.lineHeight = block.lineHeight;
    return item;
}

} // namespace nexor::report
