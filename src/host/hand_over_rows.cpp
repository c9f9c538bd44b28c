/*
 * Hands the session's settings to the patch module by rewriting its marked rows in
 * nexor.nexor_session. It first deletes every row whose name starts with the marker, then inserts
 * one row per parameter. Here SERVER NAME is the absolute path of the session's database file.
 */
#include "host/hand_over_rows.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "erp/erp_session.h"
#include "host/current_company.h"

#include <QFileInfo>
#include <utility>

namespace nexor::host {

namespace {
const QString kMarker = QStringLiteral("*BDE*");
} // namespace

void writeHandOverRows(erp::ErpSession &session, int language) {
    const std::pair<QString, QString> parameters[] = {
        {QStringLiteral("LANGUAGE"), QString::number(language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(currentCompany(session))},
        {QStringLiteral("SERVER NAME"), QFileInfo(session.path()).absoluteFilePath()},
        {QStringLiteral("USER NAME"), session.user()},
    };
    // The delete and the four inserts run under one transaction, and the commit comes only after
    // every insert has executed.
    db::Transaction transaction(session.database());
    // In LIKE, '*' is no wildcard, so this matches exactly the names that begin with "*BDE*",
    // whatever follows.
    const auto stale = session.query(QStringLiteral("DELETE nexor.nexor_session WHERE name LIKE :marker || '%'"));
    stale->paramByName(QStringLiteral("marker")).setAsString(kMarker);
    stale->execSql();
    const auto insert = session.query(
        QStringLiteral("INSERT INTO nexor.nexor_session (name, c_value, n_value) VALUES (:name, :c_value, :n_value)"));
    // n_value numbers the rows in the array's order: LANGUAGE gets 1 and USER NAME gets 4.
    int order = 0;
    for (const auto &[name, value] : parameters) {
        // The stored name is marker plus parameter, e.g. "*BDE*DEFAULT COMPANY".
        insert->paramByName(QStringLiteral("name")).setAsString(kMarker + name);
        insert->paramByName(QStringLiteral("c_value")).setAsString(value);
        insert->paramByName(QStringLiteral("n_value")).setAsInteger(++order);
        insert->execSql();
    }
    transaction.commit();
}

} // namespace nexor::host
