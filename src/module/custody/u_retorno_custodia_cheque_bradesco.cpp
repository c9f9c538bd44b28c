/*
 * Each call to the custody cheque return raises an Error carrying a fixed message.
 */
#include "module/custody/u_retorno_custodia_cheque_bradesco.h"

#include "core/errors.h"

namespace nexor::patch {

void RetornoCustodiaChequeBradesco(CustodyReturnWindow &) {
    throw Error(QStringLiteral("Retorno de custódia ainda não disponível"));
}

} // namespace nexor::patch
