#pragma once

#include "core/report/element.h"

#include <QColor>

#include <functional>
#include <memory>
#include <vector>

namespace nexor::report {

enum class BandKind {
    Title,         // once, on the first page, under the page header
    PageHeader,    // top of every page
    ColumnHeader,  // every page, under the page header (and the title)
    Detail,        // once per data row
    Summary,       // once, after the last row
    PageFooter,    // bottom of every page
};

// A horizontal strip of the page holding elements. Its height is the least it takes: a
// stretching element that needs more room makes it taller for that print.
class Band {
public:
    using Hook = std::function<void(Band &)>;

    Band(BandKind kind, double height, QString name = {})
        : m_kind(kind), m_height(height), m_name(std::move(name)) {}
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandKind kind() const { return m_kind; }
    const QString &name() const { return m_name; }

    double height() const { return m_height; }  // mm
    void setHeight(double height) { m_height = height; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // A colour filling the band across the printable width under its elements; an invalid
    // colour (the default) leaves the paper as it is.
    const QColor &background() const { return m_background; }
    void setBackground(const QColor &color) { m_background = color; }

    // A rule along the band's top edge across the printable width, over its elements.
    bool hasTopBorder() const { return m_topBorder; }
    void setTopBorder(bool on) { m_topBorder = on; }

    // Adds an element of type T made from the arguments; the band owns it.
    template <class T, class... Args>
    T &add(Args &&...args) {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T &added = *element;
        m_elements.push_back(std::move(element));
        return added;
    }

    const std::vector<std::unique_ptr<Element>> &elements() const { return m_elements; }
    // By name, without regard to case; null when none.
    Element *findElement(const QString &name) const;

    // Runs each time the band is about to be printed, before it is measured: the place to
    // set texts or visibility from the current row.
    Hook beforePrint;

private:
    BandKind m_kind;
    double m_height;
    QString m_name;
    bool m_visible = true;
    QColor m_background;
    bool m_topBorder = false;
    std::vector<std::unique_ptr<Element>> m_elements;
};

} // namespace nexor::report
