#pragma once

namespace nexor::report {

// Report geometry is kept in millimetres; devices work in dots.
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;

constexpr double dotsToMm(double dots, double dotsPerInch) { return dots * kMillimetresPerInch / dotsPerInch; }
constexpr double mmToDots(double mm, double dotsPerInch) { return mm * dotsPerInch / kMillimetresPerInch; }
constexpr double pointsToMm(double points) { return points * kMillimetresPerInch / kPointsPerInch; }

} // namespace nexor::report
