/*
 * Sets up the two queries the remittance entry reads, both on the session's database: the batch
 * list and the cheques of one batch. Either method then reopens the list, or reopens it and puts
 * it on one batch. The cheque query is closed on each reload, so its old cheques do not stay open.
 */
#include "host/custody_remittance_datasets.h"

#include "core/db/database.h"
#include "core/errors.h"
#include "erp/erp_session.h"
#include "host/custody_statements.h"

namespace nexor::host {

CustodyRemittanceDatasets::CustodyRemittanceDatasets(erp::ErpSession &session) {
    m_batches.setObjectName(QStringLiteral("Q_MainTable"));
    m_cheques.setObjectName(QStringLiteral("Q_RemessaChequesCustodia"));
    for (db::Query *query : {&m_batches, &m_cheques}) query->setDatabaseName(session.database().databaseName());
    m_batches.setSqlText(custodyBatchListStatement());
    m_cheques.setSqlText(custodyRemittanceStatement());
}

void CustodyRemittanceDatasets::openBatches() {
    // Closed first, because its cheques belong to the batch row that the reload moves away from.
    m_cheques.close();
    m_batches.close();
    m_batches.open();
}

void CustodyRemittanceDatasets::openOnBatch(qint64 id) {
    openBatches();
    // A linear scan from the first row; on a match the cursor stays on that batch, where the
    // export reads it. Example: with ids 3, 7 and 9, id 7 stops on the second row, and id 8
    // reaches eof and throws.
    for (m_batches.first(); !m_batches.eof(); m_batches.next())
        if (m_batches.fieldByName(QStringLiteral("ID_CUSTODIA_CHEQUE")).asInteger() == id) return;
    throw Error(QStringLiteral("Lote de custódia %1 não existe").arg(id));
}

} // namespace nexor::host
