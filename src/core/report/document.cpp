/*
 * Reaches the name and rectangle that every PageItem alternative has through std::visit, so
 * callers need not switch on the item's kind.
 */
#include "core/report/document.h"

namespace nexor::report {

QRectF itemRect(const PageItem &item) {
    return std::visit([](const auto &typed) { return typed.rect; }, item);
}

const QString &itemName(const PageItem &item) {
    return std::visit([](const auto &typed) -> const QString & { return typed.name; }, item);
}

void moveItem(PageItem &item, QPointF offset) {
    // Translates in place: an offset of (10, 20) moves a rectangle at (0, 0) to (10, 20).
    std::visit([offset](auto &typed) { typed.rect.translate(offset); }, item);
}

} // namespace nexor::report
