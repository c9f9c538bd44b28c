/*
 * Runs the host's main-window mode: the options are parsed, the session is opened through the
 * application's guard, and the window is built with the custody features. The event loop then runs
 * until the window closes. A usage error stops before the application exists. The window lives in
 * an inner scope, so it is destroyed before the session it works on.
 */
#include "host/main_window_run.h"

#include "core/ui/application.h"
#include "host/command_arguments.h"
#include "host/custody_features.h"
#include "host/default_database.h"
#include "host/host_commands.h"
#include "host/host_main_window.h"
#include "host/host_session.h"
#include "host/main_window_options.h"
#include "host/usage.h"

#include <QApplication>

namespace nexor::host {

std::unique_ptr<HostSession> openHostSession(ui::Application &application, const MainWindowOptions &options, QTextStream &err) {
    std::unique_ptr<HostSession> host;
    application.guard(nullptr, [&] {
        // A failure while building the session is shown by the guard and leaves host null, which
        // runMainWindow turns into kFailure.
        host = std::make_unique<HostSession>(databasePath(options.database, err), options.user, options.language);
    });
    // start runs only on a built session; if start fails, the guard shows it and the session is
    // still returned.
    if (host) application.guard(nullptr, [&] { host->start(); });
    return host;
}

int runMainWindow(const QStringList &arguments, QTextStream &err) {
    MainWindowOptions options;
    try {
        options = parseMainWindowOptions(arguments);
    } catch (const UsageError &e) {
        err << e.message() << '\n' << usageText() << Qt::flush;
        return kUsageFailure;
    }
    ui::Application application;
    const std::unique_ptr<HostSession> host = openHostSession(application, options, err);
    if (!host) return kFailure;
    int exitCode = kFailure;
    {
        HostMainWindow window(application, host->session());
        addCustodyFeatures(window, application, *host);
        QObject::connect(&window, &HostMainWindow::closed, qApp, &QCoreApplication::quit);
        window.show();
        exitCode = QApplication::exec();
        // The module is closed inside the guard while the window still exists, so a LibExit
        // failure is shown without changing exec's exit code.
        application.guard(nullptr, [&] { host->closeModule(); });
    }
    return exitCode;
}

} // namespace nexor::host
