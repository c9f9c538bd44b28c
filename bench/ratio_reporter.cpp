/*
 * Records each run's real and CPU time per iteration, in seconds, while passing the runs on to the
 * console report, then answers ratio requests from what it recorded. A repeated benchmark is found
 * by its median and any other by its last run, and a name that was not recorded prints nothing.
 */
#include "ratio_reporter.h"

#include <cstdio>
#include <ostream>

void RatioReporter::ReportRuns(const std::vector<Run> &runs) {
    for (const Run &run : runs) {
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        // Adjusted times are in the run's own unit, so dividing by that unit's multiplier gives
        // seconds: 250 at kMillisecond, whose multiplier is 1,000, becomes 0.25.
        const Seconds seconds{run.GetAdjustedRealTime() / unit, run.GetAdjustedCPUTime() / unit};
        if (run.run_type == Run::RT_Aggregate) {
            // A benchmark run several times is quoted by its median, under its own name.
            if (run.aggregate_name != "median") continue;
            benchmark::BenchmarkName name = run.run_name;
            // Dropping the repetition part keys the median by the plain run name, so
            // "Foo/repeats:5" is stored as "Foo".
            name.repetitions.clear();
            m_medians[name.str()] = seconds;
        } else {
            m_seconds[run.benchmark_name()] = seconds;
        }
    }
    ConsoleReporter::ReportRuns(runs);
    GetOutputStream() << std::flush;
}

void RatioReporter::printHeading(const std::string &whatTheyCompare) const {
    GetOutputStream() << "\nRatios (" << whatTheyCompare << ")" << std::endl;
}

const RatioReporter::Seconds *RatioReporter::find(const std::string &name) const {
    if (const auto median = m_medians.find(name); median != m_medians.end()) return &median->second;
    const auto single = m_seconds.find(name);
    return single == m_seconds.end() ? nullptr : &single->second;
}

void RatioReporter::printRatio(const std::string &numerator, const std::string &denominator) const {
    const Seconds *top = find(numerator);
    const Seconds *bottom = find(denominator);
    if (!top || !bottom) return;
    printLine(numerator + " / " + denominator, *top, *bottom);
}

void RatioReporter::printRatio(const std::string &numerator, const std::vector<std::string> &denominators) const {
    const Seconds *top = find(numerator);
    if (!top) return;
    Seconds sum;
    std::string names;
    for (const std::string &name : denominators) {
        const Seconds *part = find(name);
        if (!part) return;
        sum.real += part->real;
        sum.cpu += part->cpu;
        names += (names.empty() ? "" : " + ") + name;
    }
    printLine(numerator + " / (" + names + ")", *top, sum);
}

void RatioReporter::printLine(const std::string &name, const Seconds &top, const Seconds &bottom) const {
    // A zero time in the denominator prints no line rather than an infinite ratio.
    if (bottom.real == 0 || bottom.cpu == 0) return;
    char line[1024];
    std::snprintf(line, sizeof line, "%-60s %8.2fx  (CPU time %.2fx)", name.c_str(), top.real / bottom.real, top.cpu / bottom.cpu);
    GetOutputStream() << line << std::endl;
}
