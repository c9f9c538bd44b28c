#include "core/i18n/application_language.h"
#include "core/report/design_fonts.h"
#include "host/command_line.h"
#include "host/main_window_run.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const bool commandLine = nexor::host::isCommandLine(arguments);
    // The module builds widgets when it is loaded, so even the commands need a QApplication;
    // they must run where there is no display.
    if (commandLine && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nexor-host"));
    nexor::report::DesignFonts::registerWithApplication();
    nexor::i18n::setUpApplicationLanguage();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList given = QApplication::arguments().mid(1);  // without the toolkit's own options
    if (commandLine) return nexor::host::runCommandLine(given, out, err);
    return nexor::host::runMainWindow(given, err);
}
