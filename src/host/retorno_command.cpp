/*
 * Runs the retorno command: it requires --db, --account and --file and opens a Portuguese host
 * session. It then imports the return file for that account through the module and prints the new
 * return's id and its item count.
 */
#include "host/command_arguments.h"
#include "host/custody_return_datasets.h"
#include "host/custody_return_import.h"
#include "host/host_commands.h"
#include "host/host_session.h"

namespace nexor::host {

int runRetorno(const QStringList &arguments, QTextStream &out, QTextStream &) {
    const QString db = QStringLiteral("--db");
    const QString account = QStringLiteral("--account");
    const QString file = QStringLiteral("--file");
    const QString user = QStringLiteral("--user");
    const CommandArguments args(arguments, {db, account, file, user}, {});
    args.refusePositional();
    const QString databasePath = args.required(db);
    const qint64 accountId = args.requiredNumber(account);
    const QString filePath = args.requiredPath(file);

    HostSession host(databasePath, args.user(), kPortuguese);
    CustodyReturnDatasets returned(host.session());
    host.start();
    // The import fills the return datasets through the module; the result goes out as two
    // KEY=value lines, for example ID_CUSTODIA_CHEQUE_RETORNO=7 and ITENS=3.
    const CustodyReturnResult result = CustodyReturnImport(host.session(), host.module()).run(returned, accountId, filePath);
    out << QStringLiteral("ID_CUSTODIA_CHEQUE_RETORNO=%1\nITENS=%2").arg(result.id).arg(result.items) << Qt::endl;
    return kSuccess;
}

} // namespace nexor::host
