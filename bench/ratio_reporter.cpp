#include "ratio_reporter.h"

#include <cstdio>
#include <ostream>

void RatioReporter::ReportRuns(const std::vector<Run> &runs) {
    for (const Run &run : runs) {
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        m_seconds[run.benchmark_name()] = {run.GetAdjustedRealTime() / unit, run.GetAdjustedCPUTime() / unit};
    }
    ConsoleReporter::ReportRuns(runs);
    GetOutputStream() << std::flush;
}

void RatioReporter::printHeading(const std::string &whatTheyCompare) {
    GetOutputStream() << "\nRatios (" << whatTheyCompare << ")" << std::endl;
}

void RatioReporter::printRatio(const std::string &numerator, const std::string &denominator) {
    const auto top = m_seconds.find(numerator);
    const auto bottom = m_seconds.find(denominator);
    if (top == m_seconds.end() || bottom == m_seconds.end() || bottom->second.real == 0 || bottom->second.cpu == 0) return;
    char line[512];
    std::snprintf(line, sizeof line, "%-60s %8.2fx  (CPU time %.2fx)", (numerator + " / " + denominator).c_str(),
                  top->second.real / bottom->second.real, top->second.cpu / bottom->second.cpu);
    GetOutputStream() << line << std::endl;
}
