#pragma once

#include "core/report/element.h"

#include <QColor>

namespace nexor::report {

// A rule: a horizontal line along the top of its rectangle, or a vertical one along its left.
class LineElement : public Element {
public:
    LineElement(QString name, const QRectF &geometry, Qt::Orientation orientation = Qt::Horizontal)
        : Element(std::move(name), geometry), m_orientation(orientation) {}

    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation) { m_orientation = orientation; }

    double width() const { return m_width; }  // mm
    void setWidth(double width) { m_width = width; }

    const QColor &color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    PageItem resolve(const PrintContext &) const override {
        return LineItem{name(), geometry(), m_orientation, m_width, m_color};
    }

private:
    Qt::Orientation m_orientation;
    double m_width = 0.2;
    QColor m_color = Qt::black;
};

} // namespace nexor::report
