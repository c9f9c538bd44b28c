/*
 * Helpers shared by the demo inserts: binding a query to its connection and SQL, and setting a
 * parameter to a value or to NULL through clear.
 */
#include "erp/demo/demo_statement.h"

namespace nexor::erp::demo {

void prepareStatement(db::Query &query, const QString &connectionName, const QString &sql) {
    query.setDatabaseName(connectionName);
    query.setSqlText(sql);
}

void setIntegerOrNull(db::Param &param, std::optional<qint64> value) {
    if (value)
        param.setAsInteger(*value);
    else
        param.clear();
}

void setStringOrNull(db::Param &param, const char *value) {
    if (value)
        param.setAsString(QString::fromUtf8(value));
    else
        param.clear();
}

} // namespace nexor::erp::demo
