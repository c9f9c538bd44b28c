#pragma once

#include <QString>

namespace nexor::erp::demo {

// Each area's demo rows, inserted through the connection named connectionName. Areas whose
// rows others refer to come first.
void insertCompanies(const QString &connectionName);
void insertBanking(const QString &connectionName);
void insertClients(const QString &connectionName);

} // namespace nexor::erp::demo
