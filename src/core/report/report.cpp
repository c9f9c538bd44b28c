/*
 * Owns a report's bands in insertion order through unique_ptr, so a reference returned by addBand
 * stays valid as more bands are added.
 */
#include "core/report/report.h"

namespace nexor::report {

Band &Report::addBand(BandKind kind, double height, const QString &name) {
    m_bands.push_back(std::make_unique<Band>(kind, height, name));
    return *m_bands.back();
}

// Returns non-owning pointers in add order, or an empty vector when no band has that kind.
std::vector<Band *> Report::bands(BandKind kind) const {
    std::vector<Band *> found;
    for (const auto &band : m_bands)
        if (band->kind() == kind) found.push_back(band.get());
    return found;
}

} // namespace nexor::report
