/*
 * Compares two day-count date-times: the difference in days is scaled to milliseconds, rounded,
 * and its absolute value is compared with one eighth of a day.
 */
#include "module/occurrences/server_clock_check.h"

#include <QtGlobal>
#include <cmath>

namespace nexor::patch {

namespace {
constexpr qint64 kMillisecondsPerDay = 86'400'000;
constexpr qint64 kTolerance = kMillisecondsPerDay / 8;
} // namespace

bool RelogiosProximos(db::DateTime servidor, db::DateTime local) {
    return std::llabs(std::llround((servidor - local) * double(kMillisecondsPerDay))) <= kTolerance;
}

} // namespace nexor::patch
