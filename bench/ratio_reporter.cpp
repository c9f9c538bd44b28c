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

void RatioReporter::printHeading(const std::string &whatTheyCompare) const {
    GetOutputStream() << "\nRatios (" << whatTheyCompare << ")" << std::endl;
}

void RatioReporter::printRatio(const std::string &numerator, const std::string &denominator) const {
    const auto top = m_seconds.find(numerator);
    const auto bottom = m_seconds.find(denominator);
    if (top == m_seconds.end() || bottom == m_seconds.end()) return;
    printLine(numerator + " / " + denominator, top->second, bottom->second);
}

void RatioReporter::printRatio(const std::string &numerator, const std::vector<std::string> &denominators) const {
    const auto top = m_seconds.find(numerator);
    if (top == m_seconds.end()) return;
    Seconds sum;
    std::string names;
    for (const std::string &name : denominators) {
        const auto part = m_seconds.find(name);
        if (part == m_seconds.end()) return;
        sum.real += part->second.real;
        sum.cpu += part->second.cpu;
        names += (names.empty() ? "" : " + ") + name;
    }
    printLine(numerator + " / (" + names + ")", top->second, sum);
}

void RatioReporter::printLine(const std::string &name, const Seconds &top, const Seconds &bottom) const {
    if (bottom.real == 0 || bottom.cpu == 0) return;
    char line[1024];
    std::snprintf(line, sizeof line, "%-60s %8.2fx  (CPU time %.2fx)", name.c_str(), top.real / bottom.real, top.cpu / bottom.cpu);
    GetOutputStream() << line << std::endl;
}
