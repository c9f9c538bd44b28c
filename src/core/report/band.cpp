/*
 * Looks up an element by name without regard to case and returns the first match, or null.
 */
#include "core/report/band.h"

namespace nexor::report {

Element *Band::findElement(const QString &name) const {
    for (const auto &element : m_elements)
        if (element->name().compare(name, Qt::CaseInsensitive) == 0) return element.get();
    return nullptr;
}

} // namespace nexor::report
