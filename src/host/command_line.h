#pragma once

#include <QStringList>
#include <QTextStream>

namespace nexor::host {

// The host's scripted commands (init-db, sql), which need no display. Takes the arguments
// after the program's name; writes results to out and messages to err; gives the exit code.
int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err);

// Whether the arguments name one of the scripted commands.
bool isCommandLine(const QStringList &arguments);

} // namespace nexor::host
