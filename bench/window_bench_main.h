#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The main program of a benchmark that shows windows: the offscreen platform unless the
// caller chose one, the platform's note on every window shown left out, the runs, and then
// the ratios between them (numerator and denominator named as reported) under a title.
int runWindowBenchmarks(int argc, char **argv, const char *ratiosTitle,
                        const std::vector<std::pair<std::string, std::string>> &ratios);

// Runs cleanup when the benchmarks have run, while the application object still exists.
void atApplicationEnd(std::function<void()> cleanup);

// State a benchmark program builds once, on first use, and destroys before the application
// object goes: a function-static would outlive it and destroy its windows after it.
template <typename T>
T &applicationScoped() {
    static std::unique_ptr<T> instance;
    if (!instance) {
        instance = std::make_unique<T>();
        atApplicationEnd([] { instance.reset(); });
    }
    return *instance;
}
