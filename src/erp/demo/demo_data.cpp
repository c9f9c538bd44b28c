/*
 * Runs each demo area's inserts in turn. The cheques returned are passed straight to the custody
 * batches, which choose from them.
 */
#include "erp/demo/demo_data.h"

#include "erp/demo/demo_areas.h"

namespace nexor::erp {

void insertDemoData(const QString &connectionName) {
    using namespace demo;
    insertCompanies(connectionName);
    insertBanking(connectionName);
    insertClients(connectionName);
    insertCustodyBatches(connectionName, insertCheques(connectionName));
    insertAccounting(connectionName);
    insertUsers(connectionName);
    insertOccurrences(connectionName);
}

} // namespace nexor::erp
