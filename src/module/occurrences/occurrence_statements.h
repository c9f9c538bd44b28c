#pragma once

#include <QStringList>

namespace nexor::patch {

// The statements of the payables-occurrence register, as lines.

// The list query: every occurrence with the descriptions of its codes, of its commitment and
// of its history, ordered by id.
QStringList ocorrenciaPagarSelect();

// The update object's statements; :OLD_ID_OCORRENCIA_PAGAR is the id as read.
QStringList ocorrenciaPagarModify();
QStringList ocorrenciaPagarInsert();
QStringList ocorrenciaPagarDelete();

// The history id of a history code (:codigo_historico, a number), before a row is posted.
QStringList historicoDaOcorrencia();

// The check of a typed commitment code (:codigo_empenho, a number): an active financial
// commitment; with the unified chart of accounts (flag 1) also a leaf account.
QStringList empenhoValido(int planoContasUnificado);

// The check of a typed history code (:codigo_historico, the text typed).
QStringList historicoValido();

// The users allowed to use an occurrence (:id_ocorrencia_pagar).
QStringList usuariosDaOcorrencia();

} // namespace nexor::patch
