#pragma once

#include <QStringList>
#include <QTextStream>

namespace nexor::host {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;       // the command ran and failed; the message is on err
inline constexpr int kUsageFailure = 2;  // the command line could not be understood

// Each command takes its own arguments (after its name). Usage mistakes leave as
// UsageError, failures as nexor::Error.
int runInitDb(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runSql(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace nexor::host
