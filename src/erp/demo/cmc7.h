#pragma once

#include <QString>
#include <QStringView>

namespace nexor::erp::demo {

// What the CMC-7 line printed at the foot of a cheque identifies.
struct Cmc7Fields {
    int bank = 0;           // 3 digits
    int agency = 0;         // 4 digits
    int clearingCode = 0;   // 3 digits: the clearing house of the agency's town ("Comp.")
    int chequeNumber = 0;   // 6 digits
    int chequeType = 5;     // 1 digit
    qint64 account = 0;     // 10 digits
};

// The mod-10 check digit of a run of digits: weights 2, 1, 2, ... from the right, the digits
// of each product summed, the digit being what takes the sum to the next multiple of 10.
int cmc7CheckDigit(QStringView digits);

// The 30-digit line: bank, agency, C2, clearing code, cheque number, type, C1, account, C3;
// C1 checks bank and agency, C2 clearing code, number and type, C3 the account.
QString cmc7Line(const Cmc7Fields &cheque);

} // namespace nexor::erp::demo
