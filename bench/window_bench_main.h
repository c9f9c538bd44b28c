#pragma once

#include <string>
#include <utility>
#include <vector>

// The main program of a benchmark that shows windows: the offscreen platform unless the
// caller chose one, the platform's note on every window shown left out, the runs, and then
// the ratios between them (numerator and denominator named as reported) under a title.
int runWindowBenchmarks(int argc, char **argv, const char *ratiosTitle,
                        const std::vector<std::pair<std::string, std::string>> &ratios);
