#include "host/custody_exchange.h"

#include "core/db/database.h"
#include "core/errors.h"
#include "core/regular_input_file.h"
#include "core/ui/dialogs.h"
#include "erp/erp_session.h"
#include "host/module_loader.h"

#include <QStringList>

namespace nexor::host {

CustodyRemittanceDatasets::CustodyRemittanceDatasets(erp::ErpSession &session) {
    m_batches.setObjectName(QStringLiteral("Q_MainTable"));
    m_cheques.setObjectName(QStringLiteral("Q_RemessaChequesCustodia"));
    for (db::Query *query : {&m_batches, &m_cheques}) query->setDatabaseName(session.database().databaseName());
    m_batches.setSqlText(custodyBatchListStatement());
    m_cheques.setSqlText(custodyRemittanceStatement());
}

void CustodyRemittanceDatasets::openBatches() {
    m_cheques.close();
    m_batches.close();
    m_batches.open();
}

void CustodyRemittanceDatasets::openOnBatch(qint64 id) {
    openBatches();
    for (m_batches.first(); !m_batches.eof(); m_batches.next())
        if (m_batches.fieldByName(QStringLiteral("ID_CUSTODIA_CHEQUE")).asInteger() == id) return;
    throw Error(QStringLiteral("Lote de custódia %1 não existe").arg(id));
}

void CustodyRemittanceExport::run(patch::CustodyRemittanceWindow &window) {
    db::Query &batches = window.Q_MainTable();
    if (!batches.isActive() || batches.isEmpty()) throw Error(QStringLiteral("Nenhum lote de custódia foi escolhido"));
    db::Query &cheques = window.Q_RemessaChequesCustodia();
    cheques.close();
    cheques.paramByName(QStringLiteral("ID_CUSTODIA_CHEQUE"))
        .setAsInteger(batches.fieldByName(QStringLiteral("ID_CUSTODIA_CHEQUE")).asInteger());
    cheques.open();
    const auto entry = m_module.entry<patch::RemittanceEntry>("ex_remessa_custodia_cheque_bradesco");
    patch::CustodyRemittanceWindow *const held = &window;
    m_module.call([&] { entry(&held); });
}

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

namespace {

const QString kReturnId = QStringLiteral("ID_CUSTODIA_CHEQUE_RETORNO");

void openOn(db::Query &query, qint64 returnId) {
    query.close();
    query.paramByName(kReturnId).setAsInteger(returnId);
    query.open();
}

// What the module left in the window after a refusal or a failure goes: the batch row out of
// edit state, the appended items out of the cache.
void discard(db::Query &batch, db::Query &items) {
    if (items.isActive()) items.cancelUpdates();
    if (batch.state() == db::Query::State::Edit || batch.state() == db::Query::State::Insert) batch.cancel();
    items.close();
    batch.close();
}

} // namespace

CustodyReturnResult CustodyReturnImport::run(patch::CustodyReturnWindow &window, qint64 account, const QString &filePath) {
    checkAccount(account);
    // Checked before the transaction, which holds the database's write lock: a FIFO or a
    // device must be refused at once, not waited on.
    RegularInputFile{filePath};
    db::Query &batch = window.MainTable();
    db::Query &items = window.Q_RetornoCustodia();
    db::Transaction transaction(m_session.database());
    lockAccount(account);
    const qint64 id = insertReturn(account, filePath);
    int imported = 0;
    try {
        openOn(batch, id);
        openOn(items, id);
        callEntry(window);
        imported = items.recordCount();
        transaction.commit();
    } catch (...) {
        discard(batch, items);
        throw;
    }
    // Stored from here on: a failure now only keeps the window from showing the items.
    try {
        items.commitUpdates();
        // Opened again, the items show their cheques.
        openOn(items, id);
    } catch (const Error &e) {
        ui::showWarning(QStringLiteral("O arquivo de retorno foi importado e gravado (ID_CUSTODIA_CHEQUE_RETORNO=%1, %2 itens), "
                                       "mas não foi possível mostrar os itens: %3")
                            .arg(id)
                            .arg(imported)
                            .arg(e.message()));
    }
    return {id, imported};
}

void CustodyReturnImport::checkAccount(qint64 account) const {
    const auto query = m_session.query(
        QStringLiteral("SELECT COUNT(1) FROM NEXOR_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA"));
    query->paramByName(QStringLiteral("CONTA")).setAsInteger(account);
    query->open();
    if (query->field(0).asInteger() == 0) throw Error(QStringLiteral("Conta corrente %1 não existe").arg(account));
}

// Imports of one account run one after the other: on a server, a second import of the same
// file waits for the first to end and then finds its items imported already, as the module
// checks them. (The embedded engine's file has one writer at a time anyway.)
void CustodyReturnImport::lockAccount(qint64 account) const {
    const auto query = m_session.query(QStringLiteral(
        "SELECT SEQUENCIAL_CONTA_CORRENTE FROM NEXOR_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA FOR UPDATE"));
    query->paramByName(QStringLiteral("CONTA")).setAsInteger(account);
    query->open();
}

qint64 CustodyReturnImport::insertReturn(qint64 account, const QString &filePath) const {
    const auto next = m_session.query(QStringLiteral("SELECT NEXOR_FIN.SQ_CUSTODIA_CHEQUE_RETORNO.NEXTVAL ID FROM DUAL"));
    next->open();
    const qint64 id = next->field(0).asInteger();
    const auto insert = m_session.query(
        QStringLiteral("INSERT INTO NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO (ID_CUSTODIA_CHEQUE_RETORNO, SEQUENCIAL_CONTA_CORRENTE, NOME_ARQUIVO)\n"
                       "VALUES (:ID, :CONTA, :NOME_ARQUIVO)"));
    insert->paramByName(QStringLiteral("ID")).setAsInteger(id);
    insert->paramByName(QStringLiteral("CONTA")).setAsInteger(account);
    insert->paramByName(QStringLiteral("NOME_ARQUIVO")).setAsString(filePath);
    insert->execSql();
    return id;
}

void CustodyReturnImport::callEntry(patch::CustodyReturnWindow &window) {
    const auto entry = m_module.entry<patch::ReturnEntry>("ex_retorno_custodia_cheque_bradesco");
    patch::CustodyReturnWindow *const held = &window;
    m_module.call([&] { entry(&held); });
}

} // namespace nexor::host
