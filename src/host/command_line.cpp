#include "host/command_line.h"

#include "core/db/database_error.h"
#include "core/errors.h"
#include "host/command_arguments.h"
#include "host/host_commands.h"

namespace nexor::host {

namespace {

const QString kUsage = QStringLiteral(
    "Uso:\n"
    "  nexor-host init-db ARQUIVO [--demo]\n"
    "      cria um banco de dados do ERP vazio (com --demo, com dados de demonstração)\n"
    "  nexor-host sql [--db ARQUIVO] [--user USUARIO] INSTRUCAO...\n"
    "      executa as instruções em ordem numa sessão; uma consulta lista suas linhas\n"
    "      separadas por tabulação sob os nomes das colunas; as demais mostram quantas\n"
    "      linhas alteraram\n"
    "Sem --db, usa o banco de demonstração da pasta de dados do usuário, criado no primeiro uso.\n");

struct Command {
    const char *name;
    int (*run)(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

constexpr Command kCommands[] = {
    {"init-db", runInitDb},
    {"sql", runSql},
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
    return findCommand(first) || first == QStringLiteral("help") || first == QStringLiteral("--help");
}

int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    if (arguments.isEmpty() || arguments.front() == QStringLiteral("help") || arguments.front() == QStringLiteral("--help")) {
        out << kUsage;
        return arguments.isEmpty() ? kUsageFailure : kSuccess;
    }
    const Command *command = findCommand(arguments.front());
    if (!command) {
        err << QStringLiteral("Comando desconhecido: %1").arg(arguments.front()) << '\n' << kUsage;
        return kUsageFailure;
    }
    try {
        return command->run(arguments.mid(1), out, err);
    } catch (const UsageError &e) {
        err << e.message() << '\n' << kUsage;
        return kUsageFailure;
    } catch (const Error &e) {
        out.flush();
        err << e.message() << Qt::endl;
        return kFailure;
    }
}

} // namespace nexor::host
