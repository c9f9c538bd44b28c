#pragma once

#include "core/report/document.h"
#include "core/report/print_context.h"

#include <QRectF>
#include <QString>

namespace nexor::report {

// Something printed in a band, placed in millimetres from the band's top-left corner.
class Element {
public:
    Element(QString name, const QRectF &geometry) : m_name(std::move(name)), m_geometry(geometry) {}
    virtual ~Element() = default;
    Element(const Element &) = delete;
    Element &operator=(const Element &) = delete;

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    const QRectF &geometry() const { return m_geometry; }
    void setGeometry(const QRectF &geometry) { m_geometry = geometry; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // A number the report's code keeps with the element; the engine never reads it.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // True when the element may grow taller than its geometry to show all of its content;
    // the band grows with it.
    virtual bool stretches() const { return false; }
    // True when what it shows depends on the document's page count.
    virtual bool needsPageCount() const { return false; }

    // The item it prints for the context, placed relative to the band.
    virtual PageItem resolve(const PrintContext &context) const = 0;

private:
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
    int m_tag = 0;
};

} // namespace nexor::report
