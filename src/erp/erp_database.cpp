/*
 * Creates a new ERP database, either as a SQLite file or inside a database of a PostgreSQL server,
 * and fills both through fillNewDatabase. fillNewDatabase attaches a connection of its own to the
 * native handle and runs the tables, the packages and the security statements in one transaction.
 * A file is built under a temporary name beside the target and renamed only once it is filled; its
 * sequence ledger is then moved to the matching final name. On a server the Oracle built-ins go in
 * first, and the logins and the ownership come after the fill. Any failure after the built-ins are
 * installed removes them again.
 */
#include "erp/erp_database.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/postgres/oracle_support.h"
#include "core/db/postgres/postgres_driver.h"
#include "core/db/sqlite/sequence_ledger.h"
#include "core/db/sqlite/sqlite_driver.h"
#include "core/file_error_reason.h"
#include "core/errors.h"
#include "erp/demo/demo_data.h"
#include "erp/erp_schema.h"
#include "erp/erp_server_logins.h"
#include "erp/erp_session.h"
#include "erp/role_password.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace nexor::erp {

namespace {

// Each statement gets a fresh query on the named connection and runs in list order, which the
// schema lists fix, because a later statement may refer to what an earlier one made.
void runAll(const QString &connectionName, const QStringList &statements) {
    for (const QString &statement : statements) {
        db::Query q;
        q.setDatabaseName(connectionName);
        q.setSqlText(statement);
        q.execSql();
    }
}

// Tables come before packages, whose triggers and routines read them, and security comes last
// because its grants name the tables. Commit is reached only when every statement and the demo
// data have run.
void fillNewDatabase(void *handle, const QString &rolePassword, DemoData demo) {
    db::Database database(uniqueConnectionName(QStringLiteral("ERP-INIT")));
    database.attach(handle);
    db::Transaction transaction(database);
    runAll(database.databaseName(), erpTables());
    runAll(database.databaseName(), erpPackages());
    runAll(database.databaseName(), erpSecurity(rolePassword));
    if (demo == DemoData::With) insertDemoData(database.databaseName());
    transaction.commit();
}

// The ERP's schemas in a database of a PostgreSQL server, made in one transaction: a failure
// leaves nothing behind. A database that holds any of them already is refused.
void createErpDatabaseOnServer(const QString &uri, DemoData demo) {
    pg_conn *conn = db::postgres::PostgresDriver::openHandle(uri);
    try {
        if (db::postgres::holdsAnySchema(conn, {QStringLiteral("NEXOR"), QStringLiteral("NEXOR_FIN"), QStringLiteral("NEXOR_FIS"),
                                                QStringLiteral("NEXOR_GER"), QStringLiteral("nexor_ora")}))
            throw Error(QStringLiteral("O banco de dados %1 já tem os esquemas do ERP e não será substituído")
                            .arg(db::postgres::withoutPassword(uri)));
        try {
            // The Oracle built-ins that every translated statement calls come first.
            db::postgres::installOracleSupport(conn);
            try {
                fillNewDatabase(conn, rolePasswordForNewDatabase(), demo);
                grantServerLogins(conn);
                handOverToOwner(conn);
            } catch (...) {
                // The built-ins were installed before the fill's own transaction began, so when
                // the fill, the logins or the handover throws, they are dropped here before the
                // error goes on.
                db::postgres::removeOracleSupport(conn);
                throw;
            }
        } catch (const Error &e) {
            // Only an Error is wrapped with the server's address, its password left out; other
            // exceptions pass through as they are.
            throw Error(QStringLiteral("Não foi possível criar o ERP no servidor %1: %2").arg(db::postgres::withoutPassword(uri), e.message()));
        }
    } catch (...) {
        db::postgres::PostgresDriver::closeHandle(conn);
        throw;
    }
    db::postgres::PostgresDriver::closeHandle(conn);
}

} // namespace

void createErpDatabase(const QString &path, DemoData demo) {
    if (db::postgres::isServerUri(path)) {
        createErpDatabaseOnServer(path, demo);
        return;
    }
    const QFileInfo target(path);
    if (target.exists()) throw FileError(QStringLiteral("O arquivo %1 já existe e não será substituído").arg(path));
    if (!target.absoluteDir().exists())
        throw FileError(QStringLiteral("A pasta %1 não existe").arg(target.absolutePath()));
    const QString rolePassword = rolePasswordForNewDatabase();

    // Built under a temporary name beside the target and renamed when complete.
    QTemporaryFile building(target.absoluteFilePath() + QStringLiteral(".XXXXXX.creating"));
    if (!building.open()) throw FileError(QStringLiteral("Não foi possível criar %1: %2").arg(path, building.errorString()));
    building.close();
    // The record of the sequences' numbers goes with the database it belongs to.
    const QByteArray buildingSequences = QFile::encodeName(db::sqlite::SequenceLedger::pathFor(building.fileName()));
    sqlite3 *handle = db::sqlite::SqliteDriver::openHandle(building.fileName(), true);
    try {
        fillNewDatabase(handle, rolePassword, demo);
    } catch (...) {
        db::sqlite::SqliteDriver::closeHandle(handle);
        ::unlink(buildingSequences.constData());
        throw;
    }
    db::sqlite::SqliteDriver::closeHandle(handle);
    if (!building.rename(target.absoluteFilePath())) {
        ::unlink(buildingSequences.constData());
        throw FileError(QStringLiteral("Não foi possível criar %1: %2").arg(path, building.errorString()));
    }
    // Without this, the temporary file's destructor would delete what is now the finished
    // database.
    building.setAutoRemove(false);
    const QByteArray sequences = QFile::encodeName(db::sqlite::SequenceLedger::pathFor(target.absoluteFilePath()));
    if (::rename(buildingSequences.constData(), sequences.constData()) != 0 && errno != ENOENT)
        throw FileError(QStringLiteral("Não foi possível criar %1: %2")
                            .arg(QString::fromLocal8Bit(sequences), systemErrorReason(errno)));
}

} // namespace nexor::erp
