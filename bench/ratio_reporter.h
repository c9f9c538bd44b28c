#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// The console's report, keeping each run's real time per iteration so that the program can
// print ratios between its benchmarks once they ran.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override;

    // Prints "numerator / denominator  1.23x" when both ran (names as reported).
    void printRatio(const std::string &numerator, const std::string &denominator) const;

private:
    std::map<std::string, double> m_seconds;  // per iteration
};
