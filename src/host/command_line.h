#pragma once

#include "core/ui/console_dialogs.h"
#include "core/ui/dialogs.h"

#include <QStringList>
#include <QTextStream>
#include <optional>
#include <stdexcept>

namespace nexor::host {

// The host's command line: the scripted commands (init-db, sql, remessa, retorno,
// demo-retorno), which need no display, and the options of the main window.

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;       // the command ran and failed; the message is on err
inline constexpr int kUsageFailure = 2;  // the command line could not be understood

// Runs a command. Takes the arguments after the program's name; writes results to out and
// messages to err; gives the exit code. While a command runs, message boxes (the host's and
// the module's) are lines on err.
int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err);

// Whether the arguments ask for a command rather than the main window: anything but no
// arguments at all or options of the main window (an unknown word is an unknown command).
bool isCommandLine(const QStringList &arguments);

// How to call nexor-host: the main window and every command, in Portuguese.
const QString &usageText();

// A command line that cannot be understood; its message says why.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// What the main window opens on: --db FILE or URI (else the demo database), --user NAME (default
// NEXOR) and --language 1|2|3 (default 1), the language handed to the module.
struct MainWindowOptions {
    std::optional<QString> database;
    QString user;
    int language = 1;
};

// Throws UsageError for anything else, positional arguments included.
MainWindowOptions parseMainWindowOptions(const QStringList &arguments);

// The database a newcomer works on when no --db is given: "demo.db" in the user's data
// folder for Nexor (for example ~/.local/share/nexor/demo.db).
QString defaultDatabasePath();

// The database given with --db, or the default one, created with demo data on first use
// (which err is told about).
QString databasePath(const std::optional<QString> &given, QTextStream &err);

// The message boxes of a command-line run: while this object lives, every box the host or the
// module shows is one line on the stream ("warning: text") and takes its default answer.
class CommandLineDialogs {
public:
    explicit CommandLineDialogs(QTextStream &stream) : m_dialogs(stream), m_installed(m_dialogs) {}

private:
    ui::ConsoleDialogs m_dialogs;
    ui::ScopedDialogs m_installed;
};

} // namespace nexor::host
