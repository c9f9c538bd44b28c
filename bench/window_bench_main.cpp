#include "window_bench_main.h"

#include "ratio_reporter.h"

#include <QApplication>
#include <cstdio>

namespace {

void quietPlatformNotes(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    std::fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "warning: " : "", qPrintable(message));
}

} // namespace

int runWindowBenchmarks(int argc, char **argv, const char *ratiosTitle,
                        const std::vector<std::pair<std::string, std::string>> &ratios) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietPlatformNotes);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (%s)\n", ratiosTitle);
    for (const auto &[numerator, denominator] : ratios) reporter.printRatio(numerator, denominator);
    benchmark::Shutdown();
    return 0;
}
