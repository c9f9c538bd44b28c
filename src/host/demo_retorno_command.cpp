/*
 * Handles the demo-retorno command. It requires --db, --batch and --out and refuses positional
 * arguments. It opens the database as the owner user, writes a demo return file for the batch, and
 * prints the file's path and the number of cheque lines as CHEQUES=n.
 */
#include "host/command_arguments.h"
#include "host/demo_return_file.h"
#include "host/host_commands.h"

#include "erp/erp_schema.h"
#include "erp/erp_session.h"

namespace nexor::host {

int runDemoRetorno(const QStringList &arguments, QTextStream &out, QTextStream &) {
    const QString db = QStringLiteral("--db");
    const QString batch = QStringLiteral("--batch");
    const QString output = QStringLiteral("--out");
    const CommandArguments args(arguments, {db, batch, output}, {});
    args.refusePositional();
    const QString databasePath = args.required(db);
    const qint64 batchId = args.requiredNumber(batch);
    const QString outputPath = args.requiredPath(output);

    erp::ErpSession session(databasePath, QLatin1String(erp::kOwnerUser));
    const int cheques = writeDemoReturnFile(session, batchId, outputPath);
    out << QStringLiteral("Arquivo de retorno gravado: %1\nCHEQUES=%2").arg(outputPath).arg(cheques) << Qt::endl;
    return kSuccess;
}

} // namespace nexor::host
