#pragma once

#include <QStringList>
#include <QTextStream>

namespace nexor::host {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;       // the command ran and failed; the message is on err
inline constexpr int kUsageFailure = 2;  // the command line could not be understood

inline constexpr int kPortuguese = 1;  // the language the commands hand to the module

// Each command takes its own arguments (after its name). Usage mistakes leave as
// UsageError, failures as nexor::Error, a refusal the module already told as
// nexor::SilentAbort.
int runInitDb(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runSql(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runRemessa(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runRetorno(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runDemoRetorno(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace nexor::host
