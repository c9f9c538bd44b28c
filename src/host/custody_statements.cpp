/*
 * Builds the host's SQL statements as line-feed-joined text: the remittance rows of one custody
 * batch, the batch list, the list and single rows of imported return files, their items, the item
 * insert and the custody accounts. The account caption is one shared expression, so every list
 * shows an account the same way. The two return-file statements share one SELECT that differs only
 * in its last line. Parameters are named placeholders that the caller binds before opening.
 */
#include "host/custody_statements.h"

#include <QStringList>

namespace nexor::host {

namespace {

// Joins with a bare line feed, so each statement is multi-line text with no trailing newline.
QString lines(const QStringList &list) { return list.join(u'\n'); }

// An account as users know it: agency / number-digit - description.
const QString kAccountText = QStringLiteral(
    "TO_CHAR(AG.CODIGO_AGENCIA,'FM0000') || ' / ' || CC.NUMERO_CONTA || '-' || CC.DIGITO || ' - ' || CC.DESCRICAO");

// Shared SELECT for return files: each row carries its account caption and QTDE_ITENS, a
// correlated count of its items that is 0 for a file with none. lastLine ends the statement;
// because the WHERE already has conditions, it can be an ORDER BY or one more AND condition, as
// the two callers pass.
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

// The join with NEXOR_FIS.EMPRESA is inner, so a batch whose company code has no EMPRESA row is
// left out; QTDE_CHEQUES is a correlated count and is 0 for an empty batch.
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

// Newest first, by descending return id.
QString custodyReturnListStatement() { return returnBatches(QStringLiteral(" ORDER BY R.ID_CUSTODIA_CHEQUE_RETORNO DESC")); }

// Appends the id condition to the shared WHERE, so at most one row comes back, with the same
// columns as the list.
QString custodyReturnStatement() {
    return returnBatches(QStringLiteral("   AND R.ID_CUSTODIA_CHEQUE_RETORNO   = :ID_CUSTODIA_CHEQUE_RETORNO"));
}

// Inner joins through the custody item to its cheque, so a return item whose custody item or
// cheque has no row does not show; rows come in return-item id order.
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

// All three ids come from the caller's bound parameters; none is generated here.
QString custodyReturnItemInsertStatement() {
    return QStringLiteral(
        "insert into NEXOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM\n(ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_RETORNO, ID_CUSTODIA_CHEQUE_ITEM)\n"
        "values\n(:ID_CUSTODIA_RETORNO_ITEM, :ID_CUSTODIA_CHEQUE_RETORNO, :ID_CUSTODIA_CHEQUE_ITEM)");
}

// Only accounts with a custody company code are offered. The caption puts the three-digit bank
// before the shared account text, so bank 1 and agency 12 give "001 - 0012 / ..."; rows are
// ordered by bank, agency and account number.
QString custodyAccountListStatement() {
    return lines({"SELECT CC.SEQUENCIAL_CONTA_CORRENTE,",
                  "       TO_CHAR(AG.CODIGO_BANCO,'FM000') || ' - ' || " + kAccountText + " CONTA",
                  "  FROM NEXOR_FIN.CONTA_CORRENTE CC,",
                  "       NEXOR_FIN.AGENCIA AG",
                  " WHERE AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA",
                  "   AND CC.CODIGO_EMPRESA_CUSTODIA IS NOT NULL",
                  " ORDER BY AG.CODIGO_BANCO, AG.CODIGO_AGENCIA, CC.NUMERO_CONTA"});
}

} // namespace nexor::host
