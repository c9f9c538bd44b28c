/*
 * Inserts the demo payable occurrences into NEXOR_FIN.OCORRENCIA_PAGAR from a fixed table, one row
 * per entry, with ids taken from their positions. It then inserts the rows that let the operator
 * use the occurrences restricted to users. Flags are stored as 0 or 1 and the one-letter codes as
 * given. A missing history, commitment or operation is stored as NULL. The permitted-user rows are
 * written after all occurrences, whose ids they refer to. Each of the two tables has its sequence
 * moved past the last id used.
 */
#include "core/db/query.h"
#include "erp/demo/demo_areas.h"
#include "erp/demo/demo_ids.h"
#include "erp/demo/demo_sequence.h"
#include "erp/demo/demo_statement.h"

#include <optional>

namespace nexor::erp::demo {

namespace {

// ID_OCORRENCIA_PAGAR is the position in this list, from 1. An occurrence is posted to
// accounting when it has a history; only occurrences with a complement that update the title
// are.
struct Occurrence {
    const char *description;
    bool complement;
    const char *complementType;        // V without a complement
    bool updatesTitle;
    const char *modifiedField;         // N without a title update
    const char *modification;          // N without a title update
    bool needsApproval;
    // Also decides CONTABILIZAR: 1 when a history is present, 0 when absent.
    std::optional<qint64> history;
    std::optional<qint64> commitment;  // only with a history
    const char *operation;             // D debit, C credit; only with a history
    // True only for Pagamento Antecipado Liberado, the one entry that gets a row in
    // OCORRENCIA_PAGAR_USUARIO.
    bool restrictedToUsers;
};

// Entries with a history also carry a one-letter operation; the others leave history, commitment
// and operation empty, and those are stored as NULL. The bank charge entry has a history but no
// commitment, so its CODIGO_EMPENHO is NULL while CONTABILIZAR is 1.
constexpr Occurrence kOccurrences[] = {
    {"Aviso de cobrança recebido", false, "V", false, "N", "N", false, {}, {}, nullptr, false},
    {"Contato com o fornecedor", true, "C", false, "N", "N", false, {}, {}, nullptr, false},
    {"Prorrogação de vencimento", true, "D", true, "D", "U", true, {}, {}, nullptr, false},
    {"Desconto concedido", true, "N", true, "A", "S", true, kHistoryDiscountsObtained, kCommitmentDiscountsObtained, "C", false},
    {"Acréscimo de juros", true, "N", true, "V", "A", false, kHistoryInterestPaid, kCommitmentInterestOnOverdue, "D", false},
    {"Alteração de observação", true, "C", true, "B", "U", false, {}, {}, nullptr, false},
    {"Data Desconto", true, "D", true, "S", "U", false, {}, {}, nullptr, false},
    {"Pagamento Antecipado Liberado", true, "C", true, "G", "U", true, {}, {}, nullptr, true},
    {"Tarifa bancária de cobrança", true, "N", true, "V", "A", false, kHistoryBankCharges, {}, "D", false},
    {"Multa por atraso", true, "N", true, "M", "A", true, kHistoryFinesPaid, kCommitmentLatePaymentFines, "D", false},
};

// Only the operator may use an occurrence restricted to users.
void insertPermittedUsers(const QString &connectionName) {
    db::Query insert;
    prepareStatement(insert, connectionName,
                     "INSERT INTO nexor_fin.ocorrencia_pagar_usuario (id_ocorrencia_pagar_usuario, usuario, id_ocorrencia_pagar)\n"
                     "VALUES (:id, :usuario, :ocorrencia)");
    int id = 0;
    // occurrenceId counts every entry, while id counts only the rows written. So the single
    // restricted entry, the eighth, gets row id 1 pointing at occurrence 8.
    int occurrenceId = 0;
    for (const Occurrence &occurrence : kOccurrences) {
        // Incremented before the skip so that skipped entries still advance the occurrence id.
        ++occurrenceId;
        if (!occurrence.restrictedToUsers) continue;
        insert.paramByName("id").setAsInteger(++id);
        insert.paramByName("usuario").setAsString(QString::fromUtf8(kOperatorUser));
        insert.paramByName("ocorrencia").setAsInteger(occurrenceId);
        insert.execSql();
    }
    // Advanced past the last row id written, here 1.
    advanceSequencePast(connectionName, QStringLiteral("NEXOR_FIN.SQ_OCORRENCIA_PAGAR_USUARIO"), id);
}

} // namespace

void insertOccurrences(const QString &connectionName) {
    db::Query insert;
    prepareStatement(insert, connectionName,
                     "INSERT INTO nexor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento,\n"
                     "       atualiza_titulo, campo_modificacao, tipo_modificacao, necessita_aprovacao, contabilizar,\n"
                     "       id_historico, codigo_empenho, operacao, utiliza_permissao_usuario)\n"
                     "VALUES (:id, :descricao, :complemento, :tipo_complemento, :atualiza_titulo, :campo_modificacao,\n"
                     "        :tipo_modificacao, :necessita_aprovacao, :contabilizar, :historico, :empenho, :operacao,\n"
                     "        :utiliza_permissao_usuario)");
    int id = 0;
    for (const Occurrence &occurrence : kOccurrences) {
        insert.paramByName("id").setAsInteger(++id);
        insert.paramByName("descricao").setAsString(QString::fromUtf8(occurrence.description));
        // Booleans are stored as the integers 0 and 1.
        insert.paramByName("complemento").setAsInteger(occurrence.complement ? 1 : 0);
        insert.paramByName("tipo_complemento").setAsString(QString::fromUtf8(occurrence.complementType));
        insert.paramByName("atualiza_titulo").setAsInteger(occurrence.updatesTitle ? 1 : 0);
        insert.paramByName("campo_modificacao").setAsString(QString::fromUtf8(occurrence.modifiedField));
        insert.paramByName("tipo_modificacao").setAsString(QString::fromUtf8(occurrence.modification));
        insert.paramByName("necessita_aprovacao").setAsInteger(occurrence.needsApproval ? 1 : 0);
        // Follows whether a history is present, not whether a commitment is.
        insert.paramByName("contabilizar").setAsInteger(occurrence.history ? 1 : 0);
        setIntegerOrNull(insert.paramByName("historico"), occurrence.history);
        setIntegerOrNull(insert.paramByName("empenho"), occurrence.commitment);
        // Entries without a history have a null operation pointer, which setStringOrNull turns
        // into NULL.
        setStringOrNull(insert.paramByName("operacao"), occurrence.operation);
        insert.paramByName("utiliza_permissao_usuario").setAsInteger(occurrence.restrictedToUsers ? 1 : 0);
        insert.execSql();
    }
    advanceSequencePast(connectionName, QStringLiteral("NEXOR_FIN.SQ_OCORRENCIA_PAGAR"), id);
    insertPermittedUsers(connectionName);
}

} // namespace nexor::erp::demo
