/*
 * Adds tab pages as plain child widgets and looks them up by object name.
 */
#include "core/ui/page_control.h"

namespace nexor::ui {

PageControl::PageControl(QWidget *parent) : QTabWidget(parent) {}

QWidget *PageControl::addPage(const QString &objectName, const QString &caption) {
    auto *page = new QWidget(this);
    page->setObjectName(objectName);
    addTab(page, caption);
    return page;
}

QWidget *PageControl::page(const QString &objectName) const {
    // A linear scan; when two pages share a name, the first tab wins.
    for (int i = 0; i < count(); ++i)
        if (widget(i)->objectName() == objectName) return widget(i);
    return nullptr;
}

void PageControl::showPage(const QString &objectName) {
    // An unknown name leaves the current page unchanged.
    if (QWidget *found = page(objectName)) setCurrentWidget(found);
}

} // namespace nexor::ui
