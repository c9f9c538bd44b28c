#include "ratio_reporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run> &runs) {
    for (const Run &run : runs)
        m_seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::printRatio(const std::string &numerator, const std::string &denominator) const {
    const auto top = m_seconds.find(numerator);
    const auto bottom = m_seconds.find(denominator);
    if (top == m_seconds.end() || bottom == m_seconds.end() || bottom->second == 0) return;
    std::printf("%-60s %8.2fx\n", (numerator + " / " + denominator).c_str(), top->second / bottom->second);
}
