#pragma once

namespace nexor::patch {

class CustodyRemittanceWindow;

// Writes the remittance file of the batch the host's window shows: a header, one detail per
// row of Q_RemessaChequesCustodia and a trailer, 250 characters plus CR LF each.
void RemessaCustodiaChequeBradesco(CustodyRemittanceWindow &window);

} // namespace nexor::patch
