#pragma once

#include <QString>
#include <QStringView>

namespace nexor::db::sqlite {

// Oracle's text for a number without a mask (TO_CHAR(n), n || ''): no exponent, no
// trailing zeros, no zero before the point (0.5 gives '.5').
QString oracleNumberText(double value);

// TO_CHAR(number, mask) with the elements 0 9 . D , G V $ S MI and the modifier FM.
// Without FM a position for the sign leads ('9990.00' gives '   12.50' for 12.5); V
// multiplies by ten for each digit after it ('FM00000000000V00' gives '0000000001250');
// a number too wide for the mask gives '#' characters. Other elements throw DatabaseError.
QString formatOracleNumber(double value, QStringView mask);

// ROUND(n, decimals) half away from zero and TRUNC(n, decimals) toward zero, on the
// number's decimal digits; negative decimals work left of the point.
double roundOracleNumber(double value, int decimals);
double truncateOracleNumber(double value, int decimals);

// TO_NUMBER(text): blanks around are allowed; anything else that is not a number throws
// DatabaseError "ORA-01722: invalid number".
double parseOracleNumber(QStringView text);

} // namespace nexor::db::sqlite
