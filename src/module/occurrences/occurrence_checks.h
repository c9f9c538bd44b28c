#pragma once

#include <QString>
#include <QVariant>

namespace nexor::patch {

// The database checks of the occurrence detail window and of the list's before-post step.

// The unified chart flag of the ERP's configuration: 1 when the commitment field holds an
// accounting account. An empty or non-integer value is an error.
int PlanoContasUnificado();

// Whether the commitment code (a number) is an active financial commitment; with the flag 1
// also a leaf account of the chart.
bool EmpenhoCadastrado(const QVariant &codigoEmpenho, int planoContasUnificado);
// The refusal of a commitment code: the account wording for any flag other than 0.
QString EmpenhoRecusado(int planoContasUnificado);

// Whether a history has the code typed.
bool HistoricoCadastrado(const QString &codigoDigitado);
inline QString HistoricoRecusado() { return QStringLiteral("Histórico não cadastrado !"); }

// The history id of a history code, or null when there is none.
QVariant IdHistoricoDoCodigo(const QVariant &codigoHistorico);

} // namespace nexor::patch
