/*
 * Opens and owns one ERP session on a SQLite file or a PostgreSQL server. The constructor
 * normalises the user, opens the native handle, attaches a uniquely named connection to it, checks
 * the user against the dictionary on a file, and sets the default company. On a server it also
 * registers setUpAgain to rerun after a reconnect. enableApplicationRole records in m_roleEnabled
 * that it enabled the role, which setUpAgain reads to enable it again.
 */
#include "erp/erp_session.h"

#include "core/db/database.h"
#include "core/db/database_error.h"
#include "core/db/query.h"
#include "core/db/sqlite/functions/sql_functions.h"
#include "core/db/postgres/postgres_driver.h"
#include "core/db/sqlite/sqlite_driver.h"
#include "core/deployment_settings.h"
#include "core/errors.h"
#include "core/text.h"

#include <QFileInfo>
#include <atomic>

namespace nexor::erp {

using db::DatabaseError;
using db::sqlite::SqliteDriver;

// One counter serves every prefix and is pre-incremented, so a first ERP-INIT connection is
// 'ERP-INIT#1' and a following ERP one is 'ERP#2'.
QString uniqueConnectionName(const QString &prefix) {
    static std::atomic<int> counter{0};
    return QStringLiteral("%1#%2").arg(prefix).arg(++counter);
}

// A user typed as ' nexor ' becomes 'NEXOR' here and logs in to a server as 'nexor'; an empty or
// blank name is refused before anything is opened.
ErpSession::ErpSession(const QString &path, const QString &user) : m_path(path), m_user(asciiUpper(trimBlanks(user))) {
    if (m_user.isEmpty()) throw DatabaseError(QStringLiteral("Informe o usuário do banco de dados"));
    if (db::postgres::isServerUri(path)) {
        m_native = db::postgres::PostgresDriver::openHandle(path, m_user.toLower());
    } else {
        if (!QFileInfo(path).isFile()) throw DatabaseError(QStringLiteral("Banco de dados não encontrado: %1").arg(path));
        m_handle = SqliteDriver::openHandle(path, false);
        m_native = m_handle;
    }
    try {
        if (m_handle) db::sqlite::setSessionContext(m_handle, QStringLiteral("USERENV"), QStringLiteral("SESSION_USER"), m_user);
        m_database = std::make_unique<db::Database>(uniqueConnectionName(QStringLiteral("ERP")));
        m_database->attach(m_native);
        if (m_handle) checkUser();  // on a server, logging in as the user's role was the check
        setDefaultCompany();
        // A server that restarted: the next statement connects again, as the same user, and
        // the session is set up again as at login.
        if (!m_handle) db::postgres::PostgresDriver::allowReconnect(static_cast<pg_conn *>(m_native), [this] { setUpAgain(); });
    } catch (...) {
        // The connection is dropped before the handle it is attached to is closed, the same order
        // as in the destructor.
        m_database.reset();
        closeHandle();
        throw;
    }
}

ErpSession::~ErpSession() {
    m_database.reset();
    closeHandle();
}

QString ErpSession::location() const {
    return onServer() ? db::postgres::withoutPassword(m_path) : QFileInfo(m_path).absoluteFilePath();
}

void ErpSession::closeHandle() {
    if (m_handle) SqliteDriver::closeHandle(m_handle);
    else db::postgres::PostgresDriver::closeHandle(static_cast<pg_conn *>(m_native));
    m_handle = nullptr;
    m_native = nullptr;
}

std::unique_ptr<db::Query> ErpSession::query(const QString &sql) const {
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(m_database->databaseName());
    q->setSqlText(sql);
    return q;
}

void ErpSession::checkUser() {
    const auto q = query(QStringLiteral("SELECT COUNT(1) FROM sys.user$ WHERE name = :name AND type# = 1"));
    q->paramByName(QStringLiteral("name")).setValue(m_user);
    q->open();
    if (q->field(0).asInteger() == 0)
        throw DatabaseError(QStringLiteral("ORA-01017: usuário %1 não cadastrado no banco de dados").arg(m_user));
}

// The grant is checked before the password is looked for, so a user without the role never needs
// one. m_roleEnabled is set only after SET ROLE succeeds, so a refused password keeps setUpAgain
// from trying again.
bool ErpSession::enableApplicationRole() {
    const auto holds = query(QStringLiteral(
        "SELECT COUNT(1) FROM sys.sysauth$ a, sys.user$ u, sys.user$ r"
        " WHERE u.name = USER AND a.grantee# = u.user# AND a.privilege# = r.user# AND r.name = 'NEXOR_USER'"));
    holds->open();
    if (holds->field(0).asInteger() == 0) return false;
    const auto password = DeploymentSettings::rolePassword();
    if (!password)
        throw Error(QStringLiteral("A senha do papel NEXOR_USER não está configurada: defina NEXOR_ROLE_PASSWORD ou role_password "
                                   "no grupo [database] de %1")
                        .arg(DeploymentSettings::filePath()));
    DeploymentSettings::checkRolePassword(*password);
    query(QStringLiteral("SET ROLE NEXOR_USER IDENTIFIED BY ") + *password)->execSql();
    m_roleEnabled = true;
    return true;
}

void ErpSession::setUpAgain() {
    if (m_roleEnabled) enableApplicationRole();
    setDefaultCompany();
}

void ErpSession::setDefaultCompany() {
    // CONFIG_NEXOR holds at most one row; an empty table or a NULL EMPRESA_PADRAO makes
    // NVL(MAX(...), 1) pick company 1.
    const auto q = query(QStringLiteral("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA((SELECT NVL(MAX(empresa_padrao), 1) FROM nexor.config_nexor)); END;"));
    q->execSql();
}

} // namespace nexor::erp
