/*
 * Builds the custody batches of kBatches from the cheques inserted earlier and links the chosen
 * cheques to each batch through item rows. Batches are handled in list order. A flag vector shared
 * across them keeps a cheque from entering two batches, so an earlier batch takes the fitting
 * cheques before a later one sees them. Batch and item ids count up from 1 as rows are inserted,
 * and both sequences are then moved past the last ids.
 */
#include "core/db/date_time.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "erp/demo/demo_areas.h"
#include "erp/demo/demo_ids.h"
#include "erp/demo/demo_sequence.h"
#include "erp/demo/demo_statement.h"

#include <QDateTime>

namespace nexor::erp::demo {

namespace {

// ID_CUSTODIA_CHEQUE is the position in kBatches, from 1.
struct Batch {
    int account;
    int company;
    QDate sentOn;
    QTime sentAt;
    // How many cheques of each kind the batch must hold; chooseCheques throws when too few fitting
    // cheques remain.
    int chequesWithIssuer;
    int chequesWithoutIssuer;
};

const Batch kBatches[] = {
    {kMainCompanyCustodyAccount, kMainCompany, QDate(2025, 2, 10), QTime(9, 30), 12, 0},
    {kMainCompanyCustodyAccount, kMainCompany, QDate(2025, 3, 17), QTime(15, 45), 25, 0},
    {kSecondCompanyCustodyAccount, kSecondCompany, QDate(2025, 4, 23), QTime(10, 15), 5, 3},
};

// The bank takes into custody only cheques that fall due some days after they reach it.
constexpr int kMinDaysToDue = 3;

bool canGoInto(const Batch &batch, const DemoCheque &cheque) {
    // Example: the batch sent on 2025-04-23 accepts a second-company cheque issued on or before
    // that day and due on 2025-04-26 or later.
    return cheque.company == batch.company && cheque.issued <= batch.sentOn && cheque.due >= batch.sentOn.addDays(kMinDaysToDue);
}

// The batch's cheques in the order they were received, leaving out those already sent.
std::vector<int> chooseCheques(int batchId, const Batch &batch, const std::vector<DemoCheque> &cheques,
                               std::vector<bool> &sent) {
    int withIssuerLeft = batch.chequesWithIssuer;
    int withoutIssuerLeft = batch.chequesWithoutIssuer;
    std::vector<int> chosen;
    for (std::size_t i = 0; i < cheques.size(); ++i) {
        if (sent[i] || !canGoInto(batch, cheques[i])) continue;
        // A reference to the counter for the cheque's kind, so decrementing it spends that kind's
        // quota; once both reach 0 the scan continues but takes nothing.
        int &left = cheques[i].hasIssuer ? withIssuerLeft : withoutIssuerLeft;
        if (left == 0) continue;
        --left;
        sent[i] = true;
        chosen.push_back(cheques[i].id);
    }
    // Any unspent quota means too few eligible cheques. The id comes from the caller because Batch
    // stores none.
    if (withIssuerLeft > 0 || withoutIssuerLeft > 0)
        throw Error(QStringLiteral("Faltam cheques de demonstração para o lote de custódia %1").arg(batchId));
    return chosen;
}

} // namespace

void insertCustodyBatches(const QString &connectionName, const std::vector<DemoCheque> &cheques) {
    db::Query insertBatch;
    prepareStatement(insertBatch, connectionName,
                     "INSERT INTO nexor_fin.custodia_cheque (id_custodia_cheque, sequencial_conta_corrente, codigo_empresa, data_envio)\n"
                     "VALUES (:id, :conta, :empresa, :data_envio)");
    db::Query insertItem;
    prepareStatement(insertItem, connectionName,
                     "INSERT INTO nexor_fin.custodia_cheque_item (id_custodia_cheque_item, id_custodia_cheque, sequencial_cheque_pre)\n"
                     "VALUES (:id, :lote, :cheque)");
    // Indexed like cheques and kept across batches.
    std::vector<bool> sent(cheques.size(), false);
    int batchId = 0;
    int itemId = 0;
    for (const Batch &batch : kBatches) {
        insertBatch.paramByName("id").setAsInteger(++batchId);
        insertBatch.paramByName("conta").setAsInteger(batch.account);
        insertBatch.paramByName("empresa").setAsInteger(batch.company);
        // Unlike the cheque dates, the send date keeps its time of day.
        insertBatch.paramByName("data_envio").setAsDateTime(db::toDayCount(QDateTime(batch.sentOn, batch.sentAt)));
        insertBatch.execSql();
        // Item ids keep counting across batches, so the second batch's first item is 13, after the
        // first batch's 12.
        for (int cheque : chooseCheques(batchId, batch, cheques, sent)) {
            insertItem.paramByName("id").setAsInteger(++itemId);
            insertItem.paramByName("lote").setAsInteger(batchId);
            insertItem.paramByName("cheque").setAsInteger(cheque);
            insertItem.execSql();
        }
    }
    // Moved past the last ids used: 3 batches, and 12 + 25 + 5 + 3 = 45 items.
    advanceSequencePast(connectionName, QStringLiteral("NEXOR_FIN.SQ_CUSTODIA_CHEQUE"), batchId);
    advanceSequencePast(connectionName, QStringLiteral("NEXOR_FIN.SQ_CUSTODIA_CHEQUE_ITEM"), itemId);
}

} // namespace nexor::erp::demo
