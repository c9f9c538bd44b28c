/*
 * Builds a cheque's CMC-7 line by zero-padding each field to a fixed width and putting a mod-10
 * check digit into each of the three groups.
 */
#include "erp/demo/cmc7.h"

namespace nexor::erp::demo {

namespace {

// QString::arg pads to the width but never cuts, so a value with more digits than the width makes
// the line longer than 30 digits.
QString zeroPadded(qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QChar(u'0')); }

QChar digitChar(int digit) { return QChar(u'0' + digit); }

} // namespace

int cmc7CheckDigit(QStringView digits) {
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const int product = digits[i].digitValue() * weight;
        // Two-digit products add their digits: 7 weighed 2 gives 14, which adds 1 + 4 = 5.
        sum += product / 10 + product % 10;
        weight = weight == 2 ? 1 : 2;
    }
    // A sum of 23 gives 7. A sum of 30 gives 0, because the outer % 10 turns 10 into 0.
    return (10 - sum % 10) % 10;
}

QString cmc7Line(const Cmc7Fields &cheque) {
    const QString bankAndAgency = zeroPadded(cheque.bank, 3) + zeroPadded(cheque.agency, 4);
    const QString clearingNumberAndType =
        zeroPadded(cheque.clearingCode, 3) + zeroPadded(cheque.chequeNumber, 6) + zeroPadded(cheque.chequeType, 1);
    const QString account = zeroPadded(cheque.account, 10);
    return bankAndAgency + digitChar(cmc7CheckDigit(clearingNumberAndType)) + clearingNumberAndType +
           digitChar(cmc7CheckDigit(bankAndAgency)) + account + digitChar(cmc7CheckDigit(account));
}

} // namespace nexor::erp::demo
