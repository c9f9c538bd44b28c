#pragma once

#include "core/report/page_setup.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace nexor::report {

// The laid-out report, independent of any device: pages of items placed in millimetres from
// the paper's top-left corner, with everything resolved (texts broken into lines, images
// scaled into their rectangles). Painting it needs no data and no measuring.

struct TextItem {
    QString name;  // the element's name
    QRectF rect;
    QString text;        // the whole text
    QStringList lines;   // as broken for the item's width
    double lineHeight = 0;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor color = Qt::black;
};

struct ImageItem {
    QString name;
    QRectF rect;  // where the image is drawn, aspect already applied
    QImage image;
};

// A horizontal line runs along the top of its rectangle, a vertical one along the left; the
// stroke lies inside the rectangle.
struct LineItem {
    QString name;
    QRectF rect;
    Qt::Orientation orientation = Qt::Horizontal;
    double width = 0.2;
    QColor color = Qt::black;
};

// A filled rectangle, such as a band's background.
struct FillItem {
    QString name;
    QRectF rect;
    QColor color;
};

using PageItem = std::variant<TextItem, ImageItem, LineItem, FillItem>;

QRectF itemRect(const PageItem &item);
const QString &itemName(const PageItem &item);
void moveItem(PageItem &item, QPointF offset);

struct DocumentPage {
    std::vector<PageItem> items;

    // The items of one kind made from the element of that name (one per printed band).
    template <class T>
    std::vector<const T *> itemsNamed(const QString &name) const {
        std::vector<const T *> found;
        for (const PageItem &item : items)
            if (const T *typed = std::get_if<T>(&item); typed && typed->name == name) found.push_back(typed);
        return found;
    }
};

struct Document {
    QString title;
    PageSetup pageSetup;
    std::vector<DocumentPage> pages;

    int pageCount() const { return int(pages.size()); }
};

} // namespace nexor::report
