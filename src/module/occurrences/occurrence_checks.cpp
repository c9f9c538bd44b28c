/*
 * Database checks for occurrence codes. Each function opens its own query with a statement from
 * the occurrence statements, binds a single parameter and answers by whether rows come back.
 * Commitment and history codes are bound as numbers, so an empty code becomes 0. The one exception
 * is HistoricoCadastrado, which binds the text the user typed.
 */
#include "module/occurrences/occurrence_checks.h"

#include "core/db/query.h"
#include "core/errors.h"
#include "module/occurrences/occurrence_statements.h"
#include "module/session/database_routines.h"

namespace nexor::patch {

namespace {
// A code field bound as a number: an empty field gives 0.
double numberOf(const QVariant &value) { return value.isNull() ? 0 : value.toDouble(); }
} // namespace

// The value is trimmed before it is read, so " 1 " gives 1. An empty value fails toInt and throws,
// just as "sim" does.
int PlanoContasUnificado() {
    const QString text = GetConfiguracao(QStringLiteral("plano_contas_unificado")).toString().trimmed();
    bool ok = false;
    const int flag = text.toInt(&ok);
    if (!ok) throw Error(QStringLiteral("'%1' não é um valor inteiro válido (plano_contas_unificado)").arg(text));
    return flag;
}

// The flag picks the statement; whichever it is, any returned row counts as registered.
bool EmpenhoCadastrado(const QVariant &codigoEmpenho, int planoContasUnificado) {
    db::Query q;
    q.setSql(empenhoValido(planoContasUnificado));
    q.paramByName(QStringLiteral("codigo_empenho")).setAsFloat(numberOf(codigoEmpenho));
    q.open();
    return !q.isEmpty();
}

// Only 0 gives the commitment wording; any other flag, such as 1 or 2, gives the account wording.
QString EmpenhoRecusado(int planoContasUnificado) {
    return planoContasUnificado != 0 ? QStringLiteral("Conta contábil desativada ou não cadastrada!")
                                     : QStringLiteral("Empenho desativado ou não cadastrado !");
}

bool HistoricoCadastrado(const QString &codigoDigitado) {
    db::Query q;
    q.setSql(historicoValido());
    // The code is bound as the text typed, not as a number as in the other checks.
    q.paramByName(QStringLiteral("codigo_historico")).setAsString(codigoDigitado);
    q.open();
    return !q.isEmpty();
}

QVariant IdHistoricoDoCodigo(const QVariant &codigoHistorico) {
    db::Query q;
    q.setSql(historicoDaOcorrencia());
    q.paramByName(QStringLiteral("codigo_historico")).setAsFloat(numberOf(codigoHistorico));
    q.open();
    // No matching history gives a null QVariant; with several matches the id comes from the first
    // row.
    if (q.isEmpty()) return {};
    return q.fieldByName(QStringLiteral("id_historico")).value();
}

} // namespace nexor::patch
