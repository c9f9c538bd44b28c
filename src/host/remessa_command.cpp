/*
 * Runs the remessa command: it requires --db, --batch and --out, opens a Portuguese host session
 * and positions the remittance datasets on the batch. The module then writes the file, and the
 * output path is printed.
 */
#include "host/command_arguments.h"
#include "host/custody_remittance_datasets.h"
#include "host/custody_remittance_export.h"
#include "host/host_commands.h"
#include "host/host_session.h"

namespace nexor::host {

int runRemessa(const QStringList &arguments, QTextStream &out, QTextStream &) {
    const QString db = QStringLiteral("--db");
    const QString batch = QStringLiteral("--batch");
    const QString output = QStringLiteral("--out");
    const QString user = QStringLiteral("--user");
    const CommandArguments args(arguments, {db, batch, output, user}, {});
    args.refusePositional();
    const QString databasePath = args.required(db);
    const qint64 batchId = args.requiredNumber(batch);
    const QString outputPath = args.requiredPath(output);

    HostSession host(databasePath, args.user(), kPortuguese);
    CustodyRemittanceDatasets remittance(host.session());
    remittance.openOnBatch(batchId);
    remittance.setOutputPath(outputPath);
    // The datasets are opened on the session and given their output path before start; the export
    // only runs once start has readied the module that it uses.
    host.start();
    CustodyRemittanceExport(host.module()).run(remittance);
    out << QStringLiteral("Arquivo de remessa gravado: %1").arg(outputPath) << Qt::endl;
    return kSuccess;
}

} // namespace nexor::host
