#pragma once

#include <QChar>
#include <QString>

namespace nexor::patch {

class CustodyRemittanceWindow;

// Writes the remittance file of the batch the host's window shows: a header, one detail per
// row of Q_RemessaChequesCustodia and a trailer, 250 characters plus CR LF each. The file
// appears only when complete. A file name over 21 characters, or a numeric value longer than
// its field, is refused with a message and the silent abort; an I/O failure raises FileError.
void RemessaCustodiaChequeBradesco(CustodyRemittanceWindow &window);

// The text trimmed of blanks and control characters, then filled to the width: kind 'A'
// with blanks after it, kind 'N' with '0' characters before it. With truncar, cut to the
// width (a numeric value loses its rightmost digits).
QString FormataCampo(const QString &texto, QChar tipo, int tamanho, bool truncar);

// Whether the file name is acceptable to the bank: not blank once trimmed, and at most 21
// characters as given.
bool ValidaNomeArquivo(const QString &nome);

} // namespace nexor::patch
