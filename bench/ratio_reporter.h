#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// The console's report, keeping each run's real and CPU time per iteration so that the
// program can print ratios between its benchmarks once they ran. On a shared machine the
// CPU-time ratio is the steadier one: waiting for a core counts in real time only.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override;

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
    std::map<std::string, Seconds> m_seconds;  // per iteration
};
