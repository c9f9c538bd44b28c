#include "erp/erp_database.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/database_error.h"
#include "core/db/postgres/oracle_support.h"
#include "core/db/postgres/postgres_driver.h"
#include "core/db/sqlite/sqlite_driver.h"
#include "core/errors.h"
#include "erp/demo/demo_data.h"
#include "erp/erp_schema.h"
#include "erp/erp_session.h"
#include "erp/role_password.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <libpq-fe.h>

namespace nexor::erp {

namespace {

void runAll(const QString &connectionName, const QStringList &statements) {
    for (const QString &statement : statements) {
        db::Query q;
        q.setDatabaseName(connectionName);
        q.setSqlText(statement);
        q.execSql();
    }
}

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

// SQL of the server's own, outside the translation; gives the first value it returns.
QByteArray runNative(pg_conn *conn, const QByteArray &sql) {
    PGresult *r = PQexec(conn, sql.constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const QString message = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    const QByteArray value = ok && PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
    PQclear(r);
    if (!ok) throw db::DatabaseError(message);
    return value;
}

// Every user of the ERP logs in as a role of the server's own, named as the user in lower case;
// roles are the whole server's, so one made for another database is kept as it is. NOINHERIT:
// the application role's rights hold only once the session enables it (SET ROLE), as the
// ERP's. Oracle's own accounts get none. How a clerk proves who he is (a password, a
// certificate) is the server's configuration, not the ERP's.
void createServerLogins(pg_conn *conn, const QString &connectionName) {
    db::Query users;
    users.setDatabaseName(connectionName);
    users.setSqlText(QStringLiteral(
        "SELECT u.name, (SELECT COUNT(1) FROM sys.sysauth$ a, sys.user$ r"
        "                 WHERE a.grantee# = u.user# AND a.privilege# = r.user# AND r.name = 'NEXOR_USER') holds_role"
        "  FROM sys.user$ u WHERE u.type# = 1 AND u.name NOT IN ('SYS', 'SYSTEM')"));
    for (users.open(); !users.eof(); users.next()) {
        const QByteArray login = users.field(0).asString().toLower().toUtf8();
        char *quoted = PQescapeIdentifier(conn, login.constData(), size_t(login.size()));
        char *literal = PQescapeLiteral(conn, login.constData(), size_t(login.size()));
        const QByteArray role(quoted), name(literal);
        PQfreemem(quoted);
        PQfreemem(literal);
        runNative(conn, "DO $$BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = " + name + ") THEN CREATE ROLE " + role +
                            " LOGIN NOINHERIT; END IF; END$$");
        if (users.field(1).asInteger() > 0) runNative(conn, "GRANT nexor_user TO " + role);
        // Every user of the ERP reads every table; what he may change, the roles say.
        runNative(conn, "DO $$DECLARE s text; BEGIN FOR s IN SELECT quote_ident(nspname) FROM pg_namespace "
                        "WHERE upper(nspname) IN ('NEXOR', 'NEXOR_FIN', 'NEXOR_FIS', 'NEXOR_GER', 'SYS') LOOP "
                        "EXECUTE 'GRANT SELECT ON ALL TABLES IN SCHEMA ' || s || ' TO ' || " + name + "; END LOOP; END$$");
    }
}

// The ERP's schemas in a database of a PostgreSQL server, made in one transaction: a failure
// leaves nothing behind. A database that holds any of them already is refused.
void createErpDatabaseOnServer(const QString &uri, DemoData demo) {
    pg_conn *conn = db::postgres::PostgresDriver::openHandle(uri);
    try {
        // The server's own catalog, outside the translation (which speaks the ERP's dialect).
        if (runNative(conn, "SELECT count(*) FROM pg_namespace "
                            "WHERE upper(nspname) IN ('NEXOR', 'NEXOR_FIN', 'NEXOR_FIS', 'NEXOR_GER')") != "0")
            throw Error(QStringLiteral("O banco de dados %1 já tem os esquemas do ERP e não será substituído")
                            .arg(db::postgres::withoutPassword(uri)));
        // The server's own SQL of the support schema first, then the ERP's scripts through the
        // translation, all in one transaction.
        const QString rolePassword = rolePasswordForNewDatabase();
        try {
            runNative(conn, "BEGIN");
            for (const QString &statement : db::postgres::oracleSupportStatements()) runNative(conn, statement.toUtf8());
            fillNewDatabase(conn, rolePassword, demo);
            {
                db::Database database(uniqueConnectionName(QStringLiteral("ERP-LOGINS")));
                database.attach(conn);
                createServerLogins(conn, database.databaseName());
            }
            runNative(conn, "COMMIT");
        } catch (const Error &e) {
            PQclear(PQexec(conn, "ROLLBACK"));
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
    sqlite3 *handle = db::sqlite::SqliteDriver::openHandle(building.fileName(), true);
    try {
        fillNewDatabase(handle, rolePassword, demo);
    } catch (...) {
        db::sqlite::SqliteDriver::closeHandle(handle);
        throw;
    }
    db::sqlite::SqliteDriver::closeHandle(handle);
    if (!building.rename(target.absoluteFilePath()))
        throw FileError(QStringLiteral("Não foi possível criar %1: %2").arg(path, building.errorString()));
    building.setAutoRemove(false);
}

} // namespace nexor::erp
