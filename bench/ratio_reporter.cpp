#include "ratio_reporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run> &runs) {
    for (const Run &run : runs) {
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        m_seconds[run.benchmark_name()] = {run.GetAdjustedRealTime() / unit, run.GetAdjustedCPUTime() / unit};
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::printRatio(const std::string &numerator, const std::string &denominator) const {
    const auto top = m_seconds.find(numerator);
    const auto bottom = m_seconds.find(denominator);
    if (top == m_seconds.end() || bottom == m_seconds.end() || bottom->second.real == 0 || bottom->second.cpu == 0) return;
    std::printf("%-60s %8.2fx  (CPU time %.2fx)\n", (numerator + " / " + denominator).c_str(),
                top->second.real / bottom->second.real, top->second.cpu / bottom->second.cpu);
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
    if (sum.real == 0 || sum.cpu == 0) return;
    std::printf("%-60s %8.2fx  (CPU time %.2fx)\n", (numerator + " / (" + names + ")").c_str(), top->second.real / sum.real,
                top->second.cpu / sum.cpu);
}
