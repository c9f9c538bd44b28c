#pragma once

#include <QStringList>
#include <QTextStream>
#include <memory>

namespace nexor::ui {
class Application;
}

namespace nexor::host {

class HostSession;
struct MainWindowOptions;

// The host with its main window: opens the session, binds the module, shows the window and
// runs until it is closed; then closes the module and the session. Takes the arguments after
// the program's name; a usage mistake is told on err with the usage text (exit code 2).
// Needs the QApplication.
int runMainWindow(const QStringList &arguments, QTextStream &err);

// The session the main window works on, with the module loaded and bound to it. A failure is
// shown through the application's guard: without the session nothing is given; a module that
// fails to load or to bind still leaves the session (the window then opens without it).
std::unique_ptr<HostSession> openHostSession(ui::Application &application, const MainWindowOptions &options, QTextStream &err);

} // namespace nexor::host
