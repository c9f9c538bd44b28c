#pragma once

#include <QString>
#include <QStringView>

namespace nexor::erp::demo {

// Brazilian taxpayer numbers as the ERP stores them: digits only, the last two being mod-11
// check digits. A CPF (a person's) has 11 digits, a CNPJ (a company's) 14.

// The full number for a base of 9 (CPF) or 12 (CNPJ) digits: the base and its check digits.
QString completeCpf(QStringView nineDigits);
QString completeCnpj(QStringView twelveDigits);

// Whether the text is such a number with correct check digits. Numbers of one repeated
// digit pass the arithmetic but are never issued, so they are not valid.
bool isValidCpf(QStringView digits);
bool isValidCnpj(QStringView digits);

} // namespace nexor::erp::demo
