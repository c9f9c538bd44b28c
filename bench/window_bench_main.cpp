/*
 * Runs the benchmarks of programs that show windows inside one QApplication and prints the
 * requested ratios. It then runs the registered cleanups, newest first, while the application
 * still exists.
 */
#include "window_bench_main.h"

#include "ratio_reporter.h"

#include <QApplication>
#include <cstdio>

namespace {

std::vector<std::function<void()>> &cleanups() {
    // A function-local static, so the list exists whenever atApplicationEnd is first called, even
    // during static initialization.
    static std::vector<std::function<void()>> list;
    return list;
}

void quietPlatformNotes(QtMsgType type, const QMessageLogContext &, const QString &message) {
    // Drops every message that mentions propagateSizeHints and prints the rest to stderr, with a
    // prefix on warnings.
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    std::fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "warning: " : "", qPrintable(message));
}

} // namespace

void atApplicationEnd(std::function<void()> cleanup) { cleanups().push_back(std::move(cleanup)); }

int runWindowBenchmarks(int argc, char **argv, const char *ratiosTitle,
                        const std::vector<std::pair<std::string, std::string>> &ratios) {
    // A QT_QPA_PLATFORM that the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietPlatformNotes);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printHeading(ratiosTitle);
    for (const auto &[numerator, denominator] : ratios) reporter.printRatio(numerator, denominator);
    // Latest first, as function-statics would go, but before the application.
    for (auto it = cleanups().rbegin(); it != cleanups().rend(); ++it) (*it)();
    cleanups().clear();
    benchmark::Shutdown();
    return 0;
}
