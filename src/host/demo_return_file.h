#pragma once

#include <QString>

namespace nexor::erp {
class ErpSession;
}

namespace nexor::host {

// The cheque-custody return file that Bradesco would send for a batch, so that the round
// trip can be tried without the bank: lines of 250 characters. The header carries the
// account's agency (positions 48-51), its number (56-65) and "COMPE" (78-82); each cheque
// line the cheque's identification rebuilt from its CMC-7 line (1-53) and the custody item
// id (132-144); the trailer is "9" in positions 1-47.
//
// Writes the file of the custody batch to path, every line ending in CR LF; the file
// appears only when complete. Gives the number of cheque lines. Throws when the batch does
// not exist, its agency or account number does not fit its positions, or the file cannot be
// written.
int writeDemoReturnFile(erp::ErpSession &session, qint64 batch, const QString &path);

} // namespace nexor::host
