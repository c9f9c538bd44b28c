#pragma once

#include <QStringList>
#include <QTextStream>

namespace nexor::host {

// The host's scripted commands (init-db, sql, remessa, retorno, demo-retorno), which need no
// display. Takes the arguments after the program's name; writes results to out and messages
// to err; gives the exit code. While a command runs, message boxes (the host's and the
// module's) are lines on err.
int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err);

// Whether the arguments ask for a command rather than the main window: anything but no
// arguments at all or options of the main window (an unknown word is an unknown command).
bool isCommandLine(const QStringList &arguments);

} // namespace nexor::host
