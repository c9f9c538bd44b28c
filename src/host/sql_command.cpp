/*
 * Runs the sql command: each positional statement runs in order on one session over --db or the
 * demo database. A query's rows are printed; for any other statement, the count of rows it changed
 * is printed.
 */
#include "host/command_arguments.h"
#include "host/default_database.h"
#include "host/host_commands.h"
#include "host/row_printer.h"

#include "core/db/query.h"
#include "erp/erp_schema.h"
#include "erp/erp_session.h"

namespace nexor::host {

int runSql(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    const CommandArguments args(arguments, {QStringLiteral("--db"), QStringLiteral("--user")}, {});
    // Zero statements is a usage error rather than a run that prints nothing.
    if (args.positional().isEmpty()) throw UsageError(QStringLiteral("sql precisa de pelo menos uma instrução"));
    const QString path = databasePath(args.value(QStringLiteral("--db")), err);
    erp::ErpSession session(path, args.user());
    for (const QString &statement : args.positional()) {
        const auto query = session.query(statement);
        // printRows reads the rows forward once, so a one-way cursor is enough.
        query->setUniDirectional(true);
        // A true run is taken as a result set to list; otherwise only the affected-row count is
        // printed.
        if (query->run())
            printRows(*query, out);
        else
            out << query->rowsAffected() << Qt::endl;
    }
    return kSuccess;
}

} // namespace nexor::host
