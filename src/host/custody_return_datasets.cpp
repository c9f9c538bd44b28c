/*
 * Sets up the return row query and the item query on the session's database. The items keep their
 * changes in a cache. When that cache is applied, the update object inserts each item with the
 * insert statement, split into lines.
 */
#include "host/custody_return_datasets.h"

#include "core/db/database.h"
#include "erp/erp_session.h"
#include "host/custody_statements.h"

namespace nexor::host {

CustodyReturnDatasets::CustodyReturnDatasets(erp::ErpSession &session) {
    m_batch.setObjectName(QStringLiteral("MainTable"));
    m_items.setObjectName(QStringLiteral("Q_RetornoCustodia"));
    m_update.setObjectName(QStringLiteral("UpdRetornoCustodia"));
    for (db::Query *query : {&m_batch, &m_items}) query->setDatabaseName(session.database().databaseName());
    m_batch.setSqlText(custodyReturnStatement());
    m_items.setSqlText(custodyReturnItemsStatement());
    m_update.setInsertSql(custodyReturnItemInsertStatement().split(u'\n'));
    m_items.setCachedUpdates(true);
    m_items.setUpdateObject(&m_update);
}

} // namespace nexor::host
