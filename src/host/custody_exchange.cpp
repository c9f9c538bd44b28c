#include "host/custody_exchange.h"

#include "core/db/database.h"
#include "core/errors.h"
#include "core/regular_input_file.h"
#include "core/ui/dialogs.h"
#include "erp/erp_session.h"
#include "host/module_loader.h"

#include <QStringList>

namespace nexor::host {

namespace {

QString lines(const QStringList &list) { return list.join(u'\n'); }

// An account as users know it: agency / number-digit - description.
const QString kAccountText = QStringLiteral(
    "TO_CHAR(AG.CODIGO_AGENCIA,'FM0000') || ' / ' || CC.NUMERO_CONTA || '-' || CC.DIGITO || ' - ' || CC.DESCRICAO");

QString returnBatches(const QString &lastLine) {
    return lines({"SELECT R.ID_CUSTODIA_CHEQUE_RETORNO,",
                  "       R.SEQUENCIAL_CONTA_CORRENTE,",
                  "       AG.CODIGO_BANCO,",
                  "       AG.CODIGO_AGENCIA,",
                  "       CC.NUMERO_CONTA,",
                  "       CC.DIGITO,",
                  "       " + kAccountText + " CONTA,",
                  "       R.NOME_ARQUIVO,",
                  "       R.DATA_PROCESSAMENTO,",
                  "       (SELECT COUNT(1)",
                  "          FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM RI",
                  "         WHERE RI.ID_CUSTODIA_CHEQUE_RETORNO = R.ID_CUSTODIA_CHEQUE_RETORNO) QTDE_ITENS",
                  "  FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO R,",
                  "       NEXOR_FIN.CONTA_CORRENTE CC,",
                  "       NEXOR_FIN.AGENCIA AG",
                  " WHERE CC.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE",
                  "   AND AG.SEQUENCIAL_AGENCIA        = CC.SEQUENCIAL_AGENCIA",
                  lastLine});
}

} // namespace

QString custodyRemittanceStatement() {
    return lines({"SELECT CC.CODIGO_EMPRESA_CUSTODIA,",
                  "       AG.CODIGO_AGENCIA,",
                  "       CC.NUMERO_CONTA,",
                  "       CC.DIGITO,",
                  "       CC.CODIGO_FILIAL_CUSTODIA,",
                  "       CP.CODIGO_BARRA,",
                  "       TRIM(TO_CHAR(CP.VALOR,'FM00000000000V00')) VALOR_CHEQUE,",
                  "       CP.DATA,",
                  "       CP.VENCIMENTO,",
                  "       CP.CODIGO_CLIENTE_EMITENTE,",
                  "       EM.CGC,",
                  "       EM.TIPO_PESSOA,",
                  "       CH.ID_CUSTODIA_CHEQUE,",
                  "       CI.ID_CUSTODIA_CHEQUE_ITEM,",
                  "       ROWNUM + 1 SEQUENCIAL_LINHA,",
                  "       LOTE.QTDE + 2 TOTAL_LINHAS,",
                  "       LOTE.QTDE QTDE_REGISTROS,",
                  "       TRIM(TO_CHAR(LOTE.VALOR,'FM00000000000V00')) VALOR_TOTAL",
                  "  FROM NEXOR_FIN.CLIENTE EM,",
                  "       NEXOR_FIN.AGENCIA AG,",
                  "       NEXOR_FIN.CONTA_CORRENTE CC,",
                  "       NEXOR_FIN.CHEQUE_PRE CP,",
                  "       NEXOR_FIN.CUSTODIA_CHEQUE_ITEM CI,",
                  "       NEXOR_FIN.CUSTODIA_CHEQUE CH,",
                  // The batch's totals, summed once rather than over every line.
                  "       (SELECT COUNT(1) QTDE, SUM(CP2.VALOR) VALOR",
                  "          FROM NEXOR_FIN.AGENCIA AG2,",
                  "               NEXOR_FIN.CONTA_CORRENTE CC2,",
                  "               NEXOR_FIN.CHEQUE_PRE CP2,",
                  "               NEXOR_FIN.CUSTODIA_CHEQUE_ITEM CI2,",
                  "               NEXOR_FIN.CUSTODIA_CHEQUE CH2",
                  "         WHERE CC2.SEQUENCIAL_AGENCIA        = AG2.SEQUENCIAL_AGENCIA",
                  "           AND CH2.SEQUENCIAL_CONTA_CORRENTE = CC2.SEQUENCIAL_CONTA_CORRENTE",
                  "           AND CI2.SEQUENCIAL_CHEQUE_PRE     = CP2.SEQUENCIAL_CHEQUE_PRE",
                  "           AND CH2.ID_CUSTODIA_CHEQUE        = CI2.ID_CUSTODIA_CHEQUE",
                  "           AND CH2.ID_CUSTODIA_CHEQUE        = :ID_CUSTODIA_CHEQUE) LOTE",
                  " WHERE EM.CODIGO_CLIENTE(+)         = CP.CODIGO_CLIENTE_EMITENTE",
                  "   AND CC.SEQUENCIAL_AGENCIA        = AG.SEQUENCIAL_AGENCIA",
                  "   AND CH.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE",
                  "   AND CI.SEQUENCIAL_CHEQUE_PRE     = CP.SEQUENCIAL_CHEQUE_PRE",
                  "   AND CH.ID_CUSTODIA_CHEQUE        = CI.ID_CUSTODIA_CHEQUE",
                  "   AND CH.ID_CUSTODIA_CHEQUE        = :ID_CUSTODIA_CHEQUE"});
}

QString custodyBatchListStatement() {
    return lines({"SELECT CH.ID_CUSTODIA_CHEQUE,",
                  "       CH.SEQUENCIAL_CONTA_CORRENTE,",
                  "       " + kAccountText + " CONTA,",
                  "       CH.CODIGO_EMPRESA,",
                  "       EP.RAZAO_SOCIAL,",
                  "       CH.DATA_ENVIO,",
                  "       (SELECT COUNT(1)",
                  "          FROM NEXOR_FIN.CUSTODIA_CHEQUE_ITEM CI",
                  "         WHERE CI.ID_CUSTODIA_CHEQUE = CH.ID_CUSTODIA_CHEQUE) QTDE_CHEQUES",
                  "  FROM NEXOR_FIN.CUSTODIA_CHEQUE CH,",
                  "       NEXOR_FIN.CONTA_CORRENTE CC,",
                  "       NEXOR_FIN.AGENCIA AG,",
                  "       NEXOR_FIS.EMPRESA EP",
                  " WHERE CC.SEQUENCIAL_CONTA_CORRENTE = CH.SEQUENCIAL_CONTA_CORRENTE",
                  "   AND AG.SEQUENCIAL_AGENCIA        = CC.SEQUENCIAL_AGENCIA",
                  "   AND EP.CODIGO_EMPRESA            = CH.CODIGO_EMPRESA",
                  " ORDER BY CH.ID_CUSTODIA_CHEQUE"});
}

QString custodyReturnListStatement() { return returnBatches(QStringLiteral(" ORDER BY R.ID_CUSTODIA_CHEQUE_RETORNO DESC")); }

QString custodyReturnStatement() {
    return returnBatches(QStringLiteral("   AND R.ID_CUSTODIA_CHEQUE_RETORNO   = :ID_CUSTODIA_CHEQUE_RETORNO"));
}

QString custodyReturnItemsStatement() {
    return lines({"SELECT RI.ID_CUSTODIA_RETORNO_ITEM,",
                  "       RI.ID_CUSTODIA_CHEQUE_RETORNO,",
                  "       RI.ID_CUSTODIA_CHEQUE_ITEM,",
                  "       CP.CODIGO_BARRA,",
                  "       CP.VALOR,",
                  "       CP.VENCIMENTO",
                  "  FROM NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM RI,",
                  "       NEXOR_FIN.CUSTODIA_CHEQUE_ITEM CI,",
                  "       NEXOR_FIN.CHEQUE_PRE CP",
                  " WHERE CI.ID_CUSTODIA_CHEQUE_ITEM     = RI.ID_CUSTODIA_CHEQUE_ITEM",
                  "   AND CP.SEQUENCIAL_CHEQUE_PRE       = CI.SEQUENCIAL_CHEQUE_PRE",
                  "   AND RI.ID_CUSTODIA_CHEQUE_RETORNO  = :ID_CUSTODIA_CHEQUE_RETORNO",
                  " ORDER BY RI.ID_CUSTODIA_RETORNO_ITEM"});
}

QString custodyReturnItemInsertStatement() {
    return QStringLiteral(
        "insert into NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM\n(ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_RETORNO, ID_CUSTODIA_CHEQUE_ITEM)\n"
        "values\n(:ID_CUSTODIA_RETORNO_ITEM, :ID_CUSTODIA_CHEQUE_RETORNO, :ID_CUSTODIA_CHEQUE_ITEM)");
}

QString custodyAccountListStatement() {
    return lines({"SELECT CC.SEQUENCIAL_CONTA_CORRENTE,",
                  "       TO_CHAR(AG.CODIGO_BANCO,'FM000') || ' - ' || " + kAccountText + " CONTA",
                  "  FROM NEXOR_FIN.CONTA_CORRENTE CC,",
                  "       NEXOR_FIN.AGENCIA AG",
                  " WHERE AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA",
                  "   AND CC.CODIGO_EMPRESA_CUSTODIA IS NOT NULL",
                  " ORDER BY AG.CODIGO_BANCO, AG.CODIGO_AGENCIA, CC.NUMERO_CONTA"});
}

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
