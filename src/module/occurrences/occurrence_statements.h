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

// The lookups of the detail window; :WordSearch is the LIKE pattern of the searched
// description or name. The commitments: the valid ones, as empenhoValido, by description.
QStringList empenhoPesquisa(int planoContasUnificado);
QStringList historicoPesquisa();
// The database users holding the ERP's user role and not yet listed for the occurrence
// (:id_ocorrencia_pagar).
QStringList usuariosPermitidosPesquisa();

// The users allowed to use an occurrence (:id_ocorrencia_pagar).
QStringList usuariosDaOcorrencia();
// Lists a user (:USUARIO) for an occurrence (:ID_OCORRENCIA_PAGAR), with an id from the sequence.
QStringList usuarioDaOcorrenciaInsert();
// Removes one listed user (:ID_OCORRENCIA_PAGAR_USUARIO).
QStringList usuarioDaOcorrenciaDelete();

} // namespace nexor::patch
