#pragma once

#include "core/report/element.h"

#include <QColor>
#include <QFont>

namespace nexor::report {

// Base of the elements that print a text: font, colour, alignment in the element's
// rectangle, and word wrap. A word-wrapped text that stretches grows downwards until all of
// its lines show; one that does not stretch shows the lines that fit.
class TextElement : public Element {
public:
    TextElement(QString name, const QRectF &geometry);

    const QFont &font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    const QColor &color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }

    void setStretch(bool on) { m_stretch = on; }
    bool stretches() const override { return m_stretch; }

    // Aligned to the band: the element keeps its width, but its horizontal alignment places
    // it against the band's left or right edge, or in its middle, whatever its left edge
    // says; so it follows the paper when the page turns.
    bool alignsToBand() const { return m_alignToBand; }
    void setAlignToBand(bool on) { m_alignToBand = on; }

    // The text to print for the context.
    virtual QString printedText(const PrintContext &context) const = 0;

    PageItem resolve(const PrintContext &context) const override;

private:
    QFont m_font;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_wordWrap = false;
    bool m_stretch = false;
    bool m_alignToBand = false;
};

} // namespace nexor::report
