#pragma once

namespace nexor::report {

// Report geometry is kept in millimetres; devices work in dots.
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;

constexpr double dotsToMm(double dots, double dotsPerInch) { return dots * kMillimetresPerInch / dotsPerInch; }
constexpr double mmToDots(double mm, double dotsPerInch) { return mm * dotsPerInch / kMillimetresPerInch; }
constexpr double pointsToMm(double points) { return points * kMillimetresPerInch / kPointsPerInch; }

// Screen units of 1/96 inch, in which grids give their column widths and reports designed
// on the screen give their positions.
inline constexpr double kScreenUnitsPerInch = 96.0;
constexpr double screenUnitsToMm(double units) { return units * kMillimetresPerInch / kScreenUnitsPerInch; }
constexpr double mmToScreenUnits(double mm) { return mm * kScreenUnitsPerInch / kMillimetresPerInch; }

} // namespace nexor::report
