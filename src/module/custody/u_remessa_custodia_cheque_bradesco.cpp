/*
 * Each call to the custody cheque remittance raises an Error carrying a fixed message.
 */
#include "module/custody/u_remessa_custodia_cheque_bradesco.h"

#include "core/errors.h"

namespace nexor::patch {

void RemessaCustodiaChequeBradesco(CustodyRemittanceWindow &) {
    throw Error(QStringLiteral("Remessa de custódia ainda não disponível"));
}

} // namespace nexor::patch
