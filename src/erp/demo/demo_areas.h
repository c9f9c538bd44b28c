#pragma once

#include "erp/demo/demo_cheque.h"

#include <QString>
#include <vector>

namespace nexor::erp::demo {

// Each area's demo rows, inserted through the connection named connectionName. Areas whose
// rows others refer to come first: companies, banking and clients before cheques, cheques
// before custody, accounting before occurrences, users before occurrences.
void insertCompanies(const QString &connectionName);
void insertBanking(const QString &connectionName);
void insertClients(const QString &connectionName);
std::vector<DemoCheque> insertCheques(const QString &connectionName);
void insertCustodyBatches(const QString &connectionName, const std::vector<DemoCheque> &cheques);
void insertAccounting(const QString &connectionName);
void insertUsers(const QString &connectionName);
void insertOccurrences(const QString &connectionName);

} // namespace nexor::erp::demo
