#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// The console's report, keeping each run's real and CPU time per iteration so that the
// program can print ratios between its benchmarks once they ran. On a shared machine the
// CPU-time ratio is the steadier one: waiting for a core counts in real time only. Ratios go
// to the report's own stream, flushed line by line, so that they reach a file or a pipe in
// order with the runs even when the program ends abruptly afterwards. A benchmark repeated
// (Repetitions, or --benchmark_repetitions) enters its ratios by the median of its runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override;

    // Prints "\nRatios (what they compare)" before a group of ratios.
    void printHeading(const std::string &whatTheyCompare) const;
    // Prints "numerator / denominator  1.23x  (CPU time 1.20x)" when both ran (names as
    // reported).
    void printRatio(const std::string &numerator, const std::string &denominator) const;
    // The same against the sum of several runs: "numerator / (a + b)".
    void printRatio(const std::string &numerator, const std::vector<std::string> &denominators) const;

private:
    struct Seconds {
        double real = 0;
        double cpu = 0;
    };
    void printLine(const std::string &name, const Seconds &top, const Seconds &bottom) const;
    const Seconds *find(const std::string &name) const;  // the median when repeated

    std::map<std::string, Seconds> m_seconds;  // per iteration, of the last run
    std::map<std::string, Seconds> m_medians;  // per iteration, of repeated benchmarks
};
