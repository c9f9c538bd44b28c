#include "core/i18n/application_language.h"
#include "core/report/design_fonts.h"
#include "host/command_line.h"
#include "host/main_window.h"

#include <QApplication>
#include <QTextStream>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// Without XDG_RUNTIME_DIR (a service account, a cron job, a container) Qt says which folder it
// uses instead; that is no news for the user of the host, and a command prints its own lines.
void withoutRuntimeDirNotes(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (g_defaultHandler) g_defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[]) {
    g_defaultHandler = qInstallMessageHandler(withoutRuntimeDirNotes);
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const bool commandLine = nexor::host::isCommandLine(arguments);
    // The module builds widgets when it is loaded, so even the commands need a QApplication;
    // they must run where there is no display.
    if (commandLine && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nexor-host"));
    nexor::report::DesignFonts::registerWithApplication();
    // The ERP's windows and the module's are laid out for Tahoma 8, as on the ERP's desktops.
    if (nexor::report::DesignFonts::isInstalled(QStringLiteral("Tahoma"))) QApplication::setFont(QFont(QStringLiteral("Tahoma"), 8));
    nexor::i18n::setUpApplicationLanguage();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList given = QApplication::arguments().mid(1);  // without the toolkit's own options
    if (commandLine) return nexor::host::runCommandLine(given, out, err);
    return nexor::host::runMainWindow(given, err);
}
