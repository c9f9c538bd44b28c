#pragma once

#include <QString>

namespace nexor::erp {

// Fills a database whose ERP schema was just created with believable demo data, through
// the connection named connectionName: companies (one with a logo), banks, agencies and
// accounts with custody codes, clients, post-dated cheques, custody batches, histories,
// commitments, a chart of accounts, occurrences and users with their rights.
void insertDemoData(const QString &connectionName);

} // namespace nexor::erp
