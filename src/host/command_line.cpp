#include "host/command_line.h"

#include "core/db/database_error.h"
#include "core/errors.h"
#include "host/command_arguments.h"
#include "host/command_line_dialogs.h"
#include "host/host_commands.h"
#include "host/usage.h"

namespace nexor::host {

namespace {

struct Command {
    const char *name;
    int (*run)(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

constexpr Command kCommands[] = {
    {"init-db", runInitDb},
    {"sql", runSql},
    {"remessa", runRemessa},
    {"retorno", runRetorno},
    {"demo-retorno", runDemoRetorno},
};

const Command *findCommand(const QString &name) {
    for (const Command &command : kCommands)
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

} // namespace

bool isCommandLine(const QStringList &arguments) {
    if (arguments.isEmpty()) return false;
    const QString &first = arguments.front();
    return !first.startsWith(QStringLiteral("--")) || first == QStringLiteral("--help");
}

int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    const CommandLineDialogs dialogs(err);
    if (arguments.isEmpty() || arguments.front() == QStringLiteral("help") || arguments.front() == QStringLiteral("--help")) {
        out << usageText();
        return arguments.isEmpty() ? kUsageFailure : kSuccess;
    }
    const Command *command = findCommand(arguments.front());
    if (!command) {
        err << QStringLiteral("Comando desconhecido: %1").arg(arguments.front()) << '\n' << usageText();
        return kUsageFailure;
    }
    try {
        return command->run(arguments.mid(1), out, err);
    } catch (const UsageError &e) {
        err << e.message() << '\n' << usageText();
        return kUsageFailure;
    } catch (const Error &e) {
        out.flush();
        err << e.message() << Qt::endl;
        return kFailure;
    } catch (const SilentAbort &) {
        return kFailure;
    }
}

} // namespace nexor::host
