/*
 * Reads the current company and its name with queries on the session, writes the hand-over rows,
 * and ties a session to the patch module. HostSession opens the session in its constructor. start
 * loads the module and then syncs: sync commits the rows before DBSync gets the native handle.
 * Here SERVER NAME is the session's location.
 */
#include "host/host_session.h"

#include "core/db/database.h"
#include "core/db/query.h"


namespace nexor::host {

namespace {
const QString kMarker = QStringLiteral("*BDE*");
} // namespace

int currentCompany(const erp::ErpSession &session) {
    const auto query = session.query(QStringLiteral("SELECT nexor.pkg_nexor.get_empresa FROM dual"));
    query->open();
    // Reads the first column of the first row; the int cast narrows whatever integer the field
    // gives.
    return int(query->field(0).asInteger());
}

QString companyName(const erp::ErpSession &session, int company) {
    const auto query = session.query(QStringLiteral("SELECT RAZAO_SOCIAL FROM NEXOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA"));
    query->paramByName(QStringLiteral("EMPRESA")).setAsInteger(company);
    query->open();
    // When no company has that code, the name is an empty string rather than an error; callers
    // then show the code alone.
    return query->eof() ? QString() : query->field(0).asString();
}

void writeHandOverRows(erp::ErpSession &session, int language) {
    const std::pair<QString, QString> parameters[] = {
        {QStringLiteral("LANGUAGE"), QString::number(language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(currentCompany(session))},
        {QStringLiteral("SERVER NAME"), session.location()},
        {QStringLiteral("USER NAME"), session.user()},
    };
    db::Transaction transaction(session.database());
    // LIKE treats '*' literally, so only names starting with "*BDE*" are removed before the fresh
    // rows go in.
    const auto stale = session.query(QStringLiteral("DELETE nexor.nexor_session WHERE name LIKE :marker || '%'"));
    stale->paramByName(QStringLiteral("marker")).setAsString(kMarker);
    stale->execSql();
    const auto insert = session.query(
        QStringLiteral("INSERT INTO nexor.nexor_session (name, c_value, n_value) VALUES (:name, :c_value, :n_value)"));
    // n_value follows the array: 1 for LANGUAGE up to 4 for USER NAME.
    int order = 0;
    for (const auto &[name, value] : parameters) {
        insert->paramByName(QStringLiteral("name")).setAsString(kMarker + name);
        insert->paramByName(QStringLiteral("c_value")).setAsString(value);
        insert->paramByName(QStringLiteral("n_value")).setAsInteger(++order);
        insert->execSql();
    }
    transaction.commit();
}


HostSession::HostSession(const QString &databasePath, const QString &user, int language, const QString &moduleFileName)
    : m_session(databasePath, user), m_module(moduleFileName), m_language(language) {
    m_session.enableApplicationRole();
}

void HostSession::start() {
    // The module must be loaded first, since DBSync is one of its entries.
    m_module.load();
    sync();
}

void HostSession::sync() {
    // The rows are committed before DBSync, so the module finds its parameters when it binds.
    writeHandOverRows(m_session, m_language);
    m_module.dbSync(m_session.nativeHandle());
}

} // namespace nexor::host
