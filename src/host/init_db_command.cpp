/*
 * Runs the init-db command. It takes exactly one file name and an optional --demo flag, creates
 * the ERP database there with or without demonstration data, and prints which kind it made.
 */
#include "host/command_arguments.h"
#include "host/host_commands.h"

#include "erp/erp_database.h"

namespace nexor::host {

int runInitDb(const QStringList &arguments, QTextStream &out, QTextStream &) {
    const CommandArguments args(arguments, {}, {QStringLiteral("--demo")});
    // No name or two names are both usage mistakes; UsageError leaves the command as a usage
    // failure.
    if (args.positional().size() != 1) throw UsageError(QStringLiteral("init-db precisa do nome de um arquivo"));
    const QString &path = args.positional().front();
    const bool demo = args.isSet(QStringLiteral("--demo"));
    // The flag only picks the DemoData value; creation errors come from createErpDatabase itself.
    erp::createErpDatabase(path, demo ? erp::DemoData::With : erp::DemoData::Without);
    out << (demo ? QStringLiteral("Banco de dados criado com dados de demonstração: %1") : QStringLiteral("Banco de dados criado: %1")).arg(path)
        << Qt::endl;
    return kSuccess;
}

} // namespace nexor::host
