/*
 * Imports one return file in a single database transaction. After the account check it inserts the
 * return row and opens the window's batch and item queries on the new id. It then lets the
 * module's entry fill the items and commits. A throw anywhere in that stretch cancels the window's
 * pending edits and closes both queries before it passes on. After the commit, the cached items
 * are applied and the item query is reopened to give the count.
 */
#include "host/custody_return_import.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/errors.h"
#include "erp/erp_session.h"
#include "host/module_loader.h"

namespace nexor::host {

namespace {

const QString kReturnId = QStringLiteral("ID_CUSTODIA_CHEQUE_RETORNO");

// Close, set, reopen: the reopen reruns the statement for returnId and drops the rows of any
// earlier id.
void openOn(db::Query &query, qint64 returnId) {
    query.close();
    query.paramByName(kReturnId).setAsInteger(returnId);
    query.open();
}

// What the module left in the window after a refusal or a failure goes: the batch row out of
// edit state, the appended items out of the cache.
void discard(db::Query &batch, db::Query &items) {
    // Only an open item query has a cache to cancel.
    if (items.isActive()) items.cancelUpdates();
    if (batch.state() == db::Query::State::Edit || batch.state() == db::Query::State::Insert) batch.cancel();
    items.close();
    batch.close();
}

} // namespace

CustodyReturnResult CustodyReturnImport::run(patch::CustodyReturnWindow &window, qint64 account, const QString &filePath) {
    // Checked before the transaction begins, so an unknown account fails with nothing written.
    checkAccount(account);
    db::Query &batch = window.MainTable();
    db::Query &items = window.Q_RetornoCustodia();
    db::Transaction transaction(m_session.database());
    // Inserted inside the transaction, so the row shares the outcome of the module's work.
    const qint64 id = insertReturn(account, filePath);
    try {
        openOn(batch, id);
        openOn(items, id);
        // The module fills the items within the same transaction; a refusal arrives here as an
        // exception and goes to the catch.
        callEntry(window);
        transaction.commit();
    } catch (...) {
        discard(batch, items);
        throw;
    }
    items.commitUpdates();
    // Opened again, the items show their cheques.
    openOn(items, id);
    // The count comes from the reopened query, so it is the number of rows stored for this id.
    return {id, items.recordCount()};
}

void CustodyReturnImport::checkAccount(qint64 account) const {
    const auto query = m_session.query(
        QStringLiteral("SELECT COUNT(1) FROM NEXOR_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA"));
    query->paramByName(QStringLiteral("CONTA")).setAsInteger(account);
    query->open();
    if (query->field(0).asInteger() == 0) throw Error(QStringLiteral("Conta corrente %1 não existe").arg(account));
}

// The sequence value is taken first, so the id is known before the insert and is returned without
// reading the row back.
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
    // The entry takes the address of a window pointer, so the pointer lives in this local for the
    // call.
    patch::CustodyReturnWindow *const held = &window;
    m_module.call([&] { entry(&held); });
}

} // namespace nexor::host
